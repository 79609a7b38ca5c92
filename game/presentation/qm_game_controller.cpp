/*
 * Builds the on-screen counterpart of the commands the rules ask for. A factory makes a QM command
 * bound to this controller, gives it its arguments through the constructor or a setter, hands it
 * to Post and returns it under the rules' own command type, so callers need not know the
 * presenting class. A few factories first log a banner or play a sound. Building choices of a kind
 * without a presenter here go to PolicyDrivenController instead. As commands step, two hooks pass
 * them to the step watcher, if one is set.
 */
#include "game/presentation/qm_game_controller.h"

#include "game/base/sound_bank.h"
#include "game/presentation/commands/qm_add_building_command.h"
#include "game/presentation/commands/qm_add_railroad_command.h"
#include "game/presentation/commands/qm_auction_command.h"
#include "game/presentation/commands/qm_bookkeeping_commands.h"
#include "game/presentation/commands/qm_build_hazard_command.h"
#include "game/presentation/commands/qm_build_normal_command.h"
#include "game/presentation/commands/qm_build_special_command.h"
#include "game/presentation/commands/qm_buy_choice_command.h"
#include "game/presentation/commands/qm_card_transaction_command.h"
#include "game/presentation/commands/qm_checkpoint_command.h"
#include "game/presentation/commands/qm_choose_action_command.h"
#include "game/presentation/commands/qm_collect_wage_command.h"
#include "game/presentation/commands/qm_deal_command.h"
#include "game/presentation/commands/qm_default_choice_command.h"
#include "game/presentation/commands/qm_desactivate_players_command.h"
#include "game/presentation/commands/qm_determine_first_player_command.h"
#include "game/presentation/commands/qm_dice_roll_command.h"
#include "game/presentation/commands/qm_district_choice_command.h"
#include "game/presentation/commands/qm_district_transaction_command.h"
#include "game/presentation/commands/qm_draw_chance_command.h"
#include "game/presentation/commands/qm_jail_commands.h"
#include "game/presentation/commands/qm_landing_command.h"
#include "game/presentation/commands/qm_money_transaction_command.h"
#include "game/presentation/commands/qm_move_command.h"
#include "game/presentation/commands/qm_planning_commands.h"
#include "game/presentation/commands/qm_rent_choice_command.h"
#include "game/presentation/commands/qm_space_choice_command.h"
#include "game/presentation/commands/qm_tax_and_taxi_commands.h"
#include "game/presentation/commands/qm_turn_commands.h"
#include "game/presentation/save_files.h"
#include "game/rules/money_transaction_command.h"

QMGameController::QMGameController() = default;

// The commands and states go before the policy they may still name.
QMGameController::~QMGameController() { Quit(); }

// Empty while no user folder is set, because UserFilePath then gives an empty string; callers must
// allow for that.
std::string QMGameController::GetCheckpointSavePath() const { return UserFilePath(kQuickSaveFile); }

// The watcher takes a reference, so command must not be null while one is set. step_watcher_ is
// read afresh here and in OnCommandStepped: a watcher set or cleared during a step hears only one
// side of it.
void QMGameController::OnCommandStepping(Command* command) {
  if (step_watcher_ != nullptr) step_watcher_->OnStepping(*command);
}

void QMGameController::OnCommandStepped(Command* command) {
  if (step_watcher_ != nullptr) step_watcher_->OnStepped(*command);
}

// One line per presenter.

DiceRollCommand* QMGameController::PostDiceRollCommand(int die1, int die2) {
  // Runs once for each roll posted, before the command exists, and not at each of its steps.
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

// Four plain ints in a row: the compiler will not catch giver and taker swapped, so keep the
// signature's order through to the constructor.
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
  // Starts during this call, not in a step of the command.
  PlaySound(kDrawChanceSound);
  return Post(new QMDrawChanceCommand(this));
}

AuctionCommand* QMGameController::PostAuctionCommand(int mode, bool open, District* district,
                                                     int starting_value) {
  PlaySound(kAuctionSound);
  auto* command = new QMAuctionCommand(this);
  // The constructor takes only the controller, so the auction's details go in before Post hands
  // the command on; after that, it could be stepped without them.
  command->Init(mode, open, district, starting_value);
  return Post(command);
}

DealCommand* QMGameController::PostDealCommand(bool emergency) {
  auto* command = new QMDealCommand(this);
  // Set ahead of Post, so that the deal carries its emergency flag from its first step.
  command->SetEmergency(emergency);
  return Post(command);
}

MoneyTransactionCommand* QMGameController::PostMoneyTransactionCommand(int kind, int payer,
                                                                       int payee, int amount) {
  // Only the payee decides: a player paying the bank gets kPaymentToBankSound (68), while the bank
  // paying a player, or one player paying another, gets kPaymentToPlayerSound (56).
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
  // The reason comes first and the player second; both are ints, so a swap would compile.
  command->Init(reason, player);
  return Post(command);
}

MoveCommand* QMGameController::PostMoveCommand(int kind, int destination, int final_position, int flags) {
  auto* command = new QMMoveCommand(this);
  // The four values are passed on unchecked: the caller answers for destination, final_position
  // and flags suiting the kind of move.
  command->Init(kind, destination, final_position, flags);
  return Post(command);
}

LandingCommand* QMGameController::PostLandingCommand(int space_type) {
  return Post(new QMLandingCommand(this, space_type));
}

DistrictTransactionCommand* QMGameController::PostDistrictTransactionCommand(int kind, int giver, int taker,
                                                                             int district_id) {
  auto* command = new QMDistrictTransactionCommand(this);
  // Giver before taker, as in the signature; the district travels as an id here, not as a pointer
  // as in PostAuctionCommand.
  command->Init(kind, giver, taker, district_id);
  return Post(command);
}

RentChoiceCommand* QMGameController::PostRentChoiceCommand(int offered) {
  return Post(new QMRentChoiceCommand(this, offered));
}

// The mask goes ahead of the kind, the reverse of QMBuildNormalCommand, which takes the kind
// first. Either order compiles, since the two integer types convert to each other silently.
DistrictChoiceCommand* QMGameController::PostDistrictChoiceCommand(uint32_t candidate_mask, int kind) {
  return Post(new QMDistrictChoiceCommand(this, candidate_mask, kind));
}

// The kind picks the command class, and offered_types goes to it unchanged. A new kind needs its
// own case here to get a presenter.
BuildingChoiceCommand* QMGameController::PostBuildingChoiceCommand(uint32_t offered_types, int kind) {
  switch (kind) {
    case kBuildNormal:
    case kBuildFree:
      // Two kinds share this class, so the kind goes along to tell them apart; in the cases below
      // the class alone stands for it.
      return Post(new QMBuildNormalCommand(this, kind, offered_types));
    case kBuildSpecial:
      return Post(new QMBuildSpecialCommand(this, offered_types));
    case kBuildHazardCard:
      return Post(new QMBuildHazardCommand(this, offered_types));
    case kBuildPlanningPermission:
      return Post(new QMPlanningPermissionCommand(this, offered_types));
    case kBuildEarthquake:
      return Post(new QMEarthquakeCommand(this, offered_types));
    default:
      // Names the base class on purpose: an unqualified call would be virtual, come back to this
      // override and never end.
      return PolicyDrivenController::PostBuildingChoiceCommand(offered_types, kind);
  }
}

AddBuildingCommand* QMGameController::PostAddBuildingCommand(int piece, District* district) {
  return Post(new QMAddBuildingCommand(this, piece, district));
}

AddRailroadCommand* QMGameController::PostAddRailroadCommand(int district_id, bool free) {
  return Post(new QMAddRailroadCommand(this, district_id, free));
}

SpaceChoiceCommand* QMGameController::PostSpaceChoiceCommand(uint32_t candidates_low, uint32_t candidates_high,
                                                             int kind) {
  // Both candidate masks have the same type, so exchanging them would go unnoticed by the
  // compiler; the low one goes first.
  return Post(new QMSpaceChoiceCommand(this, candidates_low, candidates_high, kind));
}

JailChoiceCommand* QMGameController::PostJailChoiceCommand(int offered) {
  return Post(new QMJailChoiceCommand(this, offered));
}

JailCommand* QMGameController::PostJailCommand(int kind) {
  auto* command = new QMJailCommand(this);
  // SetKind stands in for a constructor argument, as in PostTaxiCommand; without it the command
  // would be posted with whatever kind it starts with.
  command->SetKind(kind);
  return Post(command);
}

IndustryTaxCommand* QMGameController::PostIndustryTaxCommand(int offered) {
  return Post(new QMIndustryTaxCommand(this, offered));
}

TaxiCommand* QMGameController::PostTaxiCommand(int kind) {
  auto* command = new QMTaxiCommand(this);
  command->SetKind(kind);
  return Post(command);
}

MortgageCommand* QMGameController::PostMortgageCommand(int district_id, int value) {
  auto* command = new QMMortgageCommand(this);
  // District first, value second: two ints again, with nothing but their order to tell them apart.
  command->Init(district_id, value);
  return Post(command);
}

RemoveBuildingCommand* QMGameController::PostRemoveBuildingCommand(int piece) {
  auto* command = new QMRemoveBuildingCommand(this);
  command->SetPiece(piece);
  return Post(command);
}

SwapBuildingCommand* QMGameController::PostSwapBuildingCommand(int replaced_piece, int new_piece, District* district) {
  auto* command = new QMSwapBuildingCommand(this);
  // The old piece leads: called with 3 and 7, piece 3 is the one replaced and 7 the new one.
  command->Init(replaced_piece, new_piece, district);
  return Post(command);
}

TradeUnitCommand* QMGameController::PostTradeUnitCommand(bool record_only, int trade_units) {
  auto* command = new QMTradeUnitCommand(this);
  // The flag leads and the count follows. Swapped, they would still compile: 3 units would turn
  // into true, and a false flag into 0 units.
  command->Init(record_only, trade_units);
  return Post(command);
}

FeedbackCommand* QMGameController::PostFeedbackCommand(int feedback_id) {
  auto* command = new QMFeedbackCommand(this);
  command->SetFeedbackId(feedback_id);
  return Post(command);
}

EndGameCommand* QMGameController::PostEndGameCommand() { return Post(new QMEndGameCommand(this)); }
