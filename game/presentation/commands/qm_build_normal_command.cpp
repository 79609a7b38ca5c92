/*
 * Runs the dialog for residential and industrial pieces, including merging a built piece into a
 * bigger one. BeginHuman sets the prices and starts listening, and RefreshView keeps units, cost
 * and buttons in step with the cart. A merge touches the dialog, the real estate map and the cart
 * together, so OnMerge and UndoMergeOf must stay mirror images of each other.
 */
#include "game/presentation/commands/qm_build_normal_command.h"

#include <algorithm>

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
#include "gen_src/PlayerData.pb.h"

namespace {

// The panel's rows: the residential and industrial types 0..5.
constexpr int kNormalBuildRows = 6;
constexpr TPoint kNormalCardPosition{12, 12};

}  // namespace

QMBuildNormalCommand::QMBuildNormalCommand(QMGameController* controller, int kind, uint32_t offered_types)
    : QMBuildPanelCommand(controller, kind, offered_types, kPanelOpen) {}

BuildNormalViewInterface* QMBuildNormalCommand::NormalPanel() const { return Frame().Views().build_normal; }

BuildViewInterface* QMBuildNormalCommand::GetPanel() const { return NormalPanel(); }

bool QMBuildNormalCommand::IsMergeable(const Building* piece) const {
  const std::vector<Building*>& mergeable = GetMergeablePieces();
  return piece != nullptr && std::find(mergeable.begin(), mergeable.end(), piece) != mergeable.end();
}

// [Phases]

bool QMBuildNormalCommand::BeginHuman() {
  const bool human = IsHumanTurn();
  if (human) Frame().OfferHint(HintSlot::kBuildInterface);
  // Below this line panel and district are used without a check, so ZoomIn must return true only
  // when both exist.
  if (!ZoomIn(kNormalCardPosition)) return true;
  BuildNormalViewInterface* panel = NormalPanel();
  const District* district = GetDistrict();
  for (int row = 0; row < kNormalBuildRows; ++row) panel->SetLevelCost(row, district->GetBuildCost(row));
  if (const Player* player = GetCurrentPlayer()) panel->SetCurrentMoney(player->GetMoney());
  ListenToDialog(true);
  if (human && !GetMergeablePieces().empty()) Frame().OfferHint(HintSlot::kBuildMerge);
  return true;
}

void QMBuildNormalCommand::OpenPanel(BuildViewInterface* panel) {
  if (IsHumanTurn()) {
    Frame().OfferHint(HintSlot::kBuildMerge2);
    Frame().OfferHint(HintSlot::kBuildMerge3);
  }
  // The base class opens the panel first; the units total is then filled in on the opened panel.
  QMBuildPanelCommand::OpenPanel(panel);
  if (const Player* player = GetCurrentPlayer()) NormalPanel()->SetUnitsTotal(player->GetData()->total_trade_unit_value());
}

void QMBuildNormalCommand::RefreshView() {
  BuildNormalViewInterface* panel = NormalPanel();
  if (!IsInteractive() || panel == nullptr) return;
  panel->SetUnitsLeft(GetRemainingTradeUnits());
  panel->SetTotalCost(GetCartTotal());
  for (int row = 0; row < kNormalBuildRows; ++row) {
    // The row number is also the building type, so row 3 is tested as bit 8 and counted as type 3.
    panel->ShowLevelButton(row, IsAllowed(1u << row));
    panel->SetLevelAmount(row, GetRemaining(row));
  }
  ApplyBuyButtonRule();
  panel->ShowCancelButton(true);
  panel->RefreshMergeButtons();
}

void QMBuildNormalCommand::EnableTypeButtons(bool enabled) {
  if (BuildNormalViewInterface* panel = NormalPanel()) panel->EnableButtons(enabled);
}

// The card pays: the pieces' own lines say so (whatever the cart priced).
void QMBuildNormalCommand::AfterCommit() {
  GameWindow* window = Frame().GetWindow();
  // Only the free-build card is noted. The piece ids are read from the cart, so this has to run
  // before the cart is emptied.
  if (GetKind() != kBuildFree || window == nullptr) return;
  std::vector<int> pieces;
  for (const TransactionCartItem& item : GetModel()->GetTransactionCart().GetItems()) pieces.push_back(item.piece);
  window->NoteFreePieces(std::move(pieces));
}

// [Reports]

void QMBuildNormalCommand::OnBuildingTypeChosen(int building_type) {
  if (IsListening()) ChoosePiece(building_type);
}

// The argument asks for the spending confirmation, which a free build does without.
void QMBuildNormalCommand::OnBuy() { Buy(GetKind() != kBuildFree); }

void QMBuildNormalCommand::OnMerge(BuildingViewInterface* built) {
  Building* piece = PieceOf(built);
  BuildNormalViewInterface* panel = NormalPanel();
  BoardViewInterface* board = Frame().GetBoard();
  if (!IsListening() || !IsMergeable(piece) || panel == nullptr || board == nullptr) return;
  // GetTourType gives the type the piece grows into. When no piece of that type is free, the merge
  // is given up before anything has changed.
  Building* bigger = GetModel()->GetFreeBuilding(piece->GetTourType());
  BuildingViewInterface* bigger_view = bigger != nullptr ? board->GetBuildingView(bigger->GetId()) : nullptr;
  if (bigger_view == nullptr) {
    Log(kLogTrace, "No free piece of type %d to merge into", piece->GetTourType());
    return;
  }
  panel->MergeInto(bigger_view, built);
  // The smaller piece leaves the map before the blocked pieces are marked anew, so the marking
  // works on the changed map. The cart then records the pair, which UndoMergeOf needs to find its
  // way back.
  GetModel()->GetRealEstateMap().RemoveBuilding(piece);
  MarkBlockedPieces();
  AddMerge(piece->GetId(), bigger->GetId());
}

bool QMBuildNormalCommand::OnMergeCandidate(BuildingViewInterface* built) {
  return IsInteractive() && IsMergeable(PieceOf(built));
}

// Finds the merge by either of its pieces: if piece 40 replaced piece 12, both 40 and 12 lead to
// the same cart item. Returns false when the piece belongs to no merge, and nothing is changed
// then.
bool QMBuildNormalCommand::UndoMergeOf(const Building* piece) {
  GameModel* model = GetModel();
  BoardViewInterface* board = Frame().GetBoard();
  for (const TransactionCartItem& item : model->GetTransactionCart().GetItems()) {
    if (item.kind != kCartMerge || (item.piece != piece->GetId() && item.replaced_piece != piece->GetId())) continue;
    // Both pieces are looked up while the cart item still exists. Removing it also ends the walk
    // over the items, so every path after the removal returns.
    Building* merged = model->GetBuilding(item.piece);
    Building* replaced = model->GetBuilding(item.replaced_piece);
    RemoveFromCart(item.piece);  // item is gone from here on
    // Still true, because the merge has already left the cart and the caller must not treat the
    // piece as an ordinary one.
    if (merged == nullptr || replaced == nullptr) return true;
    if (BuildNormalViewInterface* panel = NormalPanel(); panel != nullptr && board != nullptr) {
      panel->UndoMerge(board->GetBuildingView(merged->GetId()), board->GetBuildingView(replaced->GetId()));
    }
    RealEstateMap& map = model->GetRealEstateMap();
    // The bigger piece is taken off the map before the old one is entered again, since both stand
    // for the same place.
    map.RemoveBuilding(merged);
    map.UpdateBuilding(replaced);
    replaced->SetBuilt(true);
    return true;
  }
  return false;
}

void QMBuildNormalCommand::OnDestroy(BuildingViewInterface* view) {
  Building* piece = PieceOf(view);
  // The null check has to come first, as UndoMergeOf reads the piece's id unchecked.
  if (!IsListening() || piece == nullptr) return;
  // A merged piece gives its place back to the piece it replaced; the
  // replaced piece itself (taken off by the cancel) comes back built.
  if (UndoMergeOf(piece)) {
    // An undone merge ends here with fresh marks and buy button; passing it on would have the base
    // class handle the same piece a second time.
    MarkBlockedPieces();
    ApplyBuyButtonRule();
    return;
  }
  QMBuildPanelCommand::OnDestroy(view);
}
