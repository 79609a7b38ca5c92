#pragma once
// Advisor: the panel of the game screen in which a character talks to the
// human player: first-time hints (hint_manager.h), comments the
// presentation commands add by string-table key, and, during an auction,
// the countdown icons. It keeps a list of messages and shows one at a time
// with a "current/count" counter and two arrow buttons that page through
// them (script functions "OnAdvisorButtonLeft" and "OnAdvisorButtonRight").
// The game's advisor setting switches the character off; the auction icons
// and the deal portrait show even then. A click on the panel closes it,
// except while it shows an auction icon.
//
// The layout builds it as the window type "Advisor" with seven children
// found by name at PostInit: the picture "advisor_panel" (the whole panel's
// art; flipped horizontally in the mirrored layout), the texts
// "advisor_text" and "advisor_counter" and the arrows "advisor_leftarrow",
// "advisor_rightarrow", "advisor_leftarrow_disabled" and
// "advisor_rightarrow_disabled" (the disabled ones lie under the others).
// A missing child is simply not touched.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/rect.h"
#include "engine/foundation/tstring.h"
#include "engine/render/texture.h"
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "game/presentation/hint_manager.h"

class TImage;
class TTexture;
class TText;

class Advisor : public TWindow {
 public:
  // Portrait kinds: the advisor, the advisor for deals, then the auction
  // icons ("sold", then the countdown 3, 2, 1).
  enum PortraitKind : int32_t {
    kPortraitAdvisor = 0,
    kPortraitDeal = 1,
    kPortraitAuctionDone = 2,
    kPortraitCount3 = 3,
    kPortraitCount2 = 4,
    kPortraitCount1 = 5,
  };
  // Where the panel stands on the screen. At rest, for any number of
  // players, mirrored at the lower left: under the lower-left player panel
  // and its dice, above the action bar, left of the auction's strip, the
  // mortgage panel and the dialogs. Beside the buy and rent pop-up, whose
  // frame reaches the rest place's bubble, narrow at the lower right,
  // between the frame and the screen's edge: the wide panel has no room
  // there. The deal's left and right places lie above the deal screen's
  // side panels (from y 303).
  static constexpr TPoint kPlaceRest{5, 395};
  static constexpr TPoint kPlaceBesidePopUp{602, 395};
  // The narrow panel's width: its bubble, text and controls are the wide
  // panel's, its figure smaller.
  static constexpr int32_t kNarrowWidth = 196;
  static constexpr TPoint kPlaceRight{550, 148};
  static constexpr TPoint kPlaceLeft{50, 148};
  // While a build panel is open (the player panels hidden): lower left,
  // under the district card, clear of the panel at the right. The build
  // zooms so that no piece of the district, nor its buttons, stands under
  // it.
  static constexpr TPoint kPlaceBuild{5, 414};
  // How far the mirrored layout moves the text and the arrows and counter.
  static constexpr int32_t kMirroredTextShift = 107;
  static constexpr int32_t kMirroredControlShift = 102;
  // A new hint brings the view to itself only this long after the last
  // jump (game-clock milliseconds), so that hints arriving together are
  // read from the first.
  static constexpr int32_t kJumpIntervalMs = 2000;

  Advisor();
  ~Advisor() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "Advisor"; }
  // Its own identity or TWindow's, none between.
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  // Binds the children, notes their layout places, places the panel at
  // rest and empties it.
  void PostInit(TWindowStyle* style) override;
  // Shown and closable: empties and hides the panel, consuming the press.
  bool OnMouseDown(TPoint point) override;

  // Appends the text of the string-table key; displays nothing.
  void AddMessage(const TString& key);
  // Appends the hint's text unless the hint is listed already; jumps to it
  // when the last jump is more than 2000 ms of game time ago; displays the
  // current message.
  void AddHint(HintManager::FirstTimeHint* hint);
  // Opens the panel at its first message; nothing for the advisor's own
  // portrait while the advisor is off. The counter and the disabled arrows
  // show with two messages or more.
  void Show();
  // Displays the current message, its counter and the arrows that can
  // page; a hint displayed counts as seen.
  void ShowMessage();
  // Empties the list and hides the panel.
  void ClearMessages();
  // Takes the hint's message out once the moment it speaks of has passed
  // (the dice rolled, the rent settled, the partner chosen): the panel
  // shows the message after it, or closes when none is left.
  void WithdrawHint(const HintManager::FirstTimeHint& hint);
  // Any kind is stored; 0 to 5 change the picture (see PortraitKind). An
  // auction icon plays sound 9 the first time it is set since the last
  // kind 0 and keeps the panel from closing on a click.
  void SetPortrait(int32_t kind);

  // The rest place, mirrored, whatever the number of players.
  void PlaceAtRest();
  // Beside the buy or rent pop-up, normal layout, narrow.
  void PlaceBesidePopUp();
  // Beside a build panel, mirrored.
  void PlaceBesideBuildPanel();
  void PlaceAtLeft();
  void PlaceAtRight();

  // The game's advisor setting, set by the game screen.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }
  int32_t GetPortraitKind() const { return portrait_kind_; }
  int GetMessageCount() const { return static_cast<int>(messages_.size()); }
  uint32_t GetCurrentIndex() const { return current_; }
  bool IsClosable() const { return closable_; }
  bool IsMirrored() const { return mirrored_; }
  const TString& GetMessageText(int index) const { return messages_[static_cast<size_t>(index)].text; }

  // The script functions of the arrows: one message back or on (sound 78,
  // 83) when there is one, then the message is displayed again.
  void OnButtonLeft();
  void OnButtonRight();

  // The hint manager whose hints the messages may hold (set through
  // HintManager::SetAdvisor). Detaching drops its hints from the messages,
  // which keep their texts.
  void AttachHintManager(HintManager* manager);
  void DetachHintManager(HintManager* manager);

 private:
  struct Message {
    TString text;
    HintManager::FirstTimeHint* hint;
  };

  void ApplyLayout(bool mirrored, bool narrow);
  // The counter and the disabled arrows show with two messages or more.
  void ShowPaging();
  // The picture of the last portrait kind set, wide or narrow.
  void ShowPortraitPicture();
  bool HasMoreAfterCurrent() const;

  TImage* portrait_ = nullptr;
  // The portraits shown so far, kept loaded: the auction's countdown
  // changes them every second.
  std::vector<std::shared_ptr<TTexture>> portrait_pictures_;
  TText* text_ = nullptr;
  TText* counter_ = nullptr;
  TWindow* left_arrow_ = nullptr;
  TWindow* right_arrow_ = nullptr;
  TWindow* left_arrow_disabled_ = nullptr;
  TWindow* right_arrow_disabled_ = nullptr;
  TPoint text_place_;
  TPoint counter_place_;
  TPoint left_arrow_place_;
  TPoint right_arrow_place_;
  std::vector<Message> messages_;
  uint32_t current_ = 0;
  bool enabled_ = false;
  std::array<bool, 4> played_{};
  int32_t portrait_kind_ = kPortraitAdvisor;
  // The last kind that has a picture.
  int32_t picture_kind_ = kPortraitAdvisor;
  bool closable_ = true;
  int32_t last_jump_ = 0;
  bool mirrored_ = false;
  bool narrow_ = false;
  int32_t wide_width_ = 0;
  HintManager* hint_manager_ = nullptr;
  TScriptBindings bindings_;
};
