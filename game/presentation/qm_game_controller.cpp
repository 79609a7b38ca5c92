#include "game/presentation/qm_game_controller.h"

#include "game/presentation/base/sound_bank.h"
#include "game/presentation/commands/qm_district_choice_command.h"
#include "game/presentation/commands/qm_district_transaction_command.h"
#include "game/presentation/commands/qm_landing_command.h"
#include "game/presentation/commands/qm_money_transaction_command.h"
#include "game/presentation/commands/qm_move_command.h"
#include "game/presentation/commands/qm_rent_choice_command.h"
#include "game/presentation/commands/qm_turn_commands.h"
#include "game/presentation/save_files.h"
#include "game/rules/money_transaction_command.h"

QMGameController::QMGameController() = default;

// The commands and states go before the policy they may still name.
QMGameController::~QMGameController() { Quit(); }

std::string QMGameController::GetCheckpointSavePath() const { return UserFilePath(kQuickSaveFile); }

DrawChanceCommand* QMGameController::PostDrawChanceCommand() {
  PlaySound(kDrawChanceSound);
  return PolicyDrivenController::PostDrawChanceCommand();
}

AuctionCommand* QMGameController::PostAuctionCommand(int mode, bool open, District* district,
                                                     int starting_value) {
  PlaySound(kAuctionSound);
  return PolicyDrivenController::PostAuctionCommand(mode, open, district, starting_value);
}

MoneyTransactionCommand* QMGameController::PostMoneyTransactionCommand(int kind, int payer,
                                                                       int payee, int amount) {
  PlaySound(payee == kBank ? kPaymentToBankSound : kPaymentToPlayerSound);
  auto* command = new QMMoneyTransactionCommand(this);
  command->Init(kind, payer, payee, amount);
  return Post(command);
}

SwitchNextPlayerCommand* QMGameController::PostSwitchNextPlayerCommand() {
  return Post(new QMSwitchNextPlayerCommand(this));
}

NewTurnCommand* QMGameController::PostNewTurnCommand() { return Post(new QMNewTurnCommand(this)); }

SetCurrentPlayerCommand* QMGameController::PostSetCurrentPlayerCommand(int reason, int player) {
  auto* command = new QMSetCurrentPlayerCommand(this);
  command->Init(reason, player);
  return Post(command);
}

MoveCommand* QMGameController::PostMoveCommand(int kind, int destination, int final_position, int flags) {
  auto* command = new QMMoveCommand(this);
  command->Init(kind, destination, final_position, flags);
  return Post(command);
}

LandingCommand* QMGameController::PostLandingCommand(int space_type) {
  return Post(new QMLandingCommand(this, space_type));
}

DistrictTransactionCommand* QMGameController::PostDistrictTransactionCommand(int kind, int giver, int taker,
                                                                             int district_id) {
  auto* command = new QMDistrictTransactionCommand(this);
  command->Init(kind, giver, taker, district_id);
  return Post(command);
}

RentChoiceCommand* QMGameController::PostRentChoiceCommand(int offered) {
  return Post(new QMRentChoiceCommand(this, offered));
}

DistrictChoiceCommand* QMGameController::PostDistrictChoiceCommand(uint32_t candidate_mask, int kind) {
  return Post(new QMDistrictChoiceCommand(this, candidate_mask, kind));
}
