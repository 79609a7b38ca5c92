#pragma once
// The controller of one game: owns the model and the state machine, creates
// the game states by number, is the command queue through which every change
// is made, and is driven once per frame with the elapsed game time.
//
// Its 38 command factories are pure: the rules core only calls them. The
// presentation's controller answers each with a command that shows itself;
// the headless controller (headless_controller.h) answers with the plain
// model commands and lets a policy answer the questions.
//
// Sections: game lifetime, per-frame update, states, accessors, factories.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/checkpoint_file.h"
#include "game/rules/controller.h"
#include "game/rules/state_machine.h"

class AddBuildingCommand;
class AddRailroadCommand;
class AuctionCommand;
class BuildingChoiceCommand;
class BuyChoiceCommand;
class CardTransactionCommand;
class CheckpointCommand;
class ChooseActionCommand;
class CollectWageCommand;
class DealCommand;
class DefaultChoiceCommand;
class DesactivatePlayersCommand;
class DeterminateFirstPlayerCommand;
class DiceRollCommand;
class District;
class DistrictChoiceCommand;
class DistrictTransactionCommand;
class DrawChanceCommand;
class EndGameCommand;
class FeedbackCommand;
class GameModel;
class IndustryTaxCommand;
class JailChoiceCommand;
class JailCommand;
class LandingCommand;
class MoneyTransactionCommand;
class MortgageCommand;
class MoveCommand;
class NewTurnCommand;
class RemoveBuildingCommand;
class RentChoiceCommand;
class SetCurrentPlayerCommand;
class SetSelectedDistrictCommand;
class SetSelectedSpaceCommand;
class SpaceChoiceCommand;
class SwapBuildingCommand;
class SwitchNextPlayerCommand;
class TaxiCommand;
class TradeUnitCommand;

class KestraneController : public Controller, public IStateMachineListener {
 public:
  KestraneController();
  // Does what Quit does.
  ~KestraneController() override;

  // --- Game lifetime ------------------------------------------------------
  // With a path: loads the saved game (resumed at its checkpoint unless
  // as_new_game). Without: a new game with no players. A game held before
  // is ended first (as Quit). True when a model exists afterwards.
  bool OpenGame(const std::string& path, bool as_new_game);
  // Installs a model built elsewhere (tests, tools), as OpenGame does.
  // loaded: resume it at its saved checkpoint.
  void SetModel(std::unique_ptr<GameModel> model, bool loaded);
  bool SaveGame(const std::string& path);
  // Where the checkpoints of the running game are written, with one that
  // could not be written kept for another try; emptied when the game ends.
  CheckpointFile& GetCheckpointFile() { return checkpoint_file_; }
  // Builds the state stack (a new game, or the saved checkpoint of a loaded
  // one) and runs. Refused, leaving the controller stopped, when there is no
  // model, the model has no players, or a state cannot be created.
  void Start() override;
  // Ends the game: every pending command, every state and the model are
  // freed; the controller is stopped.
  void Quit();
  // A new game with the same players, advisor switch and mode (a timed
  // game's rematch has its whole length), started at once.
  void Restart();

  // --- Per-frame update -----------------------------------------------------
  // Advances the clocks and the timed-mode countdown, then updates the top
  // state and steps the commands, again and again while no command is
  // pending. Returns the run state: 1 running, 2 stopped.
  virtual int Update(uint32_t elapsed_ms);

  // Deletes a finished or dropped command. The presentation's controller
  // may override it; the base deletes, which also keeps the teardown in the
  // destructor safe (no pure call once the derived part is gone).
  void DisposeCommand(Command* command) override;
  // Queues the command as the base does and notes the game time of each
  // one the history records.
  Command* PostCommand(Command* command) override;

  // --- States ----------------------------------------------------------------
  // A new state of that number bound to this controller and its machine;
  // nullptr outside 0..40 or when the state is not available.
  virtual State* CreateState(int number);
  void OnPush(State* state) override;
  void OnPop(State* state) override;
  void OnRemoved(State* state) override;
  // Told by the top state of this controller's machine that its Update does
  // nothing until a command finishes: until then, or until a state is
  // pushed or popped, the frames skip the state machine (its memory is cold
  // after the frame's drawing). Ignored from any other state.
  void NoteTopStateWaiting(const State* state);

  // --- Accessors ---------------------------------------------------------------
  GameModel* GetModel() const { return model_.get(); }
  StateMachine* GetStateMachine() const { return state_machine_.get(); }
  // The game time the rules read (the timed outcomes): the game's time
  // played when it was installed, grown by the milliseconds passed to
  // Update. A controller replaying another run of the same game reads that
  // run's clock instead, so that its outcomes fall the same.
  virtual uint32_t GetTotalTime() const { return total_time_; }
  // The game time at which each entry of the history was posted.
  const std::vector<uint32_t>& GetHistoryClock() const { return history_clock_; }
  uint32_t GetLastDelta() const { return last_delta_; }
  bool IsLoaded() const { return loaded_; }
  bool GetInitialRoll() const { return initial_roll_; }
  void SetInitialRoll(bool on) { initial_roll_ = on; }
  bool GetTurnFlow() const { return turn_flow_; }
  void SetTurnFlow(bool on) { turn_flow_ = on; }

  // --- Command factories ----------------------------------------------------
  // Each creates one command bound to this controller, posts it and returns
  // it; the caller then makes itself the command's listener (safe: commands
  // are stepped only in ProcessCommands).
  virtual DiceRollCommand* PostDiceRollCommand(int die1, int die2) = 0;
  virtual DiceRollCommand* PostPlainDiceRollCommand(int die1, int die2) = 0;
  virtual DrawChanceCommand* PostDrawChanceCommand() = 0;
  virtual SwitchNextPlayerCommand* PostSwitchNextPlayerCommand() = 0;
  virtual DesactivatePlayersCommand* PostDesactivatePlayersCommand(uint32_t player_mask) = 0;
  virtual NewTurnCommand* PostNewTurnCommand() = 0;
  virtual DeterminateFirstPlayerCommand* PostDetermineFirstPlayerCommand() = 0;
  virtual MoveCommand* PostMoveCommand(int kind, int destination, int final_position,
                                       int flags) = 0;
  virtual LandingCommand* PostLandingCommand(int space_type) = 0;
  virtual ChooseActionCommand* PostChooseActionCommand(
      const std::map<std::string, std::string>& actions) = 0;
  virtual AuctionCommand* PostAuctionCommand(int mode, bool open, District* district,
                                             int starting_value) = 0;
  virtual DistrictTransactionCommand* PostDistrictTransactionCommand(int kind, int giver,
                                                                     int taker,
                                                                     int district_id) = 0;
  virtual CardTransactionCommand* PostCardTransactionCommand(int kind, int giver, int taker,
                                                             int card_id) = 0;
  virtual MoneyTransactionCommand* PostMoneyTransactionCommand(int kind, int payer, int payee,
                                                               int amount) = 0;
  virtual TradeUnitCommand* PostTradeUnitCommand(bool record_only, int trade_units) = 0;
  virtual SwapBuildingCommand* PostSwapBuildingCommand(int replaced_piece, int new_piece,
                                                       District* district) = 0;
  virtual AddBuildingCommand* PostAddBuildingCommand(int piece, District* district) = 0;
  virtual RemoveBuildingCommand* PostRemoveBuildingCommand(int piece) = 0;
  virtual CollectWageCommand* PostCollectWageCommand() = 0;
  virtual IndustryTaxCommand* PostIndustryTaxCommand(int offered) = 0;
  virtual TaxiCommand* PostTaxiCommand(int kind) = 0;
  virtual JailCommand* PostJailCommand(int kind) = 0;
  virtual JailChoiceCommand* PostJailChoiceCommand(int offered) = 0;
  virtual BuyChoiceCommand* PostBuyChoiceCommand() = 0;
  virtual DefaultChoiceCommand* PostDefaultChoiceCommand(uint32_t allowed_actions) = 0;
  virtual DistrictChoiceCommand* PostDistrictChoiceCommand(uint32_t candidate_mask,
                                                           int kind) = 0;
  virtual SpaceChoiceCommand* PostSpaceChoiceCommand(uint32_t candidates_low,
                                                     uint32_t candidates_high, int kind) = 0;
  // nullptr, and nothing posted, for a kind above 5.
  virtual BuildingChoiceCommand* PostBuildingChoiceCommand(uint32_t offered_types,
                                                           int kind) = 0;
  virtual RentChoiceCommand* PostRentChoiceCommand(int offered) = 0;
  virtual SetSelectedDistrictCommand* PostSetSelectedDistrictCommand(
      const std::vector<int>& district_ids) = 0;
  virtual SetSelectedSpaceCommand* PostSetSelectedSpaceCommand(
      const std::vector<int>& positions) = 0;
  virtual SetCurrentPlayerCommand* PostSetCurrentPlayerCommand(int reason, int player) = 0;
  virtual AddRailroadCommand* PostAddRailroadCommand(int district_id, bool free) = 0;
  virtual DealCommand* PostDealCommand(bool emergency) = 0;
  virtual MortgageCommand* PostMortgageCommand(int district_id, int value) = 0;
  virtual EndGameCommand* PostEndGameCommand() = 0;
  virtual FeedbackCommand* PostFeedbackCommand(int feedback_id) = 0;
  virtual CheckpointCommand* PostCheckpointCommand(int checkpoint) = 0;

 private:
  // Creates a state and pushes it, at the given step when step >= 0. False
  // when the state cannot be created.
  bool PushState(int number, int step);
  // Frees the states, the pending commands and the model; stopped.
  void TearDown();
  // The game clock starts from the installed model's time played.
  void TakeGameClock();
  // The timed game's length from its time played and its time left.
  void TakeTimedLength();
  // The top state waits for a command that has not finished yet: its
  // Update would do nothing.
  bool StatesIdle() const {
    return top_state_waiting_ && waiting_since_finished_ == GetFinishedCount();
  }

  std::unique_ptr<StateMachine> state_machine_;
  std::unique_ptr<GameModel> model_;
  CheckpointFile checkpoint_file_;
  uint32_t total_time_ = 0;
  uint32_t last_delta_ = 0;
  std::vector<uint32_t> history_clock_;
  bool loaded_ = false;
  bool initial_roll_ = true;
  bool turn_flow_ = false;
  // The game time ran out and the end of the game began: the debts still
  // open are settled above it rather than torn down again every frame.
  bool time_up_ = false;
  // A timed game's whole length, taken when it is installed and when it
  // starts: its time played and its time left sum to it only until the
  // clock runs out, as the end of the game still plays after that.
  uint32_t timed_length_ = 0;
  // Set by NoteTopStateWaiting, with the finished-command count then.
  bool top_state_waiting_ = false;
  uint64_t waiting_since_finished_ = 0;
  // The posted-command count when a frame last added its play time to the
  // records: a command posted since applies in the next frame, which adds
  // it first (see Update).
  uint64_t play_time_posted_ = 0;
};

// The most update rounds one frame runs. The rules pass a handful of steps
// per frame on screen; without a screen, where every command finishes in the
// step that applies it, a frame could otherwise run a whole game, and a
// state that neither posts, pushes nor pops would hang it for ever. The
// rest simply waits for the next frame.
inline constexpr int kMaxStateRoundsPerFrame = 10000;
