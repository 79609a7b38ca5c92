/*
 * Works out which piece types may still be picked, from the kind of choice, the selected district,
 * the player's allowance and the picks already in the transaction cart. Types are bits, 1u <<
 * type, in two masks: the offered types come from outside, the allowed types are recomputed by
 * Refresh. The cart is the shared state: adding, merging and removing change it, then Refresh
 * derives the mask again and calls RefreshView. Nothing here attaches a piece to the district.
 */
#include "game/rules/building_choice_command.h"

#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/selected_district.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Residential and industrial types: the ones with units.
inline constexpr int kLastUnitType = 5;

}  // namespace

BuildingChoiceCommand::BuildingChoiceCommand(KestraneController* controller, int kind,
                                             uint32_t offered_types)
    : GameCommand(controller, false),
      allowed_types_(offered_types),
      offered_types_(offered_types),
      kind_(kind) {}

BuildingChoiceCommand::~BuildingChoiceCommand() = default;

std::string BuildingChoiceCommand::ToString() const { return "BUILDING_CHOICE_COMMAND"; }

District* BuildingChoiceCommand::GetDistrict() const { return GetSelectedDistrict(GetModel()); }

// The result is -1 without a model or piece; the cart operations reject it, and GetUnits counts it
// as 0.
int BuildingChoiceCommand::PieceType(int piece) const {
  const GameModel* model = GetModel();
  const Building* building = model ? model->GetBuilding(piece) : nullptr;
  return building ? building->GetType() : -1;
}

// The allowance must be set before Refresh, because the free choice reads it through
// GetRemainingTradeUnits.
void BuildingChoiceCommand::Apply() {
  if (kind_ == kBuildFree) {
    // One free residential unit.
    if (Player* player = GetCurrentPlayer()) {
      PlayerData* data = player->GetData();
      data->set_trade_unit_value(1);
      data->set_trade_united(true);
      data->set_total_trade_unit_value(1);
    }
  }
  Refresh();
}

// Emptying the cart does not refresh, so the allowed types stay as the last Refresh left them. For
// a free build trade_united is switched off but the value of 1 stays; GetRemainingTradeUnits reads
// just the value, so the unit can still be picked.
void BuildingChoiceCommand::BeginChoice() {
  if (GameModel* model = GetModel()) model->GetTransactionCart().Clear();
  open_ = true;
  if (kind_ == kBuildFree) {
    if (Player* player = GetCurrentPlayer()) player->GetData()->set_trade_united(false);
  }
}

void BuildingChoiceCommand::EndChoice() {
  open_ = false;
  if (kind_ == kBuildFree) {
    if (Player* player = GetCurrentPlayer()) player->GetData()->set_trade_united(false);
  }
}

void BuildingChoiceCommand::AddToCart(int piece, int item_kind, bool refresh) {
  GameModel* model = GetModel();
  const District* district = GetDistrict();
  const int type = PieceType(piece);
  if (model == nullptr || district == nullptr || type < 0) {
    Log(kLogError, "BuildingChoiceCommand: cannot add piece %d to the cart", piece);
    return;
  }
  model->GetTransactionCart().AddItem(piece, district->GetBuildCost(type), item_kind);
  // With refresh false the allowed types are stale until the caller runs Refresh, which lets it
  // add several pieces first.
  if (refresh) Refresh();
}

void BuildingChoiceCommand::AddMerge(int replaced_piece, int new_piece) {
  GameModel* model = GetModel();
  const District* district = GetDistrict();
  const int replaced_type = PieceType(replaced_piece);
  const int new_type = PieceType(new_piece);
  if (model == nullptr || district == nullptr || replaced_type < 0 || new_type < 0) {
    Log(kLogError, "BuildingChoiceCommand: cannot merge piece %d into %d", replaced_piece,
        new_piece);
    return;
  }
  // The player pays for the added units alone: a single grown into a three-unit piece costs (3 -
  // 1) = 2 times the unit cost.
  const int amount = (Building::GetUnits(new_type) - Building::GetUnits(replaced_type)) *
                     district->GetUnitCost(new_type);
  model->GetTransactionCart().AddMergeItem(amount, replaced_piece, new_piece);
  Refresh();
}

void BuildingChoiceCommand::RemoveFromCart(int piece) {
  if (GameModel* model = GetModel()) model->GetTransactionCart().RemoveItem(piece);
  Refresh();
}

int BuildingChoiceCommand::GetRemaining(int type) const {
  const GameModel* model = GetModel();
  if (model == nullptr) return 0;
  // Picks are subtracted by type: with 5 available and 2 of them in the cart, 3 remain. For a
  // merge, item.piece is the new, bigger piece.
  int remaining = model->CountAvailableBuildings(type);
  for (const TransactionCartItem& item : model->GetTransactionCart().GetItems()) {
    if (PieceType(item.piece) == type) --remaining;
  }
  return remaining;
}

int BuildingChoiceCommand::GetCartTotal() const {
  const GameModel* model = GetModel();
  return model ? model->GetTransactionCart().GetTotal() : 0;
}

// An allowance of 3 with a single to build and a double merged into a three-unit piece leaves 3 -
// 1 - 3 + 2 = 1. Other item kinds do not change the allowance.
int BuildingChoiceCommand::GetRemainingTradeUnits() const {
  const GameModel* model = GetModel();
  const Player* player = GetCurrentPlayer();
  if (model == nullptr || player == nullptr) return 0;
  int remaining = player->GetData()->trade_unit_value();
  for (const TransactionCartItem& item : model->GetTransactionCart().GetItems()) {
    if (item.kind == kCartBuild) {
      remaining -= Building::GetUnits(PieceType(item.piece));
    } else if (item.kind == kCartMerge) {
      remaining -= Building::GetUnits(PieceType(item.piece));
      remaining += Building::GetUnits(PieceType(item.replaced_piece));
    }
  }
  return remaining;
}

int BuildingChoiceCommand::GetUnitsInCart() const {
  const GameModel* model = GetModel();
  if (model == nullptr) return 0;
  int units = 0;
  for (const TransactionCartItem& item : model->GetTransactionCart().GetItems()) {
    units += Building::GetUnits(PieceType(item.piece));
    // The replaced piece is already part of the district, so a merge adds just the difference: 3 -
    // 1 = 2 for a single.
    if (item.kind == kCartMerge) units -= Building::GetUnits(PieceType(item.replaced_piece));
  }
  return units;
}

// The mask is cleared first, so a missing model or district leaves nothing allowed. RefreshView
// runs at the end in those cases too, and the view then shows the empty choice.
void BuildingChoiceCommand::Refresh() {
  allowed_types_ = 0;
  const GameModel* model = GetModel();
  switch (kind_) {
    case kBuildNormal:
      ComputeNormalChoices();
      break;
    case kBuildSpecial:
      // One piece of each special type at most.
      for (int type = 0; type < kBuildingTypeCount && model; ++type) {
        const uint32_t bit = 1u << type;
        if (!IsOffered(bit)) continue;
        bool in_cart = false;
        for (const TransactionCartItem& item : model->GetTransactionCart().GetItems()) {
          if (PieceType(item.piece) == type) in_cart = true;
        }
        if (!in_cart) allowed_types_ |= bit;
      }
      break;
    case kBuildPlanningPermission:
    case kBuildHazardCard:
    case kBuildEarthquake:
      // One piece per choice.
      if (model && model->GetTransactionCart().Empty()) {
        for (int type = 0; type < kBuildingTypeCount; ++type) {
          const uint32_t bit = 1u << type;
          if (IsOffered(bit) && GetRemaining(type) > 0) allowed_types_ |= bit;
        }
      }
      break;
    case kBuildFree: {
      const District* district = GetDistrict();
      if (district == nullptr) break;
      // Both limits must leave room. The single picked into the cart uses up the allowance of 1,
      // so the free choice then closes by itself.
      const int blocks_left = kMaxRentLevel - district->GetRentLevel(false) - GetUnitsInCart();
      if (blocks_left > 0 && GetRemainingTradeUnits() > 0 &&
          GetRemaining(kResidential) > 0) {
        allowed_types_ |= 1u << kResidential;
      }
      break;
    }
    default:
      break;
  }
  RefreshView();
}

// Fills allowed_types_ and mergeable_ for a normal build; it expects Refresh to have cleared the
// mask. The merge list is emptied before the early return, so no pieces of an earlier district
// linger in it.
void BuildingChoiceCommand::ComputeNormalChoices() {
  mergeable_.clear();
  const GameModel* model = GetModel();
  const District* district = GetDistrict();
  const Player* player = GetCurrentPlayer();
  if (model == nullptr || district == nullptr || player == nullptr) return;

  const int rent_level = district->GetRentLevel(false);
  const int blocks_left = kMaxRentLevel - rent_level - GetUnitsInCart();
  const int remaining = GetRemainingTradeUnits();

  if (model->GetTransactionCart().Size() < player->GetData()->trade_unit_value()) {
    for (int type = 0; type <= kLastUnitType; ++type) {
      const int units = Building::GetUnits(type);
      // With 3 units left in the allowance but room for 2 blocks, singles and doubles pass and
      // three-unit pieces do not.
      if (GetRemaining(type) > 0 && remaining >= units && blocks_left >= units) {
        allowed_types_ |= 1u << type;
      }
    }
  }

  // Singles and doubles may grow into the three-unit piece of their family.
  for (Building* piece : district->GetBuildings()) {
    const int type = piece->GetType();
    // Three-unit pieces cannot grow, and the other types have no units; GetTourType would still
    // return a type for them, so they are skipped first.
    if (type != 0 && type != 1 && type != 3 && type != 4) continue;
    const int bigger = piece->GetTourType();
    // A single needs 2 more units and a double 1, both from the allowance and as room in the
    // district.
    const int extra = Building::GetUnits(bigger) - Building::GetUnits(type);
    if (remaining >= extra && blocks_left >= extra && model->GetFreeBuilding(bigger) != nullptr) {
      mergeable_.push_back(piece);
    }
  }

  Log(kLogTrace, "Mergeable buildings : %d", static_cast<int>(mergeable_.size()));
  // This figure leaves out the units in the cart, so it can be higher than blocks_left above.
  Log(kLogTrace, "Block remaining : %d", kMaxRentLevel - rent_level);
  for (size_t i = 0; i < mergeable_.size(); ++i) {
    Log(kLogTrace, "%d: id = %d, type = %d", static_cast<int>(i + 1), mergeable_[i]->GetId(),
        mergeable_[i]->GetType());
  }
}
