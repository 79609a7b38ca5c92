/*
 * Runs a human's build on one district as a small state machine and leaves a computer player's
 * build to the controller's policy. ZoomIn prepares the screen and starts the zoom; UpdateHuman
 * then steps through opening, closing and zooming out, and while the panel is open its reports
 * drive the build. The chosen pieces live on the city grid and in the transaction cart, and
 * wait_state_ with undoing_ decides whether a report counts. After a change on the grid
 * MarkBlockedPieces must run before ApplyBuyButtonRule, which reads blocked_. Commit and Cancel
 * settle the cart and set the closing state, and the next UpdateHuman takes the panel down.
 */
#include "game/presentation/commands/qm_build_panel_command.h"

#include "engine/windows/window.h"

#include "game/ai/computer_choice_policy.h"
#include "game/presentation/advisor.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/building.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/real_estate_map.h"
#include "game/rules/transaction_cart.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/board_zoom.h"
#include "game/view_interfaces/district_card_interface.h"

namespace {

// A piece's turn and destroy buttons stand beside it, from this far left of
// its point to this far right, and this far down.
constexpr int32_t kPieceButtonsLeft = 50;
constexpr int32_t kPieceButtonsRight = 57;
constexpr int32_t kPieceButtonsDown = 32;
// The card's page (its window also holds the tabs) and the normal panel's
// paper; every other panel's paper is named after the panel.
constexpr const char* kCardPageName = "districtcard_panel";
constexpr const char* kNormalPaperName = "build_panel";
// The hints the build presenters offer about their panels.
constexpr HintSlot kPanelHints[] = {HintSlot::kBuildInterface, HintSlot::kBuildMerge, HintSlot::kBuildMerge2,
                                    HintSlot::kBuildMerge3};

// A window a piece's buttons must not reach under: no piece may stand
// where its buttons would.
TRect WidenedByPieceButtons(const TRect& rect) {
  // An empty rectangle stays empty; widened, it would keep a zone clear for a window that covers
  // nothing.
  if (rect.right <= rect.left) return rect;
  // The sides swap because the zone is for the piece's point: a piece left of the window reaches
  // it with its right-hand buttons. A window spanning 100 to 300 across and 200 to 400 down
  // becomes 43 to 350 and 168 to 400. The bottom stays, as the buttons only reach downwards.
  return TRect{rect.left - kPieceButtonsRight, rect.top - kPieceButtonsDown, rect.right + kPieceButtonsLeft,
               rect.bottom};
}

}  // namespace

QMBuildPanelCommand::QMBuildPanelCommand(QMGameController* controller, int kind, uint32_t offered_types,
                                         int open_state)
    : BuildingChoiceCommand(controller, kind, offered_types), frame_(controller), open_state_(open_state) {}

QMBuildPanelCommand::~QMBuildPanelCommand() {
  // Works from bound_panel_ because GetPanel is pure virtual here and the derived part is already
  // gone when this destructor runs.
  ReleasePanel();
  ListenToDialog(false);
}

void QMBuildPanelCommand::ReleasePanel() {
  // The panel lives as long as its screen; a closed screen took it along.
  if (bound_panel_ != nullptr && frame_.GetWindow() != nullptr && bound_panel_->GetListener() == this) {
    bound_panel_->SetListener(nullptr);
  }
  bound_panel_ = nullptr;
}

// Null for a null view as well as for a missing model, so the report handlers need only test the
// piece.
Building* QMBuildPanelCommand::PieceOf(const BuildingViewInterface* view) const {
  GameModel* model = GetModel();
  return view != nullptr && model != nullptr ? model->GetBuilding(view->GetBuildingId()) : nullptr;
}

bool QMBuildPanelCommand::IsHumanTurn() const {
  const Player* player = GetCurrentPlayer();
  return player != nullptr && player->IsHuman();
}

BoardZoom* QMBuildPanelCommand::Zoom() const {
  GameWindow* window = frame_.GetWindow();
  return window ? &window->GetBoardZoom() : nullptr;
}

void QMBuildPanelCommand::ListenToDialog(bool listen) {
  GenericDialogInterface* dialog = frame_.Views().generic_dialog;
  if (dialog == nullptr) return;
  if (listen) {
    dialog->SetListener(this);
  } else if (dialog->GetListener() == this) {
    // Cleared only while the slot still holds this presenter, so a listener that has since taken
    // it over is left in place.
    dialog->SetListener(nullptr);
  }
}

// [Computer phases]

bool QMBuildPanelCommand::UpdateAI() {
  auto* controller = static_cast<QMGameController*>(GetGameController());
  const bool done = AskComputerPolicy(controller, static_cast<BuildingChoiceCommand&>(*this), poll_);
  // The policy commits without passing through Commit, so the hook runs from here. An empty cart
  // means the build was given up, and then nothing is reported.
  if (done && !IsOpen() && !GetModel()->GetTransactionCart().Empty()) AfterCommit();
  return done;
}

// [Human phases]

bool QMBuildPanelCommand::ZoomIn(const TPoint& card_position) {
  const District* district = GetDistrict();
  GameWindow* window = frame_.GetWindow();
  BoardViewInterface* board = frame_.GetBoard();
  if (district == nullptr || window == nullptr || GetPanel() == nullptr) {
    Log(kLogTrace, "Build kind %d given up: no %s", GetKind(),
        district == nullptr ? "selected district" : "build panel");
    BeginChoice();
    // Skips the closing step, since no panel was opened and no zoom started; UpdateHuman can
    // finish as soon as the zoom is idle.
    wait_state_ = kZoomingOut;
    return false;
  }
  district_id_ = district->GetId();
  window->ShowPlayerPanels(false);
  if (DistrictCardInterface* card = frame_.Views().district_card) {
    card->SetPosition(card_position);
    card->ShowTabs(DistrictCardInterface::kAllTabs, false);
    card->SetDistrict(district);
    card->ShowOwner(false);
  }
  Advisor* advisor = frame_.GetAdvisor();
  if (advisor != nullptr) advisor->PlaceBesideBuildPanel();
  // Has to follow the placing of the card and the advisor, because KeptClear reads their
  // rectangles from the screen as they stand now.
  window->GetBoardZoom().ZoomToDistrict(district_id_, KeptClear(advisor));
  if (board != nullptr) {
    board->FadeOtherDistricts(district_id_);
    board->ShowDistrictOverlay(district_id_);
  }
  return true;
}

BoardZoom::KeptClear QMBuildPanelCommand::KeptClear(const Advisor* advisor) const {
  // The card's page (its tabs stay hidden), the advisor and the panel's
  // paper; a piece's buttons stay clear of the card and the advisor (over
  // the paper they still show).
  std::vector<TRect> windows;
  // The view interface need not be a window; a card that is none simply adds no rectangle.
  if (auto* card = dynamic_cast<TWindow*>(frame_.Views().district_card)) {
    const TWindow* page = card->FindChild(kCardPageName, -1);
    windows.push_back(page != nullptr ? page->GetScreenRect() : card->GetScreenRect());
  }
  if (advisor != nullptr) windows.push_back(advisor->GetScreenRect());
  BoardZoom::KeptClear kept;
  // Filled before the paper joins the list, so the widened zones cover just the card and the
  // advisor, while the paper ends up in the ground list alone.
  for (const TRect& window : windows) kept.middles.push_back(WidenedByPieceButtons(window));
  // The district's middle goes halfway between the card and the paper,
  // halfway down to the action bar.
  int32_t left = windows.empty() ? 0 : windows.front().right;
  // Twice the centre is the full screen width, the right limit as long as no paper is found.
  int32_t right = 2 * static_cast<int32_t>(BoardZoom::kScreenCentre.x);
  if (auto* panel = dynamic_cast<TWindow*>(GetPanel())) {
    const TString own = panel->GetName() + "_panel";
    // Both names are tried and each paper found is kept clear; if both exist, the later one sets
    // the right limit.
    for (const char* name : {kNormalPaperName, own.CStr()}) {
      const TWindow* paper = panel->FindChild(name, -1);
      if (paper == nullptr) continue;
      windows.push_back(paper->GetScreenRect());
      right = paper->GetScreenRect().left;
    }
  }
  const TWindow* bar = frame_.GetWindow() != nullptr ? frame_.GetWindow()->GetBoundWindow("actionbarview") : nullptr;
  const int32_t bottom = bar != nullptr ? bar->GetScreenRect().top : 2 * static_cast<int32_t>(BoardZoom::kScreenCentre.y);
  // With the card's page ending at 300, the paper starting at 900 and the action bar's top at 700,
  // the point is (600, 350).
  kept.frame_point = TVec2(static_cast<float>(left + right) * 0.5f, static_cast<float>(bottom) * 0.5f);
  kept.ground = windows;
  return kept;
}

bool QMBuildPanelCommand::UpdateHuman() {
  BoardZoom* zoom = Zoom();
  switch (wait_state_) {
    case kZoomingIn: {
      // Without a zoom there is nothing to wait for and the panel opens at once.
      if (zoom != nullptr && zoom->GetState() != BoardZoom::kZoomedIn) return false;
      BuildViewInterface* panel = GetPanel();
      if (panel == nullptr) {
        Log(kLogTrace, "Build kind %d given up: the build panel went", GetKind());
        // Only sets the closing state and empties the cart here, as there is no panel to undo; the
        // next call does the rest.
        Cancel();
        return false;
      }
      // Set before the panel opens and refreshes, because RefreshView and the reports do nothing
      // outside the interactive state.
      wait_state_ = open_state_;
      // Must be known before the refresh, and is taken before this build has put a piece on the
      // grid. It is not taken again, so the player's own pieces do not change the answer.
      types_with_room_ = TypesWithRoom();
      OpenPanel(panel);
      panel->SetListener(this);
      bound_panel_ = panel;
      Refresh();
      return false;
    }
    // Runs for a single update: it starts the zoom out and releases the panel, and the next state
    // waits for the zoom to come to rest.
    case kClosing: {
      if (zoom != nullptr) zoom->ZoomOut();
      if (BuildViewInterface* panel = GetPanel()) panel->Close();
      ReleasePanel();
      // The panel's hints speak of the panel, which goes with the buy or
      // the cancel.
      for (HintSlot slot : kPanelHints) frame_.WithdrawHint(slot);
      if (BoardViewInterface* board = frame_.GetBoard()) {
        board->FadeOtherDistricts(-1);
        board->HideDistrictOverlay(district_id_);
      }
      wait_state_ = kZoomingOut;
      return false;
    }
    case kZoomingOut:
      return zoom == nullptr || zoom->GetState() == BoardZoom::kIdle;
    default:
      // The open panel's state lands here, whichever value the presenter gave it; only a report
      // can move it on.
      return false;
  }
}

void QMBuildPanelCommand::OpenPanel(BuildViewInterface* panel) {
  panel->Open(frame_.GetBoard(), Zoom(), district_id_);
}

// Also reached when ZoomIn gave up, in which case district_id_ is still -1 and the player panels
// were never hidden.
bool QMBuildPanelCommand::EndHuman() {
  if (GameWindow* window = frame_.GetWindow()) window->ShowPlayerPanels(true);
  if (BoardViewInterface* board = frame_.GetBoard()) {
    board->FadeOtherDistricts(-1);
    board->HideDistrictOverlay(district_id_);
  }
  if (DistrictCardInterface* card = frame_.Views().district_card) card->Hide();
  ListenToDialog(false);
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->PlaceAtRest();
  return true;
}

// [Commit and cancel]

void QMBuildPanelCommand::Commit() {
  // Leaving the interactive state first makes a second buy or cancel fall through, while undoing_
  // still lets through the reports that the panel's undo raises.
  wait_state_ = kClosing;
  if (BuildViewInterface* panel = GetPanel()) {
    undoing_ = true;
    panel->UndoAllChoices();
    undoing_ = false;
  }
  // Follows the undo, so the panel has let go of its choices before the cart is settled;
  // AfterCommit then sees a finished choice.
  EndChoice();
  AfterCommit();
}

void QMBuildPanelCommand::Cancel() {
  wait_state_ = kClosing;
  if (BuildViewInterface* panel = GetPanel()) {
    undoing_ = true;
    // Reports raised here still reach OnDestroy, which takes each piece off the city grid;
    // BeginChoice afterwards empties whatever the cart still holds.
    panel->UndoAllPlaced();
    undoing_ = false;
  }
  BeginChoice();
}

void QMBuildPanelCommand::Buy(bool ask_confirmation) {
  if (!IsInteractive()) return;
  GameWindow* window = frame_.GetWindow();
  // A true answer from ConfirmSpending means a dialog is now open and the state stays interactive
  // until OnDialogResult. With ask_confirmation false the dialog is never consulted.
  if (ask_confirmation && window != nullptr && window->ConfirmSpending(GetCartTotal(), GetCurrentPlayer())) {
    return;  // the dialog answers through OnDialogResult
  }
  Commit();
}

void QMBuildPanelCommand::OnDialogResult(int button) {
  // The generic dialog is shared, so an answer that comes after the build was bought or cancelled
  // is dropped.
  if (!IsInteractive()) return;
  if (button == 0) {
    Commit();
  } else if (BuildViewInterface* panel = GetPanel()) {
    panel->ShowBuyButton(true);
  }
}

// [Pieces]

void QMBuildPanelCommand::ChoosePiece(int building_type) {
  GameModel* model = GetModel();
  BoardViewInterface* board = frame_.GetBoard();
  BuildViewInterface* panel = GetPanel();
  // The range is checked before the pool is asked, because the type comes from a panel's button
  // code. A bad type, an empty pool and a missing view all end in the same log line, with the cart
  // untouched.
  Building* piece = model != nullptr && building_type >= 0 && building_type < kBuildingTypeCount
                        ? model->GetFreeBuilding(building_type)
                        : nullptr;
  BuildingViewInterface* view = piece != nullptr && board != nullptr ? board->GetBuildingView(piece->GetId()) : nullptr;
  if (view == nullptr || panel == nullptr) {
    Log(kLogTrace, "No free piece of type %d to build", building_type);
    return;
  }
  panel->SetBuilding(view);
  if (GetKind() == kBuildFree) {
    // The chance card pays for it: the panel's total, the cart and the
    // piece's log line say 0, as for a computer player's free build.
    model->GetTransactionCart().AddItem(piece->GetId(), 0, kCartBuild);
    // The item went straight into the cart instead of through AddToCart, so the refresh is
    // requested here.
    Refresh();
  } else {
    AddToCart(piece->GetId(), kCartBuild, true);
  }
  // Comes after the refresh and holds the type buttons off, so that a second piece cannot be
  // chosen while one is in hand.
  EnableTypeButtons(false);
  // A piece in hand can still be given up.
  panel->ShowCancelButton(true);
}

uint32_t QMBuildPanelCommand::TypesWithRoom() const {
  const GameModel* model = GetModel();
  uint32_t types = 0;
  for (int type = 0; type < kBuildingTypeCount && model != nullptr; ++type) {
    if (IsOffered(TypeBit(type)) && model->GetRealEstateMap().HasRoomFor(district_id_, type)) types |= TypeBit(type);
  }
  return types;
}

TString QMBuildPanelCommand::NoRoomText(int first_type, int last_type) const {
  TString names;
  for (int type = first_type; type <= last_type; ++type) {
    // A type that is used up is left out too: the line blames the district, not the pool.
    if (!IsOffered(TypeBit(type)) || GetRemaining(type) <= 0 || HasRoomFor(type)) continue;
    if (!names.IsEmpty()) names += ", ";
    names += PresenterFrame::Text(Building::GetTypeName(type));
  }
  return names.IsEmpty() ? names : PresenterFrame::Text("build.noroom", names);
}

void QMBuildPanelCommand::MarkBlockedPieces() {
  // Starts over each time and visits every piece without stopping early, since each needs its tint
  // and moving one piece can free or block another. One blocked piece is enough to set the flag.
  blocked_ = false;
  GameModel* model = GetModel();
  BuildViewInterface* panel = GetPanel();
  if (model == nullptr || panel == nullptr) return;
  for (BuildingViewInterface* view : panel->GetPlacedViews()) {
    const bool blocked = model->GetRealEstateMap().IsBlocked(district_id_, view->GetBuildingId());
    view->SetState(blocked ? BuildingViewInterface::kTintBlocked : BuildingViewInterface::kTintFree);
    blocked_ = blocked_ || blocked;
  }
}

void QMBuildPanelCommand::ApplyBuyButtonRule() {
  BuildViewInterface* panel = GetPanel();
  GameModel* model = GetModel();
  if (panel == nullptr || model == nullptr) return;
  // Relies on blocked_ from the last MarkBlockedPieces; after a change on the grid, call that
  // first.
  panel->ShowBuyButton(!model->GetTransactionCart().Empty() &&
                       panel->GetMode() == BuildViewInterface::kModeChoose && !blocked_);
}

// [Reports]

void QMBuildPanelCommand::OnCancel() {
  if (IsInteractive()) Cancel();
}

void QMBuildPanelCommand::OnBuildingSelected(BuildingViewInterface* view) {
  const Building* piece = PieceOf(view);
  // Built pieces and fixed views can be clicked as well, but they are not in hand and must not
  // switch the type buttons off.
  if (IsListening() && piece != nullptr && !piece->IsBuilt() && view->IsMovable()) {
    EnableTypeButtons(false);
    if (BuildViewInterface* panel = GetPanel()) panel->ShowCancelButton(true);
  }
}

void QMBuildPanelCommand::OnBuildingPlaced(BuildingViewInterface* view) {
  (void)view;
  if (!IsListening()) return;
  // Marks first, because the refresh that follows settles the buy button from the result.
  MarkBlockedPieces();
  RefreshView();
}

void QMBuildPanelCommand::OnDestroy(BuildingViewInterface* view) {
  Building* piece = PieceOf(view);
  if (!IsListening() || piece == nullptr) return;
  // The grid gives up the piece before the marking, so a piece that was blocked only by this one
  // turns free again.
  GetModel()->GetRealEstateMap().RemoveBuilding(piece);
  MarkBlockedPieces();
  RemoveFromCart(piece->GetId());
}

void QMBuildPanelCommand::OnChoiceDropped(BuildingViewInterface* view) {
  if (IsListening() && view != nullptr) view->SetState(BuildingViewInterface::kTintNormal);
}

void QMBuildPanelCommand::OnBuildingLifted(BuildingViewInterface* view) {
  // The tint describes a place on the grid, which a lifted piece no longer claims; blocked_ keeps
  // its value until the pieces are marked again.
  if (IsListening() && view != nullptr) view->SetState(BuildingViewInterface::kTintNormal);
}

void QMBuildPanelCommand::OnRotate(BuildingViewInterface* view) {
  Building* piece = PieceOf(view);
  if (!IsListening() || piece == nullptr) return;
  // The grid must take in the turned piece before the marking reads it. The cart is unchanged, so
  // settling the buy button is enough and no refresh is needed.
  GetModel()->GetRealEstateMap().UpdateBuilding(piece);
  MarkBlockedPieces();
  ApplyBuyButtonRule();
}
