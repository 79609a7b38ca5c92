/*
 * Attaches, exchanges or detaches building pieces and keeps the player's records in step. Each
 * Apply looks up the selected district and its pieces by pool index, and logs an error and changes
 * nothing when one is missing. After the district has changed, the units gained or lost are booked
 * against the build allowance through AdjustAllowance; adding and swapping also count the build in
 * the player's stats.
 */
#include "game/rules/building_piece_commands.h"

#include "game/rules/building.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/player_stats.h"
#include "game/rules/selected_district.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Changes the player's build allowance while it is in force.
void AdjustAllowance(Player* player, int delta) {
  // Callers may pass the owner of an unowned district, so null is accepted. With trade_united off
  // the value stays untouched.
  if (player == nullptr) return;
  PlayerData* data = player->GetData();
  if (data->trade_united()) data->set_trade_unit_value(data->trade_unit_value() + delta);
}

}  // namespace

// --- AddBuildingCommand ------------------------------------------------------------

AddBuildingCommand::AddBuildingCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
AddBuildingCommand::~AddBuildingCommand() = default;

void AddBuildingCommand::Init(int piece, District* district) {
  piece_ = piece;
  district_ = district;
}

std::string AddBuildingCommand::ToString() const {
  return "ADD_BUILDING_COMMAND:" + std::to_string(piece_);
}

// The district passed to Init plays no part here. On an unowned district the piece is still
// attached, but allowance, flags and stats are skipped.
void AddBuildingCommand::Apply() {
  GameModel* model = GetModel();
  District* district = GetSelectedDistrict(model);
  Building* piece = model ? model->GetBuilding(piece_) : nullptr;
  if (district == nullptr || piece == nullptr) {
    Log(kLogError, "AddBuildingCommand: piece %d without a selected district", piece_);
    return;
  }
  district->AddBuilding(piece);
  Player* owner = district->GetOwner();
  if (owner == nullptr) return;
  const int type = piece->GetType();
  // Types without units, such as hazards, give 0 and leave the allowance as it is.
  AdjustAllowance(owner, -Building::GetUnits(type));
  const Player* current = model->GetCurrentPlayer();
  // A computer-controlled owner remembers who put a hazard on the district. The has_ai test comes
  // before mutable_ai, which would otherwise create the message for a player without one.
  if (owner != current && owner->GetData()->has_ai() && Building::IsHazardType(type) &&
      current != nullptr) {
    owner->GetData()->mutable_ai()->mutable_static_memory()->set_last_player_who_attacked_me(
        current->GetIndex());
  }
  if (type == kKestraneTower) owner->GetData()->set_kestrane_tower(true);
  owner->GetStats()->AddBuildCount(type);
}

// --- SwapBuildingCommand -------------------------------------------------------------

SwapBuildingCommand::SwapBuildingCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
SwapBuildingCommand::~SwapBuildingCommand() = default;

void SwapBuildingCommand::Init(int replaced_piece, int new_piece, District* district) {
  replaced_piece_ = replaced_piece;
  new_piece_ = new_piece;
  district_ = district;
}

std::string SwapBuildingCommand::ToString() const {
  return "SWAP_BUILDING_COMMAND:" + std::to_string(replaced_piece_) + "|" +
         std::to_string(new_piece_);
}

// Unlike adding and removing, this charges the current player rather than the district's owner.
void SwapBuildingCommand::Apply() {
  GameModel* model = GetModel();
  District* district = GetSelectedDistrict(model);
  Building* replaced = model ? model->GetBuilding(replaced_piece_) : nullptr;
  Building* fresh = model ? model->GetBuilding(new_piece_) : nullptr;
  if (district == nullptr || replaced == nullptr || fresh == nullptr) {
    Log(kLogError, "SwapBuildingCommand: pieces %d, %d without a selected district",
        replaced_piece_, new_piece_);
    return;
  }
  // Results are stored before the exchange, so they are available even when there is no current
  // player. A single replaced by a three-unit piece gives 3 - 1 = 2, and the allowance falls by 2.
  unit_change_ = Building::GetUnits(fresh->GetType()) - Building::GetUnits(replaced->GetType());
  worked_district_ = district;
  // The old piece leaves both district and map before the new one enters, so neither holds the two
  // at once.
  district->RemoveBuilding(replaced);
  model->GetRealEstateMap().RemoveBuilding(replaced);
  district->AddBuilding(fresh);
  model->GetRealEstateMap().AddBuilding(fresh);
  Player* player = model->GetCurrentPlayer();
  if (player == nullptr) return;
  player->GetStats()->AddBuildCount(fresh->GetType());
  AdjustAllowance(player, -unit_change_);
}

// --- RemoveBuildingCommand -------------------------------------------------------------

RemoveBuildingCommand::RemoveBuildingCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
RemoveBuildingCommand::~RemoveBuildingCommand() = default;

std::string RemoveBuildingCommand::ToString() const {
  return "REMOVE_BUILDING_COMMAND:" + std::to_string(piece_);
}

void RemoveBuildingCommand::Apply() {
  GameModel* model = GetModel();
  District* district = GetSelectedDistrict(model);
  Building* piece = model ? model->GetBuilding(piece_) : nullptr;
  if (district == nullptr || piece == nullptr) {
    Log(kLogError, "RemoveBuildingCommand: piece %d without a selected district", piece_);
    return;
  }
  district->RemoveBuilding(piece);
  model->GetRealEstateMap().RemoveBuilding(piece);
  // Gives the units back: taking off a double raises the owner's allowance by 2 while it is in
  // force.
  AdjustAllowance(district->GetOwner(), Building::GetUnits(piece->GetType()));
}
