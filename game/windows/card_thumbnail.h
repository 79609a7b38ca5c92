#pragma once
// CardThumbnail ("CardThumbnail"): a small card picture of a player panel
// that pops up a larger view once the mouse has rested on it: a CardWindow
// showing its card, or the DistrictCard showing its district. The pop-up
// waits "tooltipDelay" ms after the last move, fades in over
// "tooltipFadeTime" ms on the game clock (a 16 ms window animation) and
// goes when the mouse leaves or presses; the thumbnail tracks the mouse
// while it shows. Only an active thumbnail pops up (the panel switches
// them all).
//
// A thumbnail never owns its target, card or district. A card window or
// district card that goes first is forgotten by every thumbnail
// (ForgetTarget); a thumbnail that goes releases the tracking and hides
// the target it shows.
//
// Main thread only.
#include <cstdint>

#include "engine/foundation/rect.h"
#include "engine/foundation/tstring.h"
#include "engine/windows/image.h"

class Card;
class CardWindow;
class District;
class DistrictCard;
class Tooltip;

class CardThumbnail : public TImage {
 public:
  enum State : int32_t { kIdle = 0, kWaiting = 1, kShowing = 2, kShown = 3 };
  static constexpr int kOverSound = 87;
  static constexpr int32_t kDefaultDelayMs = 100;
  static constexpr int32_t kDefaultFadeMs = 100;
  static constexpr int32_t kTickMs = 16;
  // Screen halves: a thumbnail at or right of x 400 (or below y 300) pops
  // up on the far side.
  static constexpr int32_t kHalfWidth = 400;
  static constexpr int32_t kHalfHeight = 300;

  CardThumbnail();
  ~CardThumbnail() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "CardThumbnail"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TImage::IsKindOf(class_id);
  }
  void Init(TWindowStyle* style) override;
  bool Update() override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override {
    (void)point;
    return false;
  }
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;

  // Each makes the window the target (null: none) and sets the pop-up's
  // point by the thumbnail's place on the screen.
  void SetDistrictCard(DistrictCard* card);
  void SetCardWindow(CardWindow* window);
  void SetDistrict(const District* district) { district_ = district; }
  void SetCard(const Card* card) { card_ = card; }
  void SetActive(bool active) { active_ = active; }

  // Every thumbnail lets go of the target (its window is going).
  static void ForgetTarget(const Tooltip* target);

  int32_t GetState() const { return state_; }
  bool IsActive() const { return active_; }
  Tooltip* GetTarget() const { return target_; }
  TPoint GetPopupPoint() const { return popup_; }
  uint32_t GetDelay() const { return delay_; }
  uint32_t GetFadeTime() const { return fade_; }

 private:
  // Back to idle, the target hidden and the mouse let go.
  void Reset();
  bool HasSubject() const;

  int32_t state_ = kIdle;
  bool active_ = false;
  TString text_;
  TPoint popup_;
  Tooltip* target_ = nullptr;
  DistrictCard* district_card_ = nullptr;
  CardWindow* card_window_ = nullptr;
  bool over_sound_ = true;
  bool over_sound_played_ = false;
  uint32_t elapsed_ = 0;
  uint32_t delay_ = 500;
  uint32_t fade_ = 500;
  const District* district_ = nullptr;
  const Card* card_ = nullptr;
};
