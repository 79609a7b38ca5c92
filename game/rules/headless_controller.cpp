#include "game/rules/headless_controller.h"

HeadlessController::HeadlessController(ChoicePolicy* policy) : policy_(policy) {}

HeadlessController::~HeadlessController() { Quit(); }

int HeadlessController::StepFrame() {
  ++frames_;
  return Update(kFrameMs);
}

int HeadlessController::RunFrames(int max_frames) {
  int state = GetRunState();
  for (int i = 0; i < max_frames; ++i) {
    state = StepFrame();
    if (state == kRunStopped) break;
  }
  return state;
}

DiceRollCommand* HeadlessController::PostDiceRollCommand(int die1, int die2) {
  return Post(make_.DiceRoll(die1, die2));
}

DiceRollCommand* HeadlessController::PostPlainDiceRollCommand(int die1, int die2) {
  return Post(make_.PlainDiceRoll(die1, die2));
}

DrawChanceCommand* HeadlessController::PostDrawChanceCommand() { return Post(make_.DrawChance()); }

SwitchNextPlayerCommand* HeadlessController::PostSwitchNextPlayerCommand() {
  return Post(make_.SwitchNextPlayer());
}

DesactivatePlayersCommand* HeadlessController::PostDesactivatePlayersCommand(
    uint32_t player_mask) {
  return Post(make_.DesactivatePlayers(player_mask));
}

NewTurnCommand* HeadlessController::PostNewTurnCommand() { return Post(make_.NewTurn()); }

DeterminateFirstPlayerCommand* HeadlessController::PostDetermineFirstPlayerCommand() {
  return Post(make_.DetermineFirstPlayer());
}

MoveCommand* HeadlessController::PostMoveCommand(int kind, int destination, int final_position,
                                                 int flags) {
  return Post(make_.Move(kind, destination, final_position, flags));
}

LandingCommand* HeadlessController::PostLandingCommand(int space_type) {
  return Post(make_.Landing(space_type));
}

ChooseActionCommand* HeadlessController::PostChooseActionCommand(
    const std::map<std::string, std::string>& actions) {
  return Post(make_.ChooseAction(actions));
}

AuctionCommand* HeadlessController::PostAuctionCommand(int mode, bool open, District* district,
                                                       int starting_value) {
  return Post(make_.Auction(mode, open, district, starting_value));
}

DistrictTransactionCommand* HeadlessController::PostDistrictTransactionCommand(int kind,
                                                                               int giver,
                                                                               int taker,
                                                                               int district_id) {
  return Post(make_.DistrictTransaction(kind, giver, taker, district_id));
}

CardTransactionCommand* HeadlessController::PostCardTransactionCommand(int kind, int giver,
                                                                       int taker, int card_id) {
  return Post(make_.CardTransaction(kind, giver, taker, card_id));
}

MoneyTransactionCommand* HeadlessController::PostMoneyTransactionCommand(int kind, int payer,
                                                                         int payee, int amount) {
  return Post(make_.MoneyTransaction(kind, payer, payee, amount));
}

TradeUnitCommand* HeadlessController::PostTradeUnitCommand(bool record_only, int trade_units) {
  return Post(make_.TradeUnit(record_only, trade_units));
}

SwapBuildingCommand* HeadlessController::PostSwapBuildingCommand(int replaced_piece,
                                                                 int new_piece,
                                                                 District* district) {
  return Post(make_.SwapBuilding(replaced_piece, new_piece, district));
}

AddBuildingCommand* HeadlessController::PostAddBuildingCommand(int piece, District* district) {
  return Post(make_.AddBuilding(piece, district));
}

RemoveBuildingCommand* HeadlessController::PostRemoveBuildingCommand(int piece) {
  return Post(make_.RemoveBuilding(piece));
}

CollectWageCommand* HeadlessController::PostCollectWageCommand() {
  return Post(make_.CollectWage());
}

IndustryTaxCommand* HeadlessController::PostIndustryTaxCommand(int offered) {
  return Post(make_.IndustryTax(offered));
}

TaxiCommand* HeadlessController::PostTaxiCommand(int kind) { return Post(make_.Taxi(kind)); }

JailCommand* HeadlessController::PostJailCommand(int kind) { return Post(make_.Jail(kind)); }

JailChoiceCommand* HeadlessController::PostJailChoiceCommand(int offered) {
  return Post(make_.JailChoice(offered));
}

BuyChoiceCommand* HeadlessController::PostBuyChoiceCommand() { return Post(make_.BuyChoice()); }

DefaultChoiceCommand* HeadlessController::PostDefaultChoiceCommand(uint32_t allowed_actions) {
  return Post(make_.DefaultChoice(allowed_actions));
}

DistrictChoiceCommand* HeadlessController::PostDistrictChoiceCommand(uint32_t candidate_mask,
                                                                     int kind) {
  return Post(make_.DistrictChoice(candidate_mask, kind));
}

SpaceChoiceCommand* HeadlessController::PostSpaceChoiceCommand(uint32_t candidates_low,
                                                               uint32_t candidates_high,
                                                               int kind) {
  return Post(make_.SpaceChoice(candidates_low, candidates_high, kind));
}

BuildingChoiceCommand* HeadlessController::PostBuildingChoiceCommand(uint32_t offered_types,
                                                                     int kind) {
  return Post(make_.BuildingChoice(offered_types, kind));
}

RentChoiceCommand* HeadlessController::PostRentChoiceCommand(int offered) {
  return Post(make_.RentChoice(offered));
}

SetSelectedDistrictCommand* HeadlessController::PostSetSelectedDistrictCommand(
    const std::vector<int>& district_ids) {
  return Post(make_.SetSelectedDistrict(district_ids));
}

SetSelectedSpaceCommand* HeadlessController::PostSetSelectedSpaceCommand(
    const std::vector<int>& positions) {
  return Post(make_.SetSelectedSpace(positions));
}

SetCurrentPlayerCommand* HeadlessController::PostSetCurrentPlayerCommand(int reason,
                                                                         int player) {
  return Post(make_.SetCurrentPlayer(reason, player));
}

AddRailroadCommand* HeadlessController::PostAddRailroadCommand(int district_id, bool free) {
  return Post(make_.AddRailroad(district_id, free));
}

DealCommand* HeadlessController::PostDealCommand(bool emergency) {
  return Post(make_.Deal(emergency));
}

MortgageCommand* HeadlessController::PostMortgageCommand(int district_id, int value) {
  return Post(make_.Mortgage(district_id, value));
}

EndGameCommand* HeadlessController::PostEndGameCommand() { return Post(make_.EndGame()); }

FeedbackCommand* HeadlessController::PostFeedbackCommand(int feedback_id) {
  return Post(make_.Feedback(feedback_id));
}

CheckpointCommand* HeadlessController::PostCheckpointCommand(int checkpoint) {
  return Post(make_.Checkpoint(checkpoint));
}
