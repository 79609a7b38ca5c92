#pragma once
// DealInterfaceWindow: the deal screen (window type "DealInterface",
// instance "deal_interface"): the two side panels (DealDialog, left the
// player who opens the deal), each side's turn arrow, offer panel and
// offer, counter, accept, refuse and cancel buttons, the result page, and
// between the panels a note of the rent the deal settles.
// Districts also go into and out of the deal by clicks on the board. The
// deal presenter drives it through DealInterface and hears the buttons
// through DealInterfaceListener; the screen changes the model only through
// the two sides' DealOffers.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "engine/script/script_bindings.h"
#include "game/base/game_child_window.h"
#include "game/rules/deal_offer.h"
#include "game/view_interfaces/deal_interface.h"
#include "game/view_interfaces/selector_listeners.h"

class BoardInputManagerInterface;
class BoardViewInterface;
class DealDialog;
class TImage;
class TText;

class DealInterfaceWindow : public GameChildWindow, public DealInterface, public DistrictSelectorListener {
 public:
  static constexpr int kLeft = 0;
  static constexpr int kRight = 1;
  static constexpr float kDealZoom = 0.21231422f;
  static constexpr float kClosePanY = -84.92569f;
  static constexpr int kOfferSound = 27;
  static constexpr int kCounterSound = 22;
  static constexpr int kAcceptSound = 23;
  static constexpr int kNoDealSound = 26;
  // The button looks of one side.
  enum SideState : int { kComposeEmpty, kComposeReady, kAnswer, kAnswerChanged };

  DealInterfaceWindow();
  ~DealInterfaceWindow() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "DealInterface"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || GameChildWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;

  // DealInterface.
  void SetListener(DealInterfaceListener* listener) override { listener_ = listener; }
  void SetPlayers(Player* left, Player* right) override;
  // Each side to the panel of its player (a decision may put its own side
  // first).
  void SetOffers(const DealOfferPair& pair) override;
  const DealOffer& GetLeftOffer() const override;
  const DealOffer& GetRightOffer() const override;
  Player* GetLeftPlayer() const override;
  Player* GetRightPlayer() const override;
  void SetAmountToNegotiate(int32_t amount) override;
  // The note between the side panels; the result page and closing hide it.
  void ShowSettledRent(const Player* payer, const Player* owner, int32_t rent) override;
  void Start(int32_t left_limit, int32_t right_limit) override;
  void Open(bool zoom) override;
  bool IsOpen() const override;
  void Close() override;
  void ReleaseBoard() override;
  void SetMode(uint8_t mode) override { finished_ = mode; }
  uint8_t GetMode() const override { return finished_; }
  // The result page shows the result; there is no flag to keep.
  void SetAccepted(bool) override {}
  bool IsRefused() const override { return false; }
  // The result's words, and each side's cash as the result leaves it.
  void ShowResult(DealResult result) override;
  void UpdateArrows() override { SetResultLayout(true); }
  void LockSides(bool locked) override { EnableEditing(!locked); }
  void PassOffer(int side) override { OnOffer(side); }
  void PassCounter(int side) override { OnCounter(side); }
  void PressOk() override { OnBtnOk(); }

  // DistrictSelectorListener: a click puts a district into the deal or
  // takes it out.
  bool OnDistrictClicked(int district_id) override;

  // The script functions.
  void OnAddItemButton(int side, int action, int argument);
  void OnOffer(int side);
  void OnCounter(int side);
  void OnAccept(int side);
  void OnRefuse(int side);
  void OnCancel(int side);
  void OnBtnOk();

  // What the side panels and the presenter call.
  const DealOffer& GetOfferOf(const Player* player) const;
  void SetOfferingSide(int side);
  int IsLeftOffering() const { return left_offering_; }
  void ShowResultPage(bool shown);
  void SetResultLayout(bool result);
  void EnableEditing(bool enabled);
  void NotifyOfferChanged();
  void LockForPicking();
  void ShowTurnAfterLoad();
  bool BothComputers() const;
  bool IsLocked() const { return locked_; }
  Player* GetActingPlayer() const { return acting_; }
  // The game screen's board, or null.
  BoardViewInterface* GetBoard() const;
  DealDialog* GetPanel(int side) const;
  SideState GetSideState(int side) const;
  const DealOfferPair& GetKeptOffers() const { return offers_; }

 private:
  struct SideWindows {
    TImage* arrow = nullptr;
    TImage* offer_panel = nullptr;
    TWindow* offer = nullptr;
    TWindow* offer_disabled = nullptr;
    TWindow* cancel = nullptr;
    TWindow* accept = nullptr;
    TWindow* accept_disabled = nullptr;
    TWindow* refuse = nullptr;
    TWindow* counter = nullptr;
    TWindow* counter_disabled = nullptr;
  };

  int SideOf(const Player* player) const;
  // The side of a human player: its buttons act.
  bool IsPlayersSide(int side) const;
  bool IsComposing(int side) const;
  bool OnResultPage() const;
  void SetSideState(int side, SideState state);
  void HideSideButtons(int side);
  void ShowTurnMarks(int side, bool shown);
  void GiveTurn(int side);
  // The side gets the turn to answer what both panels now hold.
  void GiveAnswer(int side);
  // Both panels hold what the answering side was offered.
  bool HoldsAnsweredOffer() const;
  // The turn passes after an offer or a counter-offer.
  void PassTurn(bool counter);
  bool DealIsEmpty() const;
  void UpdateButtons();
  void JoinPicking();
  void LeavePicking();
  void ZoomOut() const;

  Player* acting_ = nullptr;
  Player* other_ = nullptr;
  DealOfferPair offers_;
  uint8_t finished_ = kNegotiating;
  bool locked_ = false;
  int left_offering_ = 1;
  DealInterfaceListener* listener_ = nullptr;
  // The picking this screen listens to, while it does.
  BoardInputManagerInterface* picking_ = nullptr;
  DealDialog* left_ = nullptr;
  DealDialog* right_ = nullptr;
  std::array<SideWindows, 2> sides_{};
  std::array<SideState, 2> states_{kComposeEmpty, kComposeEmpty};
  // Left and right as the answering side was offered them: an edit put
  // back leaves the offer acceptable.
  std::array<DealOffer, 2> answered_{};
  TText* result_text_ = nullptr;
  TWindow* ok_button_ = nullptr;
  TImage* result_image_ = nullptr;
  TImage* rent_note_ = nullptr;
  TText* rent_note_text_ = nullptr;
  TScriptBindings bindings_;
};
