#include "game/presentation/qm_game_controller.h"

#include "game/presentation/base/sound_bank.h"
#include "game/presentation/save_files.h"

QMGameController::QMGameController() = default;

// The commands and states go before the policy they may still name.
QMGameController::~QMGameController() { Quit(); }

std::string QMGameController::GetCheckpointSavePath() const { return UserFilePath(kQuickSaveFile); }

DiceRollCommand* QMGameController::PostDiceRollCommand(int die1, int die2) {
  return Post(make_.DiceRoll(die1, die2));
}

DiceRollCommand* QMGameController::PostPlainDiceRollCommand(int die1, int die2) {
  return Post(make_.PlainDiceRoll(die1, die2));
}

DrawChanceCommand* QMGameController::PostDrawChanceCommand() {
  PlaySound(kDrawChanceSound);
  return Post(make_.DrawChance());
}

SwitchNextPlayerCommand* QMGameController::PostSwitchNextPlayerCommand() {
  return Post(make_.SwitchNextPlayer());
}

DesactivatePlayersCommand* QMGameController::PostDesactivatePlayersCommand(
    uint32_t player_mask) {
  return Post(make_.DesactivatePlayers(player_mask));
}

NewTurnCommand* QMGameController::PostNewTurnCommand() { return Post(make_.NewTurn()); }

DeterminateFirstPlayerCommand* QMGameController::PostDetermineFirstPlayerCommand() {
  return Post(make_.DetermineFirstPlayer());
}

MoveCommand* QMGameController::PostMoveCommand(int kind, int destination, int final_position,
                                                 int flags) {
  return Post(make_.Move(kind, destination, final_position, flags));
}

LandingCommand* QMGameController::PostLandingCommand(int space_type) {
  return Post(make_.Landing(space_type));
}

ChooseActionCommand* QMGameController::PostChooseActionCommand(
    const std::map<std::string, std::string>& actions) {
  return Post(make_.ChooseAction(actions));
}

AuctionCommand* QMGameController::PostAuctionCommand(int mode, bool open, District* district,
                                                     int starting_value) {
  PlaySound(kAuctionSound);
  return Post(make_.Auction(mode, open, district, starting_value));
}

DistrictTransactionCommand* QMGameController::PostDistrictTransactionCommand(int kind,
                                                                               int giver,
                                                                               int taker,
                                                                               int district_id) {
  return Post(make_.DistrictTransaction(kind, giver, taker, district_id));
}

CardTransactionCommand* QMGameController::PostCardTransactionCommand(int kind, int giver,
                                                                       int taker, int card_id) {
  return Post(make_.CardTransaction(kind, giver, taker, card_id));
}

MoneyTransactionCommand* QMGameController::PostMoneyTransactionCommand(int kind, int payer,
                                                                       int payee, int amount) {
  PlaySound(payee == kBank ? kPaymentToBankSound : kPaymentToPlayerSound);
  return Post(make_.MoneyTransaction(kind, payer, payee, amount));
}

TradeUnitCommand* QMGameController::PostTradeUnitCommand(bool record_only, int trade_units) {
  return Post(make_.TradeUnit(record_only, trade_units));
}

SwapBuildingCommand* QMGameController::PostSwapBuildingCommand(int replaced_piece,
                                                                 int new_piece,
                                                                 District* district) {
  return Post(make_.SwapBuilding(replaced_piece, new_piece, district));
}

AddBuildingCommand* QMGameController::PostAddBuildingCommand(int piece, District* district) {
  return Post(make_.AddBuilding(piece, district));
}

RemoveBuildingCommand* QMGameController::PostRemoveBuildingCommand(int piece) {
  return Post(make_.RemoveBuilding(piece));
}

CollectWageCommand* QMGameController::PostCollectWageCommand() {
  return Post(make_.CollectWage());
}

IndustryTaxCommand* QMGameController::PostIndustryTaxCommand(int offered) {
  return Post(make_.IndustryTax(offered));
}

TaxiCommand* QMGameController::PostTaxiCommand(int kind) { return Post(make_.Taxi(kind)); }

JailCommand* QMGameController::PostJailCommand(int kind) { return Post(make_.Jail(kind)); }

JailChoiceCommand* QMGameController::PostJailChoiceCommand(int offered) {
  return Post(make_.JailChoice(offered));
}

BuyChoiceCommand* QMGameController::PostBuyChoiceCommand() { return Post(make_.BuyChoice()); }

DefaultChoiceCommand* QMGameController::PostDefaultChoiceCommand(uint32_t allowed_actions) {
  return Post(make_.DefaultChoice(allowed_actions));
}

DistrictChoiceCommand* QMGameController::PostDistrictChoiceCommand(uint32_t candidate_mask,
                                                                     int kind) {
  return Post(make_.DistrictChoice(candidate_mask, kind));
}

SpaceChoiceCommand* QMGameController::PostSpaceChoiceCommand(uint32_t candidates_low,
                                                               uint32_t candidates_high,
                                                               int kind) {
  return Post(make_.SpaceChoice(candidates_low, candidates_high, kind));
}

BuildingChoiceCommand* QMGameController::PostBuildingChoiceCommand(uint32_t offered_types,
                                                                     int kind) {
  return Post(make_.BuildingChoice(offered_types, kind));
}

RentChoiceCommand* QMGameController::PostRentChoiceCommand(int offered) {
  return Post(make_.RentChoice(offered));
}

SetSelectedDistrictCommand* QMGameController::PostSetSelectedDistrictCommand(
    const std::vector<int>& district_ids) {
  return Post(make_.SetSelectedDistrict(district_ids));
}

SetSelectedSpaceCommand* QMGameController::PostSetSelectedSpaceCommand(
    const std::vector<int>& positions) {
  return Post(make_.SetSelectedSpace(positions));
}

SetCurrentPlayerCommand* QMGameController::PostSetCurrentPlayerCommand(int reason,
                                                                         int player) {
  return Post(make_.SetCurrentPlayer(reason, player));
}

AddRailroadCommand* QMGameController::PostAddRailroadCommand(int district_id, bool free) {
  return Post(make_.AddRailroad(district_id, free));
}

DealCommand* QMGameController::PostDealCommand(bool emergency) {
  return Post(make_.Deal(emergency));
}

MortgageCommand* QMGameController::PostMortgageCommand(int district_id, int value) {
  return Post(make_.Mortgage(district_id, value));
}

EndGameCommand* QMGameController::PostEndGameCommand() { return Post(make_.EndGame()); }

FeedbackCommand* QMGameController::PostFeedbackCommand(int feedback_id) {
  return Post(make_.Feedback(feedback_id));
}

CheckpointCommand* QMGameController::PostCheckpointCommand(int checkpoint) {
  return Post(make_.Checkpoint(checkpoint));
}
