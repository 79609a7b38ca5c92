#pragma once
// PolicyDrivenController: a controller whose 38 factories post the commands
// as they are built where nothing shows them: the plain model commands, and
// the question and pacing commands of policy_driven.h, answered by the
// controller's ChoicePolicy. The headless controller posts all of them; the
// screen's controller derives from it too and overrides the factories whose
// steps it presents.
//
// Derived classes say who answers and where checkpoints save (PolicyHost).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/rules/kestrane_controller.h"
#include "game/rules/policy_driven.h"

class PolicyDrivenController : public KestraneController, public PolicyHost {
 public:
  DiceRollCommand* PostDiceRollCommand(int die1, int die2) override;
  DiceRollCommand* PostPlainDiceRollCommand(int die1, int die2) override;
  DrawChanceCommand* PostDrawChanceCommand() override;
  SwitchNextPlayerCommand* PostSwitchNextPlayerCommand() override;
  DesactivatePlayersCommand* PostDesactivatePlayersCommand(uint32_t player_mask) override;
  NewTurnCommand* PostNewTurnCommand() override;
  DeterminateFirstPlayerCommand* PostDetermineFirstPlayerCommand() override;
  MoveCommand* PostMoveCommand(int kind, int destination, int final_position,
                               int flags) override;
  LandingCommand* PostLandingCommand(int space_type) override;
  ChooseActionCommand* PostChooseActionCommand(
      const std::map<std::string, std::string>& actions) override;
  AuctionCommand* PostAuctionCommand(int mode, bool open, District* district,
                                     int starting_value) override;
  DistrictTransactionCommand* PostDistrictTransactionCommand(int kind, int giver, int taker,
                                                             int district_id) override;
  CardTransactionCommand* PostCardTransactionCommand(int kind, int giver, int taker,
                                                     int card_id) override;
  MoneyTransactionCommand* PostMoneyTransactionCommand(int kind, int payer, int payee,
                                                       int amount) override;
  TradeUnitCommand* PostTradeUnitCommand(bool record_only, int trade_units) override;
  SwapBuildingCommand* PostSwapBuildingCommand(int replaced_piece, int new_piece,
                                               District* district) override;
  AddBuildingCommand* PostAddBuildingCommand(int piece, District* district) override;
  RemoveBuildingCommand* PostRemoveBuildingCommand(int piece) override;
  CollectWageCommand* PostCollectWageCommand() override;
  IndustryTaxCommand* PostIndustryTaxCommand(int offered) override;
  TaxiCommand* PostTaxiCommand(int kind) override;
  JailCommand* PostJailCommand(int kind) override;
  JailChoiceCommand* PostJailChoiceCommand(int offered) override;
  BuyChoiceCommand* PostBuyChoiceCommand() override;
  DefaultChoiceCommand* PostDefaultChoiceCommand(uint32_t allowed_actions) override;
  DistrictChoiceCommand* PostDistrictChoiceCommand(uint32_t candidate_mask, int kind) override;
  SpaceChoiceCommand* PostSpaceChoiceCommand(uint32_t candidates_low, uint32_t candidates_high,
                                             int kind) override;
  // Nothing posted, and null, for a kind outside 0..5.
  BuildingChoiceCommand* PostBuildingChoiceCommand(uint32_t offered_types, int kind) override;
  RentChoiceCommand* PostRentChoiceCommand(int offered) override;
  SetSelectedDistrictCommand* PostSetSelectedDistrictCommand(
      const std::vector<int>& district_ids) override;
  SetSelectedSpaceCommand* PostSetSelectedSpaceCommand(
      const std::vector<int>& positions) override;
  SetCurrentPlayerCommand* PostSetCurrentPlayerCommand(int reason, int player) override;
  AddRailroadCommand* PostAddRailroadCommand(int district_id, bool free) override;
  DealCommand* PostDealCommand(bool emergency) override;
  MortgageCommand* PostMortgageCommand(int district_id, int value) override;
  EndGameCommand* PostEndGameCommand() override;
  FeedbackCommand* PostFeedbackCommand(int feedback_id) override;
  CheckpointCommand* PostCheckpointCommand(int checkpoint) override;

 protected:
  // A computer player's turn begins: its banner goes to the debug log.
  void LogComputerTurnBanner();
  // Posts the command unless it is null; answers it.
  template <class T>
  T* Post(T* command) {
    if (command != nullptr) PostCommand(command);
    return command;
  }
};
