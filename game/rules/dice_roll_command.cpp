/*
 * Carries one throw of two dice and, when applied, stores it on the current player, updates the
 * double flag and count, and resets the trade unit fields.
 */
#include "game/rules/dice_roll_command.h"

#include "game/rules/debug_log.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

DiceRollCommand::DiceRollCommand(KestraneController* controller)
    : GameCommand(controller, true) {}

DiceRollCommand::~DiceRollCommand() = default;

void DiceRollCommand::SetDice(int die1, int die2) {
  die1_ = die1;
  die2_ = die2;
}

std::string DiceRollCommand::ToString() const {
  return "DICE_ROLL_COMMAND:" + std::to_string(die1_) + "|" + std::to_string(die2_);
}

void DiceRollCommand::Apply() {
  Player* player = GetCurrentPlayer();
  if (player == nullptr) {
    Log(kLogError, "%s", "DiceRollCommand: no current player");
    return;
  }
  PlayerData* data = player->GetData();
  player->SetDice(die1_, die2_);
  if (die1_ == die2_) {
    // A 4 and 4 after one earlier double raises the count from 1 to 2. An unequal throw clears the
    // flag below but leaves the count as it was.
    data->set_double_dice_count(data->double_dice_count() + 1);
    data->set_thrown_double(true);
  } else {
    data->set_thrown_double(false);
  }
  data->set_trade_unit_value(0);
  data->set_total_trade_unit_value(0);
  data->set_trade_united(false);
}
