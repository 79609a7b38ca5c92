#pragma once
// HeadlessCommands: the 38 commands of the controller's factories as they
// are built where nothing shows them: the plain model commands, and the
// policy-driven question and pacing commands of policy_driven.h. Each
// builds one command for the controller and initialises it from the
// factory's arguments; posting it is the caller's. The headless controller
// posts all of them; the screen's controller posts those that no presenter
// of its own shows yet.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/rules/model_commands.h"

class KestraneController;
class PolicyHost;

class HeadlessCommands {
 public:
  // Neither is owned; the host answers the questions and names where a
  // checkpoint saves.
  HeadlessCommands(KestraneController* controller, PolicyHost* host)
      : controller_(controller), host_(host) {}

  // A computer player's turn banner goes to the debug log first.
  DiceRollCommand* DiceRoll(int die1, int die2) const;
  DiceRollCommand* PlainDiceRoll(int die1, int die2) const;
  DrawChanceCommand* DrawChance() const;
  SwitchNextPlayerCommand* SwitchNextPlayer() const;
  DesactivatePlayersCommand* DesactivatePlayers(uint32_t player_mask) const;
  NewTurnCommand* NewTurn() const;
  DeterminateFirstPlayerCommand* DetermineFirstPlayer() const;
  MoveCommand* Move(int kind, int destination, int final_position, int flags) const;
  LandingCommand* Landing(int space_type) const;
  ChooseActionCommand* ChooseAction(const std::map<std::string, std::string>& actions) const;
  AuctionCommand* Auction(int mode, bool open, District* district, int starting_value) const;
  DistrictTransactionCommand* DistrictTransaction(int kind, int giver, int taker,
                                                  int district_id) const;
  CardTransactionCommand* CardTransaction(int kind, int giver, int taker, int card_id) const;
  MoneyTransactionCommand* MoneyTransaction(int kind, int payer, int payee, int amount) const;
  TradeUnitCommand* TradeUnit(bool record_only, int trade_units) const;
  SwapBuildingCommand* SwapBuilding(int replaced_piece, int new_piece, District* district) const;
  AddBuildingCommand* AddBuilding(int piece, District* district) const;
  RemoveBuildingCommand* RemoveBuilding(int piece) const;
  CollectWageCommand* CollectWage() const;
  IndustryTaxCommand* IndustryTax(int offered) const;
  TaxiCommand* Taxi(int kind) const;
  JailCommand* Jail(int kind) const;
  JailChoiceCommand* JailChoice(int offered) const;
  BuyChoiceCommand* BuyChoice() const;
  DefaultChoiceCommand* DefaultChoice(uint32_t allowed_actions) const;
  DistrictChoiceCommand* DistrictChoice(uint32_t candidate_mask, int kind) const;
  SpaceChoiceCommand* SpaceChoice(uint32_t candidates_low, uint32_t candidates_high,
                                  int kind) const;
  // nullptr for a kind outside 0..5.
  BuildingChoiceCommand* BuildingChoice(uint32_t offered_types, int kind) const;
  RentChoiceCommand* RentChoice(int offered) const;
  SetSelectedDistrictCommand* SetSelectedDistrict(const std::vector<int>& district_ids) const;
  SetSelectedSpaceCommand* SetSelectedSpace(const std::vector<int>& positions) const;
  SetCurrentPlayerCommand* SetCurrentPlayer(int reason, int player) const;
  AddRailroadCommand* AddRailroad(int district_id, bool free) const;
  DealCommand* Deal(bool emergency) const;
  MortgageCommand* Mortgage(int district_id, int value) const;
  EndGameCommand* EndGame() const;
  FeedbackCommand* Feedback(int feedback_id) const;
  CheckpointCommand* Checkpoint(int checkpoint) const;

 private:
  KestraneController* controller_;
  PolicyHost* host_;
};
