#pragma once
// QMGameController: the controller of the game on screen. The rules ask it
// for every step through the 38 factories; it plays the step's sound and
// queues the command that presents the step on the game window. A command
// that no presenter shows yet is posted as the headless controller posts
// it, answered by this controller's one ComputerChoicePolicy: a computer
// player plays through the screen exactly as in the simulator, and a
// human's question waits (as the screen waits for a click).
//
// Checkpoints save the running game to the quick-save file "~SAVE" in the
// user's data folder.
//
// One exists per game object, which owns it; its model and state machine
// are replaced for every new or loaded game. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/ai/computer_choice_policy.h"
#include "game/rules/headless_commands.h"
#include "game/rules/kestrane_controller.h"
#include "game/rules/policy_driven.h"

class GameWindow;

class QMGameController : public KestraneController, public PolicyHost {
 public:
  QMGameController();
  ~QMGameController() override;

  // Every command created afterwards presents itself on this window (not
  // owned; null detaches).
  void SetGameWindow(GameWindow* window) { game_window_ = window; }
  GameWindow* GetGameWindow() const { return game_window_; }

  // The computer players' phases of every command, the presenters' too.
  ComputerChoicePolicy& GetComputerPolicy() { return policy_; }
  ChoicePolicy* GetPolicy() const override { return &policy_; }
  std::string GetCheckpointSavePath() const override;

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

  // The sounds the factories play before they create their command.
  static constexpr int kAuctionSound = 3;
  static constexpr int kDrawChanceSound = 42;
  static constexpr int kPaymentToPlayerSound = 56;
  static constexpr int kPaymentToBankSound = 68;

 private:
  template <class T>
  T* Post(T* command) {
    if (command != nullptr) PostCommand(command);
    return command;
  }

  GameWindow* game_window_ = nullptr;
  // Asked through a const accessor by the commands; its runners change.
  mutable ComputerChoicePolicy policy_;
  HeadlessCommands make_{this, this};
};
