/*
 * Writes the outcome of the building die into the current player's data when the command is
 * applied.
 */
#include "game/rules/trade_unit_command.h"

#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

TradeUnitCommand::TradeUnitCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
TradeUnitCommand::~TradeUnitCommand() = default;

void TradeUnitCommand::Init(bool record_only, int trade_units) {
  record_only_ = record_only;
  trade_units_ = trade_units;
}

std::string TradeUnitCommand::ToString() const {
  return "TRADING_UNIT_COMMAND: " + std::to_string(trade_units_);
}

void TradeUnitCommand::Apply() {
  Player* player = GetCurrentPlayer();
  if (player == nullptr) return;
  PlayerData* data = player->GetData();
  // Both forms overwrite the total; a record-only command with 3 leaves trade_unit_value and
  // trade_united as they were.
  if (!record_only_) {
    data->set_trade_unit_value(trade_units_);
    data->set_trade_united(true);
  }
  data->set_total_trade_unit_value(trade_units_);
}
