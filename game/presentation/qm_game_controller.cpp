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
#include "game/presentation/commands/qm_district_choice_command.h"
#include "game/presentation/commands/qm_district_transaction_command.h"
#include "game/presentation/commands/qm_landing_command.h"
#include "game/presentation/commands/qm_money_transaction_command.h"
#include "game/presentation/commands/qm_move_command.h"
#include "game/presentation/commands/qm_record_commands.h"
#include "game/presentation/commands/qm_rent_choice_command.h"
#include "game/presentation/commands/qm_turn_commands.h"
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
