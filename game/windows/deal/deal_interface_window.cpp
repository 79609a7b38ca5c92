/*
 * Runs the screen where two players put together a deal and answer it. SetPlayers comes first,
 * since Start reads the acting and other player for the turn, the cash limits and the board
 * picking. An offer or counter-offer then swaps those two in PassTurn, and every edit reported
 * through NotifyOfferChanged recomputes the acting side's buttons. Each side's SideState decides
 * which of its buttons show, while the offers themselves live in the two panels. The result layout
 * replaces the side buttons with one OK, whose press restores the panel places and closes the
 * screen.
 */
#include "game/windows/deal/deal_interface_window.h"

#include <algorithm>
#include <climits>
#include <vector>
#include <utility>

#include "engine/foundation/trace_log.h"
#include "engine/render/texture.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/base/game_screen.h"
#include "game/base/shown_name.h"
#include "game/base/sound_bank.h"
#include "game/rules/district.h"
#include "game/rules/player.h"
#include "game/view_interfaces/board_input_manager_interface.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/board_zoom.h"
#include "game/windows/deal/deal_dialog.h"
#include "game/windows/window_parts.h"

// Sections: [Life] [Presenter] [Turns] [Buttons] [Board] [Result]

namespace {

constexpr const char* kDealScreenOwner = "DealInterface";

// A missing player counts as not human, so callers that mean "a computer player" must test for
// null themselves, as BothComputers does.
bool IsHumanPlayer(const Player* player) { return player != nullptr && player->IsHuman(); }

template <class T>
T* BindDealScreenChild(TWindow* screen, const char* name) {
  return BindTypedChild<T>(screen, kDealScreenOwner, name);
}

// The arrows' looks and places: the turn marks and the result page's grey
// arrows between the moved-in panels.
struct ArrowLook {
  const char* texture;
  TPoint place;
};
constexpr ArrowLook kTurnArrows[2] = {{"hud/ico_arrowleft", {271, 393}}, {"hud/ico_arrowright", {392, 393}}};
constexpr ArrowLook kResultArrows[2] = {{"hud/ico_arrowleftgrey", {321, 343}},
                                        {"hud/ico_arrowrightgrey", {342, 443}}};
constexpr TPoint kResultPlaces[2] = {{51, 303}, {464, 303}};

void SetArrowLook(TImage* arrow, const ArrowLook& look) {
  if (!arrow) return;
  arrow->SetImage(TTexture::Get(look.texture), 1.0f);
  arrow->SetPosition(look.place.x, look.place.y);
}

// The offer getters return references, so a missing panel needs an object that outlives the call;
// this one empty offer serves them all.
const DealOffer& NoOffer() {
  static const DealOffer none;
  return none;
}

// Takes the list by value, so the offer's own order is untouched. The order is by pointer and
// means nothing in itself; it only has to be the same for both lists being compared.
template <typename T>
std::vector<T*> Sorted(std::vector<T*> items) {
  std::sort(items.begin(), items.end());
  return items;
}

// The same districts, cards and money, in whatever order they were put in.
bool SameItems(const DealOffer& a, const DealOffer& b) {
  // Money is compared first, so unequal sums skip the copying and sorting. Districts {A, B}
  // against {B, A} count as equal; {A} against {A, B} do not.
  return a.GetMoney() == b.GetMoney() && Sorted(a.GetDistricts()) == Sorted(b.GetDistricts()) &&
         Sorted(a.GetCards()) == Sorted(b.GetCards());
}

}  // namespace

// [Life]

DealInterfaceWindow::DealInterfaceWindow() {
  // Without a script state no handler is registered, and the screen can then be driven only
  // through its C++ methods.
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnAddItemButton", this, &DealInterfaceWindow::OnAddItemButton);
    bindings_.Add(L, "OnOffer", this, &DealInterfaceWindow::OnOffer);
    bindings_.Add(L, "OnCounter", this, &DealInterfaceWindow::OnCounter);
    bindings_.Add(L, "OnAccept", this, &DealInterfaceWindow::OnAccept);
    bindings_.Add(L, "OnRefuse", this, &DealInterfaceWindow::OnRefuse);
    bindings_.Add(L, "OnCancel", this, &DealInterfaceWindow::OnCancel);
    bindings_.Add(L, "OnBtnOk", this, &DealInterfaceWindow::OnBtnOk);
  }
}

DealInterfaceWindow::~DealInterfaceWindow() {
  // The input manager holds this window as a listener, so it must be taken off the list before the
  // window is gone.
  LeavePicking();
  // The panels are children and go after this screen: they must not call it.
  for (DealDialog* panel : {left_, right_}) {
    if (panel) panel->SetOwner(nullptr);
  }
}

TWindow* DealInterfaceWindow::Create() { return new DealInterfaceWindow(); }

void DealInterfaceWindow::PostInit(TWindowStyle* style) {
  GameChildWindow::PostInit(style);
  static constexpr const char* kSuffix[2] = {"left", "right"};
  for (int side = kLeft; side <= kRight; ++side) {
    SideWindows& w = sides_[static_cast<size_t>(side)];
    // Builds the child's name from stem and side: "btn_offer" on side 0 becomes "btn_offer_left".
    // The temporary string lasts until the end of the binding call, so its CStr() may be passed on
    // but not kept.
    const auto name = [side](const char* stem) { return TString(stem) + "_" + kSuffix[side]; };
    w.arrow = BindDealScreenChild<TImage>(this, name("arrow").CStr());
    w.offer_panel = BindDealScreenChild<TImage>(this, name("offer_panel").CStr());
    w.offer = BindDealScreenChild<TButton>(this, name("btn_offer").CStr());
    w.offer_disabled = BindDealScreenChild<TWindow>(this, name("btn_offer_disabled").CStr());
    w.cancel = BindDealScreenChild<TButton>(this, name("btn_cancel").CStr());
    w.accept = BindDealScreenChild<TButton>(this, name("btn_accept").CStr());
    w.accept_disabled = BindDealScreenChild<TWindow>(this, name("btn_accept_disabled").CStr());
    w.refuse = BindDealScreenChild<TButton>(this, name("btn_refuse").CStr());
    w.counter = BindDealScreenChild<TButton>(this, name("btn_counter").CStr());
    // Each side its own greyed counter (one name for both bound one window
    // twice).
    w.counter_disabled = BindDealScreenChild<TWindow>(this, name("btn_counter_disabled").CStr());
    ShowTurnMarks(side, false);
    // The panels are not bound yet, so neither side counts as a human player's: no button that
    // acts is shown, just the greyed offer and the greyed counter. SetPlayers applies the state
    // again once the players are known.
    SetSideState(side, kComposeEmpty);
  }
  result_text_ = BindDealScreenChild<TText>(this, "result_deal_text");
  ok_button_ = BindDealScreenChild<TButton>(this, "btn_ok_result_deal");
  result_image_ = BindDealScreenChild<TImage>(this, "deal_result");
  ShowResultPage(false);
  rent_note_ = BindDealScreenChild<TImage>(this, "rent_note");
  rent_note_text_ = BindDealScreenChild<TText>(this, "rent_note_text");
  SetWindowShown(rent_note_, false);
  for (int side = kLeft; side <= kRight; ++side) {
    DealDialog* panel = DealDialog::GetSide(side);
    // A side panel that is not inside this screen is treated as missing. The rest of the code
    // therefore checks left_ and right_ for null before using them.
    if (panel && !IsAncestorOf(panel)) panel = nullptr;
    if (!panel) TraceLog("DealInterface: no %s side panel\n", kSuffix[side]);
    (side == kLeft ? left_ : right_) = panel;
  }
  Hide();
  // The next game screen's panels start again with a left side.
  DealDialog::ResetSideCount();
}

DealDialog* DealInterfaceWindow::GetPanel(int side) const {
  if (side == kLeft) return left_;
  return side == kRight ? right_ : nullptr;
}

BoardViewInterface* DealInterfaceWindow::GetBoard() const {
  GameScreen* screen = GetGameScreen();
  return screen ? screen->GetBoard() : nullptr;
}

// [Presenter]

void DealInterfaceWindow::SetPlayers(Player* left, Player* right) {
  for (DealDialog* panel : {left_, right_}) {
    if (panel) panel->SetOwner(this);
  }
  if (left_) left_->SetPlayer(left);
  // The left player opens and so acts first; from here on acting_ and other_ change places with
  // each turn, while the panels keep their players.
  acting_ = left;
  if (right_) right_->SetPlayer(right);
  other_ = right;
  // Whose controls act follows the players.
  for (int side = kLeft; side <= kRight; ++side) SetSideState(side, GetSideState(side));
}

void DealInterfaceWindow::SetOffers(const DealOfferPair& pair) {
  // Kept in the order given, even when the two offers are handed to the panels the other way round
  // below.
  offers_ = pair;
  // One match is enough to swap: if the first offer belongs to the right player, it goes to the
  // right panel and the second to the left. If neither test matches, the given order stands.
  const bool swapped = pair.First().GetPlayer() == GetRightPlayer() || pair.Second().GetPlayer() == GetLeftPlayer();
  if (left_) left_->SetOffer(swapped ? pair.Second() : pair.First());
  if (right_) right_->SetOffer(swapped ? pair.First() : pair.Second());
}

const DealOffer& DealInterfaceWindow::GetLeftOffer() const { return left_ ? left_->GetOffer() : NoOffer(); }

const DealOffer& DealInterfaceWindow::GetRightOffer() const { return right_ ? right_->GetOffer() : NoOffer(); }

Player* DealInterfaceWindow::GetLeftPlayer() const { return left_ ? left_->GetPlayer() : nullptr; }

Player* DealInterfaceWindow::GetRightPlayer() const { return right_ ? right_->GetPlayer() : nullptr; }

const DealOffer& DealInterfaceWindow::GetOfferOf(const Player* player) const {
  // Every player other than the left panel's gets the right offer, so an unknown player is not
  // reported as an error.
  return left_ && left_->GetPlayer() == player ? GetLeftOffer() : GetRightOffer();
}

void DealInterfaceWindow::SetAmountToNegotiate(int32_t amount) {
  if (left_) left_->SetAmountToNegotiate(amount);
}

void DealInterfaceWindow::ShowSettledRent(const Player* payer, const Player* owner, int32_t rent) {
  // A rent of zero or less, or a missing player, hides the note, so a call with rent 0 also clears
  // an earlier one.
  const bool shown = rent > 0 && payer != nullptr && owner != nullptr;
  if (shown && rent_note_text_) {
    rent_note_text_->SetLabel(LocalText("hud.deal.settlesrent", MoneyLabel(rent), ShownName(*payer), ShownName(*owner)));
  }
  SetWindowShown(rent_note_, shown);
}

void DealInterfaceWindow::Start(int32_t left_limit, int32_t right_limit) {
  // kUnlimited is a marker, not an amount; it becomes the largest int32_t so that the panels can
  // compare cash against it like any other limit.
  const auto limit = [](int32_t value) { return value == kUnlimited ? INT32_MAX : value; };
  ZoomOut();
  Show();
  if (left_) left_->SetCashLimit(limit(left_limit));
  if (right_) right_->SetCashLimit(limit(right_limit));
  // A computer player who opens gets no turn marks or editing here; its offer comes in through the
  // presenter.
  if (IsHumanPlayer(acting_)) GiveTurn(kLeft);
  if (GameScreen* screen = GetGameScreen()) screen->SetAdvisorPortrait(1);
  JoinPicking();
}

// Shows the screen and both panels again but, unlike Start, sets no cash limits, gives no turn and
// does not join the board picking.
void DealInterfaceWindow::Open(bool zoom) {
  Show();
  if (zoom) ZoomOut();
  for (DealDialog* panel : {left_, right_}) {
    if (panel) panel->Show();
  }
}

bool DealInterfaceWindow::IsOpen() const {
  return left_ && right_ && left_->IsShownUpToModal() && right_->IsShownUpToModal();
}

void DealInterfaceWindow::Close() {
  BoardViewInterface* board = GetBoard();
  if (board) {
    // The camera is moved only when both sides have a player; the selector below is cleared either
    // way.
    if (GetLeftPlayer() && GetRightPlayer()) {
      board->SetZoom(kDealZoom);
      board->CenterCamera();
      board->Pan(TVec2(0.0f, kClosePanY));
    }
    if (BoardInputManagerInterface* input = board->GetInputManager()) {
      if (DistrictSelectorInterface* selector = input->GetDistrictSelector()) {
        selector->SetMask(0);
        selector->SetMode(kSelectorLit);
      }
    }
  }
  Hide();
  for (DealDialog* panel : {left_, right_}) {
    if (panel) panel->Hide();
  }
  SetWindowShown(rent_note_, false);
  if (GameScreen* screen = GetGameScreen()) {
    screen->ClearAdvisorMessages();
    screen->SetAdvisorPortrait(0);
  }
  LeavePicking();
  for (int side = kLeft; side <= kRight; ++side) {
    ShowTurnMarks(side, false);
    SetSideState(side, kComposeEmpty);
  }
  for (DealDialog* panel : {left_, right_}) {
    if (panel) panel->Reset();
  }
}

// Lets go of the board without the clean-up of Close: the panels are hidden but not reset, and the
// side states, selector and camera are not changed here.
void DealInterfaceWindow::ReleaseBoard() {
  LeavePicking();
  Hide();
  for (DealDialog* panel : {left_, right_}) {
    if (panel) panel->Hide();
  }
}

void DealInterfaceWindow::ZoomOut() const {
  GameScreen* screen = GetGameScreen();
  if (BoardViewInterface* board = GetBoard()) board->SetZoom(kDealZoom);
  if (BoardZoom* zoom = screen ? screen->GetZoomControl() : nullptr) zoom->ZoomOut();
}

bool DealInterfaceWindow::BothComputers() const {
  return acting_ && other_ && !IsHumanPlayer(acting_) && !IsHumanPlayer(other_);
}

// [Turns]

int DealInterfaceWindow::SideOf(const Player* player) const { return GetLeftPlayer() == player ? kLeft : kRight; }

// Any value other than the two sides leaves left_offering_ as it was.
void DealInterfaceWindow::SetOfferingSide(int side) {
  if (side == kLeft) left_offering_ = 1;
  if (side == kRight) left_offering_ = 0;
}

void DealInterfaceWindow::OnOffer(int side) {
  // A button press counts only from a human player's side. The presenter passes kPresenterSide to
  // go round both this test and the listener's consent below.
  if (side != kPresenterSide && !IsPlayersSide(side)) return;
  SetOfferingSide(side);
  // The listener may refuse the offer by returning false; the turn then stays where it is, though
  // the offering side has already been recorded.
  if (listener_ && side != kPresenterSide && !listener_->OnOffer()) return;
  PassTurn(false);
}

void DealInterfaceWindow::OnCounter(int side) {
  if (side != kPresenterSide && !IsPlayersSide(side)) return;
  SetOfferingSide(side);
  if (listener_ && side != kPresenterSide && !listener_->OnCounter()) return;
  PassTurn(true);
}

void DealInterfaceWindow::PassTurn(bool counter) {
  if (listener_) listener_->OnOfferChanged();
  PlaySound(counter ? kCounterSound : kOfferSound);
  // After the swap other_ is the player who has just offered, so SideOf(other_) is the side whose
  // marks and buttons are put away.
  std::swap(acting_, other_);
  const int previous = SideOf(other_);
  ShowTurnMarks(previous, false);
  SetSideState(previous, kComposeEmpty);
  // A counter-offer is answered here by any human player. A first offer is answered here only
  // between two humans: when a human offers to a computer, this is false and the buttons wait for
  // the presenter.
  const bool answers = counter ? IsHumanPlayer(acting_) : IsHumanPlayer(acting_) && IsHumanPlayer(other_);
  if (answers) GiveAnswer(SideOf(acting_));
}

void DealInterfaceWindow::GiveTurn(int side) {
  ShowTurnMarks(side, true);
  SetSideState(side, kComposeEmpty);
  for (DealDialog* panel : {left_, right_}) {
    if (panel) panel->RefreshAddButtons();
  }
  // Board clicks are ignored while locked_ is set, so giving a turn must also clear it.
  locked_ = false;
}

void DealInterfaceWindow::GiveAnswer(int side) {
  GiveTurn(side);
  // Must follow GiveTurn, which leaves the side in kComposeEmpty.
  SetSideState(side, kAnswer);
  // Copies, not references: the panels' offers change as the player edits, and HoldsAnsweredOffer
  // needs the offer as it stood. With 100 offered, an edit to 150 calls for a counter, and setting
  // it back to 100 allows accepting again.
  answered_ = {GetLeftOffer(), GetRightOffer()};
}

bool DealInterfaceWindow::HoldsAnsweredOffer() const {
  return SameItems(GetLeftOffer(), answered_[kLeft]) && SameItems(GetRightOffer(), answered_[kRight]);
}

void DealInterfaceWindow::ShowTurnAfterLoad() {
  if (GetLeftPlayer() == acting_) {
    ShowTurnMarks(kLeft, false);
    SetSideState(kLeft, kComposeEmpty);
    if (IsHumanPlayer(GetRightPlayer())) GiveAnswer(kRight);
  } else {
    ShowTurnMarks(kRight, false);
    SetSideState(kRight, kComposeEmpty);
    if (IsHumanPlayer(GetLeftPlayer())) GiveAnswer(kLeft);
  }
}

// [Buttons]

void DealInterfaceWindow::ShowTurnMarks(int side, bool shown) {
  SideWindows& w = sides_[static_cast<size_t>(side)];
  SetWindowShown(w.arrow, shown);
  SetWindowShown(w.offer_panel, shown);
}

// The result page answers with its OK alone: the side buttons would stand
// over the moved-in panels.
void DealInterfaceWindow::HideSideButtons(int side) {
  const SideWindows& w = sides_[static_cast<size_t>(side)];
  for (TWindow* button :
       {w.offer, w.offer_disabled, w.cancel, w.accept, w.accept_disabled, w.refuse, w.counter, w.counter_disabled}) {
    SetWindowShown(button, false);
  }
}

// A computer player's side shows its looks greyed and no button that acts:
// the computer answers through the presenter, and a press there would act
// in its name.
void DealInterfaceWindow::SetSideState(int side, SideState state) {
  const SideWindows& w = sides_[static_cast<size_t>(side)];
  // Recorded for a computer's side too, so IsComposing and UpdateButtons work the same whoever
  // plays it.
  states_[static_cast<size_t>(side)] = state;
  const bool composing = state == kComposeEmpty || state == kComposeReady;
  const bool live = IsPlayersSide(side);
  // For a human's side, kComposeReady shows offer, cancel and the greyed counter; kAnswer shows
  // accept, refuse and the greyed counter; kAnswerChanged shows the greyed accept, refuse and
  // counter. For a computer's side all three flags are false, which leaves the greyed looks.
  const bool offer = live && state == kComposeReady;
  const bool accept = live && state == kAnswer;
  const bool counter = live && state == kAnswerChanged;
  SetWindowShown(w.offer, offer);
  SetWindowShown(w.offer_disabled, composing && !offer);
  SetWindowShown(w.cancel, live && composing);
  SetWindowShown(w.accept, accept);
  SetWindowShown(w.accept_disabled, !composing && !accept);
  SetWindowShown(w.refuse, live && !composing);
  SetWindowShown(w.counter, counter);
  // Unlike the greyed offer and accept, the greyed counter also stands while the side is
  // composing.
  SetWindowShown(w.counter_disabled, !counter);
}

bool DealInterfaceWindow::IsPlayersSide(int side) const {
  const DealDialog* panel = GetPanel(side);
  return panel != nullptr && IsHumanPlayer(panel->GetPlayer());
}

DealInterfaceWindow::SideState DealInterfaceWindow::GetSideState(int side) const {
  // A side outside the two is answered with kComposeEmpty instead of reading past the array.
  return side == kLeft || side == kRight ? states_[static_cast<size_t>(side)] : kComposeEmpty;
}

bool DealInterfaceWindow::DealIsEmpty() const {
  for (const DealDialog* panel : {left_, right_}) {
    if (!panel) continue;
    const DealOffer& offer = panel->GetOffer();
    if (offer.CountDistricts() > 0 || offer.CountCards() > 0) return false;
    // The sum mixes two units and is no amount of money; it only tells whether either part is
    // above zero.
    if (panel->GetMillions() + panel->GetThousands() > 0) return false;
  }
  return true;
}

void DealInterfaceWindow::UpdateButtons() {
  // With two computers nobody may edit, so each update locks the panels again instead of choosing
  // buttons.
  if (BothComputers()) {
    LockForPicking();
    return;
  }
  // The result page shows no side buttons.
  if (OnResultPage()) return;
  const int side = SideOf(acting_);
  const bool empty = DealIsEmpty();
  if (IsComposing(side)) {
    SetSideState(side, empty ? kComposeEmpty : kComposeReady);
  } else {
    // An answering side is judged by its difference from the offer it was given, not by emptiness:
    // clearing out all the items of that offer makes it a counter-offer.
    SetSideState(side, HoldsAnsweredOffer() ? kAnswer : kAnswerChanged);
  }
}

// The OK button's visibility is the only record of the result page, so ShowResultPage also
// switches what UpdateButtons and LockForPicking do.
bool DealInterfaceWindow::OnResultPage() const { return ok_button_ != nullptr && ok_button_->IsShown(); }

bool DealInterfaceWindow::IsComposing(int side) const {
  const SideState state = GetSideState(side);
  return state == kComposeEmpty || state == kComposeReady;
}

void DealInterfaceWindow::NotifyOfferChanged() {
  // The buttons are brought up to date before the listener hears of the change.
  UpdateButtons();
  if (listener_) listener_->OnOfferChanged();
}

void DealInterfaceWindow::EnableEditing(bool enabled) {
  for (DealDialog* panel : {left_, right_}) {
    if (!panel) continue;
    if (enabled) {
      panel->RefreshAddButtons();
    } else {
      panel->HideEditButtons();
    }
  }
  // Hiding the edit buttons does not stop clicks on the board; this flag does, in
  // OnDistrictClicked.
  locked_ = !enabled;
}

void DealInterfaceWindow::LockForPicking() {
  for (DealDialog* panel : {left_, right_}) {
    if (panel) panel->HideEditButtons();
  }
  locked_ = true;
  if (OnResultPage()) return;
  const int side = SideOf(acting_);
  const SideWindows& w = sides_[static_cast<size_t>(side)];
  // Changes the looks only and leaves states_ alone, so the next SetSideState brings the right
  // buttons back. Cancel and refuse are not touched, so a locked side can still leave the deal.
  SetWindowShown(w.counter, false);
  SetWindowShown(w.counter_disabled, true);
  if (IsComposing(side)) {
    SetWindowShown(w.offer, false);
    SetWindowShown(w.offer_disabled, true);
  } else {
    SetWindowShown(w.accept, false);
    SetWindowShown(w.accept_disabled, true);
  }
}

void DealInterfaceWindow::OnAddItemButton(int side, int action, int argument) {
  // GetPanel gives null for a side outside the two, and the script's call then does nothing.
  if (DealDialog* panel = GetPanel(side)) panel->HandleAction(action, argument);
}

// Only a human player's own side acts: the buttons of a computer's side
// are never live (SetSideState), and a press in its name is refused.
void DealInterfaceWindow::OnAccept(int side) {
  if (!IsPlayersSide(side)) return;
  PlaySound(kAcceptSound);
  if (listener_) listener_->OnAccept();
}

void DealInterfaceWindow::OnRefuse(int side) {
  if (!IsPlayersSide(side)) return;
  PlaySound(kNoDealSound);
  // Only reports the refusal; unlike OnCancel, the screen is not closed here.
  if (listener_) listener_->OnRefuse();
}

void DealInterfaceWindow::OnCancel(int side) {
  if (!IsPlayersSide(side)) return;
  PlaySound(kNoDealSound);
  // Must come before Close, which resets the panels, so that the listener can still read the
  // offers.
  if (listener_) listener_->OnCancel();
  Close();
}

// [Board]

void DealInterfaceWindow::JoinPicking() {
  BoardViewInterface* board = GetBoard();
  BoardInputManagerInterface* input = board ? board->GetInputManager() : nullptr;
  if (!input) return;
  // Joining again with the same input manager adds no second registration; with a different one,
  // the old registration is dropped first. The mask below is rebuilt on each call.
  if (picking_ != input) {
    LeavePicking();
    input->AddDistrictListener(this);
    picking_ = input;
  }
  if (DistrictSelectorInterface* selector = input->GetDistrictSelector()) {
    uint32_t mask = 0;
    for (const Player* player : {acting_, other_}) {
      if (!player) continue;
      for (const District* district : player->GetDistricts()) {
        // One bit for each district: id 5 sets bit 5, which is 32. Ids outside 0 to 31 are
        // skipped, because shifting a 32-bit value by 32 or more, or by a negative count, is
        // undefined.
        if (district->GetId() >= 0 && district->GetId() < 32) mask |= 1u << district->GetId();
      }
    }
    selector->SetMask(mask);
    selector->SetMode(kSelectorLit);
  }
  input->SetPickMode(BoardInputManagerInterface::kPickDistricts);
}

void DealInterfaceWindow::LeavePicking() {
  if (picking_) picking_->RemoveDistrictListener(this);
  // Clearing the pointer makes repeated calls harmless; Close, ReleaseBoard and the destructor may
  // each call this in turn.
  picking_ = nullptr;
}

bool DealInterfaceWindow::OnDistrictClicked(int district_id) {
  if (locked_) return false;
  // A district already in the deal is taken out, whichever panel holds it. This has to be looked
  // for before the owners below, or a second click would try to add the district again.
  for (DealDialog* panel : {left_, right_}) {
    if (!panel) continue;
    const int slot = panel->FindSlotOfDistrict(district_id);
    if (slot >= 0) {
      panel->RemoveItem(slot);
      return true;
    }
  }
  for (const Player* owner : {acting_, other_}) {
    if (!owner) continue;
    const auto& districts = owner->GetDistricts();
    const bool owns = std::any_of(districts.begin(), districts.end(),
                                  [district_id](const District* d) { return d->GetId() == district_id; });
    if (!owns) continue;
    DealDialog* panel = GetPanel(SideOf(owner));
    // The new item goes in the slot after the last: with three items, slot 3. The room test comes
    // first so that nothing is begun in a full panel, and PickIcon runs only if the panel agreed
    // to begin.
    if (panel && panel->GetItemCount() < DealDialog::kSlotCount && panel->BeginAddItem(panel->GetItemCount())) {
      panel->PickIcon(district_id);
    }
    // Returned even when nothing could be added, for instance because the panel is full: the
    // district still belongs to one of the two players.
    return true;
  }
  return false;
}

// [Result]

void DealInterfaceWindow::ShowResult(DealResult result) {
  static constexpr const char* kResultKeys[] = {"result.deal.accept", "result.deal.refuse", "result.deal.exchanges"};
  // The result's numeric value is the index, so the keys must stay in the order of DealResult, and
  // a new result needs a key here.
  if (result_text_) result_text_->SetLabel(LocalText(kResultKeys[static_cast<int>(result)]));
  // Each side's cash as the result leaves it: the deal's money changes
  // hands only when accepted (the model carries it out after this page).
  const bool accepted = result == DealResult::kAccepted;
  for (int side = kLeft; side <= kRight; ++side) {
    DealDialog* panel = GetPanel(side);
    const DealDialog* other = GetPanel(1 - side);
    if (panel == nullptr) continue;
    // What the other side gives less what this side gives. If the left gives 200 and the right 50,
    // the left changes by -150 and the right by +150.
    const int32_t change = accepted && other != nullptr ? other->GetOffer().GetMoney() - panel->GetOffer().GetMoney() : 0;
    panel->ShowCashAfterDeal(change);
  }
}

void DealInterfaceWindow::ShowResultPage(bool shown) {
  SetWindowShown(result_text_, shown);
  SetWindowShown(ok_button_, shown);
  SetWindowShown(result_image_, shown);
}

void DealInterfaceWindow::SetResultLayout(bool result) {
  if (result) {
    for (int side = kLeft; side <= kRight; ++side) {
      ShowTurnMarks(side, false);
      SetSideState(side, kComposeEmpty);
      // Must follow SetSideState, which would show the greyed buttons again.
      HideSideButtons(side);
    }
    ShowResultPage(true);
    // The moved-in panels take the note's place.
    SetWindowShown(rent_note_, false);
    for (int side = kLeft; side <= kRight; ++side) {
      SideWindows& w = sides_[static_cast<size_t>(side)];
      // The result page uses the same two arrow windows as the turn marks, with another picture
      // and place. They were hidden above with the offer panels, so they have to be shown again.
      SetArrowLook(w.arrow, kResultArrows[side]);
      SetWindowShown(w.arrow, true);
      if (DealDialog* panel = GetPanel(side)) {
        panel->SetPanelPosition(static_cast<float>(kResultPlaces[side].x), static_cast<float>(kResultPlaces[side].y));
        panel->HideEditButtons();
      }
    }
    return;
  }
  ShowResultPage(false);
  for (int side = kLeft; side <= kRight; ++side) {
    // Puts back the turn looks and the panels' places, so the next deal does not open in the
    // result layout.
    SetArrowLook(sides_[static_cast<size_t>(side)].arrow, kTurnArrows[side]);
    const TPoint place = side == kLeft ? DealDialog::kLeftPlace : DealDialog::kRightPlace;
    if (DealDialog* panel = GetPanel(side)) {
      panel->SetPanelPosition(static_cast<float>(place.x), static_cast<float>(place.y));
    }
  }
  // Leaving the result page always closes the screen, so the two panels are reset here as well.
  Close();
}

void DealInterfaceWindow::OnBtnOk() {
  // Set before the screen closes, and Close does not assign it, so GetMode still reports the
  // finished deal afterwards.
  finished_ = kFinished;
  SetResultLayout(false);
}
