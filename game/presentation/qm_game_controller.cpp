#include "game/presentation/qm_game_controller.h"

#include "game/presentation/base/sound_bank.h"
#include "game/presentation/commands/qm_add_building_command.h"
#include "game/presentation/commands/qm_add_railroad_command.h"
#include "game/presentation/commands/qm_auction_command.h"
#include "game/presentation/commands/qm_build_hazard_command.h"
#include "game/presentation/commands/qm_build_normal_command.h"
#include "game/presentation/commands/qm_build_special_command.h"
#include "game/presentation/commands/qm_buy_choice_command.h"
#include "game/presentation/commands/qm_card_transaction_command.h"
#include "game/presentation/commands/qm_deal_command.h"
#include "game/presentation/commands/qm_default_choice_command.h"
#include "game/presentation/commands/qm_determine_first_player_command.h"
#include "game/presentation/commands/qm_dice_roll_command.h"
#include "game/presentation/commands/qm_record_commands.h"
#include "game/presentation/save_files.h"
#include "game/rules/money_transaction_command.h"

QMGameController::QMGameController() = default;

// The commands and states go before the policy they may still name.
QMGameController::~QMGameController() { Quit(); }

std::string QMGameController::GetCheckpointSavePath() const { return UserFilePath(kQuickSaveFile); }

// One line per presenter.

DiceRollCommand* QMGameController::PostDiceRollCommand(int die1, int die2) {
  LogComputerTurnBanner();
  return Post(new QMDiceRollCommand(this, die1, die2));
}

DefaultChoiceCommand* QMGameController::PostDefaultChoiceCommand(uint32_t allowed_actions) {
  return Post(new QMDefaultChoiceCommand(this, allowed_actions));
}

BuyChoiceCommand* QMGameController::PostBuyChoiceCommand() { return Post(new QMBuyChoiceCommand(this)); }

DeterminateFirstPlayerCommand* QMGameController::PostDetermineFirstPlayerCommand() {
  return Post(new QMDetermineFirstPlayerCommand(this));
}

CardTransactionCommand* QMGameController::PostCardTransactionCommand(int kind, int giver, int taker, int card_id) {
  return Post(new QMCardTransactionCommand(this, kind, giver, taker, card_id));
}

CheckpointCommand* QMGameController::PostCheckpointCommand(int checkpoint) {
  return Post(new QMCheckpointCommand(this, checkpoint));
}

ChooseActionCommand* QMGameController::PostChooseActionCommand(const std::map<std::string, std::string>& actions) {
  return Post(new QMChooseActionCommand(this, actions));
}

CollectWageCommand* QMGameController::PostCollectWageCommand() { return Post(new QMCollectWageCommand(this)); }

DesactivatePlayersCommand* QMGameController::PostDesactivatePlayersCommand(uint32_t player_mask) {
  return Post(new QMDesactivatePlayersCommand(this, player_mask));
}

DrawChanceCommand* QMGameController::PostDrawChanceCommand() {
  PlaySound(kDrawChanceSound);
  return PolicyDrivenController::PostDrawChanceCommand();
}

AuctionCommand* QMGameController::PostAuctionCommand(int mode, bool open, District* district,
                                                     int starting_value) {
  PlaySound(kAuctionSound);
  auto* command = new QMAuctionCommand(this);
  command->Init(mode, open, district, starting_value);
  return Post(command);
}

DealCommand* QMGameController::PostDealCommand(bool emergency) {
  auto* command = new QMDealCommand(this);
  command->SetEmergency(emergency);
  return Post(command);
}

MoneyTransactionCommand* QMGameController::PostMoneyTransactionCommand(int kind, int payer,
                                                                       int payee, int amount) {
  PlaySound(payee == kBank ? kPaymentToBankSound : kPaymentToPlayerSound);
  return PolicyDrivenController::PostMoneyTransactionCommand(kind, payer, payee, amount);
}

BuildingChoiceCommand* QMGameController::PostBuildingChoiceCommand(uint32_t offered_types, int kind) {
  switch (kind) {
    case kBuildNormal:
    case kBuildFree:
      return Post(new QMBuildNormalCommand(this, kind, offered_types));
    case kBuildSpecial:
      return Post(new QMBuildSpecialCommand(this, offered_types));
    case kBuildHazardCard:
      return Post(new QMBuildHazardCommand(this, offered_types));
    default:
      return PolicyDrivenController::PostBuildingChoiceCommand(offered_types, kind);
  }
}

AddBuildingCommand* QMGameController::PostAddBuildingCommand(int piece, District* district) {
  return Post(new QMAddBuildingCommand(this, piece, district));
}

AddRailroadCommand* QMGameController::PostAddRailroadCommand(int district_id, bool free) {
  return Post(new QMAddRailroadCommand(this, district_id, free));
}
