/*
 * Puts a railroad on a district as one step: the district's flag, the pool piece and the current
 * player's allowance change together in Apply. Init stores the target and the free flag that Apply
 * reads, so it has to come first.
 */
#include "game/rules/add_railroad_command.h"

#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

AddRailroadCommand::AddRailroadCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
AddRailroadCommand::~AddRailroadCommand() = default;

void AddRailroadCommand::Init(int district_id, bool free) {
  district_id_ = district_id;
  free_ = free;
}

std::string AddRailroadCommand::ToString() const {
  return "ADD_RAILROAD_COMMAND: " + std::to_string(district_id_);
}

void AddRailroadCommand::Apply() {
  GameModel* model = GetModel();
  District* district = model ? model->GetDistrictById(district_id_) : nullptr;
  if (district == nullptr) {
    Log(kLogError, "AddRailroadCommand: no district %d", district_id_);
    return;
  }
  district->GetData()->set_railroad(true);
  // The flag is already set here, so with no free piece the district still counts as having a
  // railroad.
  if (Building* piece = model->GetFreeBuilding(kRailRoad)) {
    piece->SetBuilt(true);
  } else {
    Log(kLogWarning, "AddRailroadCommand: no railroad piece left for district %d", district_id_);
  }
  // The allowance is taken from the current player, whoever owns the district.
  if (!free_) {
    if (Player* player = model->GetCurrentPlayer()) {
      player->GetData()->set_trade_unit_value(0);
      player->GetData()->set_trade_united(true);
    }
  }
}
