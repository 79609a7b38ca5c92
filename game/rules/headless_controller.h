#pragma once
// Drives the rules core without any screen. Its factories build the plain
// model commands; the commands that ask the player something are answered by
// a ChoicePolicy (a scripted policy in tests, the computer players in the
// simulator) polled once per frame, the way the presentation polls its
// windows. Time advances in fixed 16 ms frames, so the same seed and the
// same answers give the same game.
#include <cstdint>
#include <string>

#include "game/rules/headless_commands.h"
#include "game/rules/kestrane_controller.h"
#include "game/rules/policy_driven.h"

class HeadlessController : public KestraneController, public PolicyHost {
 public:
  static constexpr uint32_t kFrameMs = 16;

  // The policy is not owned; without one every question is left unanswered
  // (the game waits, as a screen would for a click).
  explicit HeadlessController(ChoicePolicy* policy = nullptr);
  ~HeadlessController() override;

  void SetPolicy(ChoicePolicy* policy) { policy_ = policy; }
  ChoicePolicy* GetPolicy() const override { return policy_; }

  // Where a checkpoint saves the running game, as the screen saves the
  // quick-save file; empty (the default) saves nothing.
  void SetCheckpointSavePath(std::string path) { checkpoint_path_ = std::move(path); }
  std::string GetCheckpointSavePath() const override { return checkpoint_path_; }

  // One frame of kFrameMs; returns the run state.
  int StepFrame();
  // Frames until the game stops or max_frames have run; returns the run
  // state.
  int RunFrames(int max_frames);
  int GetFrameCount() const { return frames_; }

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

 private:
  template <class T>
  T* Post(T* command) {
    if (command != nullptr) PostCommand(command);
    return command;
  }

  HeadlessCommands make_{this, this};
  ChoicePolicy* policy_;
  std::string checkpoint_path_;
  int frames_ = 0;
};
