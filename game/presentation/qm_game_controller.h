#pragma once
// QMGameController: the controller of the game on screen. The rules ask it
// for every step through the 38 factories; it plays the step's sound and
// queues the command that presents the step on the game window; three
// steps that show nothing (the plain dice roll and the two selections) are
// posted as the headless controller posts them (both derive from
// PolicyDrivenController, a KestraneController). The computer players'
// phases are answered by this controller's one ComputerChoicePolicy: a
// computer player plays through the screen exactly as in the simulator.
//
// Checkpoints save the running game to the quick-save file "~SAVE" in the
// user's data folder.
//
// One exists per game object, which owns it; its model and state machine
// are replaced for every new or loaded game. Main thread only.
#include <string>

#include "game/ai/computer_choice_policy.h"
#include "game/rules/policy_driven_controller.h"

class Command;
class GameWindow;

// Told before and after every step of a pending command: what reads the
// model beside the game (the whole-game tests' reading of the game log)
// sees it on both sides of each change.
class CommandStepWatcher {
 public:
  virtual ~CommandStepWatcher() = default;
  virtual void OnStepping(const Command& command) = 0;
  virtual void OnStepped(const Command& command) = 0;
};

class QMGameController : public PolicyDrivenController {
 public:
  QMGameController();
  ~QMGameController() override;

  // Every command created afterwards presents itself on this window (not
  // owned; null detaches).
  void SetGameWindow(GameWindow* window) { game_window_ = window; }
  GameWindow* GetGameWindow() const { return game_window_; }
  // Not owned; null (the default) watches nothing.
  void SetStepWatcher(CommandStepWatcher* watcher) { step_watcher_ = watcher; }

  // The computer players' phases of every command, the presenters' too.
  ComputerChoicePolicy& GetComputerPolicy() { return policy_; }
  ChoicePolicy* GetPolicy() const override { return &policy_; }
  std::string GetCheckpointSavePath() const override;

  // The factories post the presenters; those whose steps have a sound play
  // it before the command is made; the others post the commands of
  // PolicyDrivenController until a presenter shows them.
  DiceRollCommand* PostDiceRollCommand(int die1, int die2) override;
  DefaultChoiceCommand* PostDefaultChoiceCommand(uint32_t allowed_actions) override;
  BuyChoiceCommand* PostBuyChoiceCommand() override;
  DeterminateFirstPlayerCommand* PostDetermineFirstPlayerCommand() override;
  CardTransactionCommand* PostCardTransactionCommand(int kind, int giver, int taker, int card_id) override;
  CheckpointCommand* PostCheckpointCommand(int checkpoint) override;
  ChooseActionCommand* PostChooseActionCommand(const std::map<std::string, std::string>& actions) override;
  CollectWageCommand* PostCollectWageCommand() override;
  DesactivatePlayersCommand* PostDesactivatePlayersCommand(uint32_t player_mask) override;
  DrawChanceCommand* PostDrawChanceCommand() override;
  AuctionCommand* PostAuctionCommand(int mode, bool open, District* district,
                                     int starting_value) override;
  MoneyTransactionCommand* PostMoneyTransactionCommand(int kind, int payer, int payee,
                                                       int amount) override;
  // The building choices on their build panels.
  BuildingChoiceCommand* PostBuildingChoiceCommand(uint32_t offered_types, int kind) override;
  AddBuildingCommand* PostAddBuildingCommand(int piece, District* district) override;
  AddRailroadCommand* PostAddRailroadCommand(int district_id, bool free) override;
  DealCommand* PostDealCommand(bool emergency) override;
  SwitchNextPlayerCommand* PostSwitchNextPlayerCommand() override;
  NewTurnCommand* PostNewTurnCommand() override;
  SetCurrentPlayerCommand* PostSetCurrentPlayerCommand(int reason, int player) override;
  MoveCommand* PostMoveCommand(int kind, int destination, int final_position, int flags) override;
  LandingCommand* PostLandingCommand(int space_type) override;
  DistrictTransactionCommand* PostDistrictTransactionCommand(int kind, int giver, int taker,
                                                             int district_id) override;
  RentChoiceCommand* PostRentChoiceCommand(int offered) override;
  DistrictChoiceCommand* PostDistrictChoiceCommand(uint32_t candidate_mask, int kind) override;

  // The presenters of space choices, chance, jail, tax, taxi and the
  // bookkeeping steps.
  SpaceChoiceCommand* PostSpaceChoiceCommand(uint32_t candidates_low, uint32_t candidates_high, int kind) override;
  JailChoiceCommand* PostJailChoiceCommand(int offered) override;
  JailCommand* PostJailCommand(int kind) override;
  IndustryTaxCommand* PostIndustryTaxCommand(int offered) override;
  TaxiCommand* PostTaxiCommand(int kind) override;
  MortgageCommand* PostMortgageCommand(int district_id, int value) override;
  RemoveBuildingCommand* PostRemoveBuildingCommand(int piece) override;
  SwapBuildingCommand* PostSwapBuildingCommand(int replaced_piece, int new_piece, District* district) override;
  TradeUnitCommand* PostTradeUnitCommand(bool record_only, int trade_units) override;
  FeedbackCommand* PostFeedbackCommand(int feedback_id) override;
  EndGameCommand* PostEndGameCommand() override;

  // The sounds the factories play before they create their command.
  static constexpr int kAuctionSound = 3;
  static constexpr int kDrawChanceSound = 42;
  static constexpr int kPaymentToPlayerSound = 56;
  static constexpr int kPaymentToBankSound = 68;

 protected:
  void OnCommandStepping(Command* command) override;
  void OnCommandStepped(Command* command) override;

 private:
  GameWindow* game_window_ = nullptr;
  CommandStepWatcher* step_watcher_ = nullptr;
  // Asked through a const accessor by the commands; its runners change.
  mutable ComputerChoicePolicy policy_;
};
