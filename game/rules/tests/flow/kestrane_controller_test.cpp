// The game controller: starting and resuming, the per-frame update, the
// timed-mode countdown, quitting, restarting and opening games.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/tests/temp_folder.h"
#include "flow_fixture.h"
#include "game/rules/game_command.h"
#include "game/rules/game_length.h"
#include "game/rules/game_state_ids.h"
#include "game/rules/model_commands.h"

namespace {

namespace fs = std::filesystem;

using Checkpoint = GameModelData::Checkpoint;

// States posting a command that nobody answers keep the game waiting.
void WaitForever(ScriptState& state) {
  // TestController is built without a policy in this file's fixture, so the question stays pending
  // and its listener is not called. A pending command also ends the frame's run of state steps,
  // which makes this the usual way to hold a scripted game still.
  state.GetController()->PostDefaultChoiceCommand(kActionDone)->SetListener(&state);
}

// Names run from the bottom of the stack to the top. A controller without a state machine gives an
// empty list, so this may be called after a refused start.
std::vector<std::string> StackNames(const KestraneController& controller) {
  std::vector<std::string> names;
  if (controller.GetStateMachine() == nullptr) return names;
  for (const State* state : controller.GetStateMachine()->GetStack()) {
    names.push_back(state->GetName());
  }
  return names;
}

// Steps come in the same order as the names. Unlike StackNames this needs an existing state
// machine, so it may only follow a successful start.
std::vector<int> StackSteps(const KestraneController& controller) {
  std::vector<int> steps;
  for (const State* state : controller.GetStateMachine()->GetStack()) {
    steps.push_back(static_cast<const GameState*>(state)->GetStep());
  }
  return steps;
}

// Each test gets its own controller, but the count of live states is static and shared by all of
// them. The fixture therefore compares against the count taken at construction instead of against
// zero.
class GameControllerTest : public ::testing::Test {
 protected:
  GameControllerTest() : live_before_(ScriptState::live) {}
  void TearDown() override {
    // The controller member is destroyed only after TearDown, so the game is ended here by hand
    // before the states are counted.
    controller_.Quit();
    EXPECT_EQ(ScriptState::live, live_before_) << "every state is freed";
  }

  // A loaded game of two players at the given checkpoint; every state waits.
  void Resume(Checkpoint checkpoint, bool in_jail = false) {
    auto model = MakeFlowGame(2);
    model->GetData()->set_checkpoint(checkpoint);
    // Player 1 is made current and is also the one put in jail, so the stack chosen on resuming
    // must follow the current player, not simply player 0.
    model->SetCurrentPlayerId(1);
    model->GetPlayer(1)->GetData()->set_in_jail(in_jail);
    controller_.SetModel(std::move(model), true);
    // The hook must be in place before Start, which creates and enters the states at once. Each
    // state then posts a question on entering, so later updates do not run into idle states.
    controller_.on_create = [](int, ScriptState& state) { state.on_enter = WaitForever; };
    controller_.Start();
  }

  int live_before_;
  TestController controller_;
};

// Names and steps in the table are listed from bottom to top. A turn start with the player in jail
// differs from a free one only in its top state, S3 instead of S4, both at step 0; a turn end
// resumes S4 at step 4.
TEST_F(GameControllerTest, ResumesEachCheckpointWithItsStack) {
  struct Case {
    Checkpoint checkpoint;
    bool in_jail;
    std::vector<std::string> stack;
    std::vector<int> steps;
    bool turn_flow;
  };
  const Case cases[] = {
      {GameModelData::CHECKPOINT_TURN_END, false, {"S0", "S2", "S4"}, {3, 2, 4}, true},
      {GameModelData::CHECKPOINT_INITIAL, false, {"S0"}, {1}, false},
      {GameModelData::CHECKPOINT_TURN_START, false, {"S0", "S2", "S4"}, {3, 2, 0}, true},
      {GameModelData::CHECKPOINT_TURN_START, true, {"S0", "S2", "S3"}, {3, 2, 0}, true},
  };
  for (const Case& c : cases) {
    Resume(c.checkpoint, c.in_jail);
    EXPECT_EQ(controller_.GetRunState(), kRunRunning);
    EXPECT_EQ(StackNames(controller_), c.stack) << "checkpoint " << c.checkpoint;
    EXPECT_EQ(StackSteps(controller_), c.steps) << "checkpoint " << c.checkpoint;
    EXPECT_EQ(controller_.GetTurnFlow(), c.turn_flow) << "checkpoint " << c.checkpoint;
    // The same controller serves every case, so the game is ended first and the journal cleared
    // second; the other way round, the notes of the freed states would stay in it.
    controller_.Quit();
    controller_.journal.clear();
  }
}

// All three states are entered, each as it is pushed and from the bottom up, although the lower
// two are covered at once by the next.
TEST_F(GameControllerTest, ResumeEntersStatesInPushOrder) {
  Resume(GameModelData::CHECKPOINT_TURN_END);
  EXPECT_EQ(controller_.journal, (std::vector<std::string>{"S0.enter", "S2.enter", "S4.enter"}));
}

TEST_F(GameControllerTest, NewGameStartsWithTheMainState) {
  controller_.SetModel(MakeFlowGame(2), false);
  controller_.Start();
  EXPECT_EQ(StackNames(controller_), std::vector<std::string>{"S0"});
  EXPECT_EQ(controller_.GetRunState(), kRunRunning);
  EXPECT_FALSE(controller_.IsStopped());
}

TEST_F(GameControllerTest, StartIsRefusedWithoutPlayersOrStates) {
  LogCapture log(kLogError);
  controller_.Start();
  EXPECT_EQ(controller_.GetRunState(), kRunStopped) << "no game at all";

  // A model without players is refused before a state machine is made, which is why the pointer is
  // still null below.
  controller_.SetModel(MakeFlowGame(0), false);
  controller_.Start();
  EXPECT_EQ(controller_.GetRunState(), kRunStopped);
  EXPECT_EQ(controller_.GetStateMachine(), nullptr);
  EXPECT_TRUE(log.Contains("without players"));

  // A state that cannot be created fails the start cleanly, freeing what
  // was already pushed and posted.
  controller_.missing[kPlayerTurnState] = true;
  // The turn state is above others in this stack, so the failure comes when the states below it
  // have been entered and have posted their questions. All of that has to be undone.
  Resume(GameModelData::CHECKPOINT_TURN_END);
  EXPECT_EQ(controller_.GetRunState(), kRunStopped);
  EXPECT_EQ(controller_.GetStateMachine(), nullptr);
  EXPECT_FALSE(controller_.HasPendingCommands());
  EXPECT_EQ(ScriptState::live, live_before_);
  // Updating after a refused start is allowed and simply reports that the game is stopped.
  EXPECT_EQ(controller_.Update(16), kRunStopped);
}

// A plain HeadlessController is used because TestController overrides CreateState with limits of
// its own. The two numbers lie just outside the valid range, one at each end.
TEST_F(GameControllerTest, StateNumbersOutsideTheTableCreateNothing) {
  HeadlessController plain;
  plain.SetModel(MakeFlowGame(2), false);
  EXPECT_EQ(plain.CreateState(-1), nullptr);
  EXPECT_EQ(plain.CreateState(kGameStateCount), nullptr);
}

// The clock may reach 0 without ending the game. 500 minus 500 leaves 0 and the game runs on, a
// delta of 0 changes nothing, and the next 16 finds no time left and stops it.
TEST_F(GameControllerTest, TimedGameStopsOnTheFirstDeltaPastZero) {
  auto model = MakeFlowGame(2);
  model->GetData()->set_gamemode(GameModelData::GAMEMODE_TIMED);
  model->GetData()->set_timedmode_timer(500);
  model->GetData()->set_checkpoint(GameModelData::CHECKPOINT_TURN_END);
  controller_.SetModel(std::move(model), true);
  controller_.on_create = [](int, ScriptState& state) { state.on_enter = WaitForever; };
  controller_.Start();

  EXPECT_EQ(controller_.Update(500), kRunRunning);
  EXPECT_EQ(controller_.GetModel()->GetData()->timedmode_timer(), 0u);
  EXPECT_EQ(controller_.Update(0), kRunRunning) << "exactly 0 left does not stop the game";
  EXPECT_EQ(controller_.Update(16), kRunStopped);
  // Stopping takes the top state, S4, off the stack and drops the pending questions, while S0 and
  // S2 stay.
  EXPECT_EQ(StackNames(controller_), (std::vector<std::string>{"S0", "S2"}));
  EXPECT_FALSE(controller_.HasPendingCommands());
  EXPECT_TRUE(controller_.IsStopped());
}

// Length 2 gives a timed game of 3600000 ms, which is 60 minutes of 60 seconds. Length 0 switches
// the same model back to elimination.
TEST_F(GameControllerTest, GameLengthChoosesTheModeAndTheClock) {
  auto model = MakeFlowGame(2);
  SetGameLength(model.get(), 2);
  EXPECT_EQ(model->GetData()->gamemode(), GameModelData::GAMEMODE_TIMED);
  EXPECT_EQ(model->GetData()->timedmode_timer(), 3600000u);
  SetGameLength(model.get(), 0);
  EXPECT_EQ(model->GetData()->gamemode(), GameModelData::GAMEMODE_ELIMINATION);
}

// Deltas of 100 and 40 add up to 140 for the game and for players 0 and 2. Player 1 is inactive
// and stays at 0, while the last delta is 40 alone, not the sum.
TEST_F(GameControllerTest, UpdateAdvancesClocksOfActivePlayersOnly) {
  auto model = MakeFlowGame(3);
  model->GetPlayer(1)->GetData()->set_active(false);
  controller_.SetModel(std::move(model), false);
  controller_.on_create = [](int, ScriptState& state) { state.on_enter = WaitForever; };
  controller_.Start();

  controller_.Update(100);
  controller_.Update(40);
  const GameModel* m = controller_.GetModel();
  EXPECT_EQ(m->GetPlayer(0)->GetData()->persistent_stats().time_played(), 140u);
  EXPECT_EQ(m->GetPlayer(1)->GetData()->persistent_stats().time_played(), 0u);
  EXPECT_EQ(m->GetPlayer(2)->GetData()->persistent_stats().time_played(), 140u);
  EXPECT_EQ(m->GetData()->game_timer(), 140u);
  EXPECT_EQ(controller_.GetTotalTime(), 140u);
  EXPECT_EQ(controller_.GetLastDelta(), 40u);
}

TEST_F(GameControllerTest, UpdateOfZeroStillStepsTheStates) {
  controller_.SetModel(MakeFlowGame(2), false);
  controller_.on_create = [](int, ScriptState& state) {
    state.on_update = [](ScriptState& s) {
      if (s.GetStep() == 0) {
        // The step is set so the question is posted once. Posting it ends the frame; a state that
        // did nothing would be updated again within the same call.
        s.SetStep(1);
        WaitForever(s);
      }
    };
  };
  controller_.Start();
  // Clearing after Start drops the note of S0's entry, so the journal holds only what the update
  // itself caused.
  controller_.journal.clear();
  EXPECT_EQ(controller_.Update(0), kRunRunning);
  EXPECT_EQ(controller_.journal, std::vector<std::string>{"S0.update"});
  EXPECT_EQ(controller_.GetModel()->GetData()->game_timer(), 0u);
  EXPECT_EQ(controller_.GetModel()->GetPlayer(0)->GetData()->persistent_stats().time_played(),
            0u);
}

// The frame goes on as long as states act without posting. S0 pushes S2, S2 is entered, updated,
// popped and freed, then S0 is updated again and posts, which ends the frame. S0 is not entered a
// second time when it returns to the top.
TEST_F(GameControllerTest, SeveralRuleStepsPassInOneFrameUntilACommandIsPosted) {
  controller_.SetModel(MakeFlowGame(2), false);
  controller_.on_create = [this](int number, ScriptState& state) {
    if (number == kMainGameState) {
      state.on_update = [this](ScriptState& s) {
        if (s.GetStep() == 0) {
          s.SetStep(1);
          // The step is raised before the push so that S0 goes on with its second branch when S2
          // is gone. The state machine frees the pushed state after its pop, so nothing here may
          // keep a pointer to it.
          s.GetStateMachine()->Push(controller_.CreateState(kPlayerFlowState));
        } else if (s.GetStep() == 1) {
          s.SetStep(2);
          WaitForever(s);
        }
      };
    } else {
      state.on_update = [](ScriptState& s) { s.GetStateMachine()->Pop(); };
    }
  };
  controller_.Start();
  controller_.journal.clear();
  EXPECT_EQ(controller_.Update(16), kRunRunning);
  EXPECT_EQ(controller_.journal,
            (std::vector<std::string>{"S0.update", "S2.enter", "S2.update", "S2.exit",
                                      "S2.deleted", "S0.update"}));
  EXPECT_TRUE(controller_.HasPendingCommands());
}

// Step -1 matches neither branch of the update, so the state does nothing until the done hook sets
// step 1. Update, done and second update all fall within one call.
TEST_F(GameControllerTest, CommandDoneReachesItsStateAndNextStepRunsAtOnce) {
  controller_.SetModel(MakeFlowGame(2), false);
  controller_.on_create = [](int, ScriptState& state) {
    state.on_update = [](ScriptState& s) {
      if (s.GetStep() == 0) {
        s.SetStep(-1);  // waiting
        s.GetController()->PostFeedbackCommand(kFeedbackNoRoom)->SetListener(&s);
      } else if (s.GetStep() == 1) {
        s.SetStep(2);
        WaitForever(s);
      }
    };
    state.on_done = [](ScriptState& s) { s.SetStep(1); };
  };
  controller_.Start();
  controller_.journal.clear();
  controller_.Update(16);
  // The feedback finished in its first step; the state went on in the same
  // frame and posted the next command.
  EXPECT_EQ(controller_.journal,
            (std::vector<std::string>{"S0.update", "S0.done", "S0.update"}));
}

// A command that finishes at its third step.
class ThreeStepCommand : public GameCommand {
 public:
  // The command changes nothing in the game; it exists only to stay pending for a known number of
  // queue steps.
  explicit ThreeStepCommand(KestraneController* controller) : GameCommand(controller, false) {}
  void Apply() override {}
  // Called once per frame here, it returns false for counts 1 and 2 and true at 3, which makes the
  // command finish in the third frame.
  bool UpdateHuman() override { return ++steps_ >= 3; }

 private:
  int steps_ = 0;
};

TEST_F(GameControllerTest, AWaitingTopStateIsLeftAloneUntilACommandFinishes) {
  controller_.SetModel(MakeFlowGame(2), false);
  controller_.on_create = [this](int, ScriptState& state) {
    state.on_update = [this](ScriptState& s) {
      if (s.GetStep() == 0) {
        s.SetStep(1);
        controller_.PostCommand(new ThreeStepCommand(&controller_))->SetListener(&s);
      } else if (s.GetStep() == 2) {
        s.SetStep(3);
        WaitForever(s);
      }
      // The state reports itself as waiting on each update. The report must not outlast the
      // command: when that finishes in frame three, the state has to be updated again at once.
      controller_.NoteTopStateWaiting(&s);
    };
    state.on_done = [](ScriptState& s) { s.SetStep(2); };
  };
  controller_.Start();
  controller_.journal.clear();
  // Two frames pass but the journal shows one update: the first frame posts the command and notes
  // the wait, the second only advances the command.
  controller_.Update(16);
  controller_.Update(16);
  EXPECT_EQ(controller_.journal, std::vector<std::string>{"S0.update"});
  // The command finishes in the third frame: the state goes on at once.
  controller_.Update(16);
  EXPECT_EQ(controller_.journal,
            (std::vector<std::string>{"S0.update", "S0.done", "S0.update"}));
  // Three frames of 16 make 48, so leaving the top state alone does not stop game time.
  EXPECT_EQ(controller_.GetModel()->GetData()->game_timer(), 48u) << "the clocks run on";
}

TEST_F(GameControllerTest, OnlyTheTopStateMayBeLeftAloneAndAStackChangeEndsIt) {
  Resume(GameModelData::CHECKPOINT_TURN_END);
  const std::vector<std::string> names = StackNames(controller_);
  ASSERT_EQ(names.size(), 3u);
  // This is a reference to the live stack, whose front is the bottom state and whose back is the
  // top. The names above are copies, because the top state is freed later while its name is still
  // needed.
  const std::deque<State*>& stack = controller_.GetStateMachine()->GetStack();
  controller_.journal.clear();
  // Neither the bottom state nor null is the top state, so both notes are ignored and the top
  // state gets its update as usual.
  controller_.NoteTopStateWaiting(stack.front());
  controller_.NoteTopStateWaiting(nullptr);
  controller_.Update(16);
  EXPECT_EQ(controller_.journal, std::vector<std::string>{names[2] + ".update"});

  controller_.NoteTopStateWaiting(stack.back());
  controller_.Update(16);
  EXPECT_EQ(controller_.journal.size(), 1u) << "the waiting top state is left alone";

  // The note was made for S4. Once the pop changes the stack it no longer counts, and S2, now on
  // top, is updated in the same frame in which S4 is exited and freed.
  controller_.GetStateMachine()->Pop();
  controller_.Update(16);
  EXPECT_EQ(controller_.journal,
            (std::vector<std::string>{names[2] + ".update", names[2] + ".exit",
                                      names[2] + ".deleted", names[1] + ".update"}));
}

TEST_F(GameControllerTest, GameStopsWhenTheLastStatePopsItself) {
  controller_.SetModel(MakeFlowGame(2), false);
  controller_.on_create = [](int, ScriptState& state) {
    state.on_enter = [](ScriptState& s) {
      s.GetController()->PostFeedbackCommand(kFeedbackNoRoom)->SetListener(&s);
    };
    // Popping from the done hook empties the stack in the middle of an update. That update must
    // already report the stop, and the following one must cope with an empty stack.
    state.on_done = [](ScriptState& s) { s.GetStateMachine()->Pop(); };
  };
  controller_.Start();
  EXPECT_EQ(controller_.Update(16), kRunStopped);
  EXPECT_EQ(controller_.Update(16), kRunStopped);
  // The state machine itself outlives its last state; only Quit or another game removes it.
  EXPECT_TRUE(controller_.GetStateMachine()->IsEmpty());
  EXPECT_EQ(ScriptState::live, live_before_);
}

// With no hooks set, S0 neither posts, pops nor says that it waits, so its updates could repeat
// without end. The controller gives up for this frame, logs a warning and keeps the game running.
TEST_F(GameControllerTest, IdleStateDoesNotHangTheFrame) {
  LogCapture log(kLogWarning);
  controller_.SetModel(MakeFlowGame(2), false);
  controller_.Start();
  EXPECT_EQ(controller_.Update(16), kRunRunning);
  EXPECT_TRUE(log.Contains("WARNING >> "));
}

TEST_F(GameControllerTest, QuitFreesStatesCommandsAndModel) {
  Resume(GameModelData::CHECKPOINT_TURN_END);
  controller_.Update(16);
  // A state popped but not yet removed, and commands pending.
  controller_.GetStateMachine()->Pop();
  controller_.PostFeedbackCommand(kFeedbackNoRoom);
  ASSERT_TRUE(controller_.HasPendingCommands());
  // S4 has been popped already, so S2 is the top state when Quit runs and the one that gets its
  // exit. Commands, states and model are all released although a pop and several commands are
  // still open.
  controller_.Quit();
  EXPECT_EQ(ScriptState::live, live_before_);
  EXPECT_EQ(controller_.GetModel(), nullptr);
  EXPECT_EQ(controller_.GetStateMachine(), nullptr);
  EXPECT_FALSE(controller_.HasPendingCommands());
  EXPECT_EQ(controller_.GetRunState(), kRunStopped);
  EXPECT_FALSE(controller_.GetTurnFlow());
  // The top state was exited; the others are freed without being entered again.
  EXPECT_NE(std::find(controller_.journal.begin(), controller_.journal.end(), "S2.exit"),
            controller_.journal.end());
}

TEST_F(GameControllerTest, RestartKeepsPlayersAndAdvisorAndBeginsWithTheInitialRoll) {
  auto model = MakeFlowGame(3, {false, true, false});
  model->GetData()->set_use_advisor(true);
  model->GetData()->set_gamemode(GameModelData::GAMEMODE_TIMED);
  model->GetData()->set_timedmode_timer(1234);
  model->GetPlayer(0)->GetData()->mutable_persistent_stats()->set_wins(5);
  model->GetData()->set_checkpoint(GameModelData::CHECKPOINT_TURN_END);
  // The address is kept only to compare it with the new model's; it must not be dereferenced after
  // Restart.
  const GameModel* old_model = model.get();
  controller_.SetModel(std::move(model), true);
  controller_.on_create = [](int, ScriptState& state) { state.on_enter = WaitForever; };
  controller_.Start();
  // This frame moves the clock from 1234 to 1218 and the game timer from 0 to 16. The rematch must
  // therefore add the two again to arrive at 1234.
  controller_.Update(16);

  controller_.Restart();
  const GameModel* fresh = controller_.GetModel();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old_model);
  ASSERT_EQ(fresh->GetPlayerCount(), 3);
  EXPECT_EQ(fresh->GetPlayer(1)->GetName(), "P1");
  EXPECT_TRUE(fresh->GetPlayer(1)->IsComputer());
  EXPECT_FALSE(fresh->GetPlayer(0)->IsComputer());
  // Persistent statistics such as wins go with the player into the new game, while the game's own
  // timer and checkpoint start over.
  EXPECT_EQ(fresh->GetPlayer(0)->GetData()->persistent_stats().wins(), 5u);
  EXPECT_TRUE(fresh->GetData()->use_advisor());
  EXPECT_EQ(fresh->GetData()->gamemode(), GameModelData::GAMEMODE_TIMED);
  EXPECT_EQ(fresh->GetData()->timedmode_timer(), 1234u) << "the whole length, not the time left";
  EXPECT_EQ(fresh->GetData()->game_timer(), 0u);
  EXPECT_EQ(fresh->GetData()->checkpoint(), GameModelData::CHECKPOINT_INITIAL);
  // A loaded controller resumes the new game at its initial checkpoint.
  EXPECT_EQ(StackNames(controller_), std::vector<std::string>{"S0"});
  EXPECT_EQ(StackSteps(controller_), std::vector<int>{kMainGameStepInitialRoll});
  EXPECT_FALSE(controller_.GetTurnFlow());
  EXPECT_EQ(controller_.GetRunState(), kRunRunning);
  // One state more than before means the three states of the old game are freed and only the new
  // S0 is alive.
  EXPECT_EQ(ScriptState::live, live_before_ + 1);
}

// The rematch plays the old game's mode; a timed one its whole length,
// which its time played and its time left give until the clock runs out
// (the end of the game still plays after that).
TEST_F(GameControllerTest, ARematchKeepsTheModeAndTheWholeLengthOfATimedGame) {
  // played and left are the clocks at loading, frames the deltas run before the restart, and
  // rematch_length the time the new game must begin with.
  struct Case {
    const char* what;
    GameModelData::GameMode mode;
    uint32_t played;
    uint32_t left;
    std::vector<uint32_t> frames;
    uint32_t rematch_length;
  };
  // The second case plays 416 of 1800000 and leaves 1799584, which add up to the whole again. In
  // the last, 1000 played and 500 left make 1500; adding the 16, 300 and 300 that pass after the
  // clock ran out would wrongly give 2116.
  const Case cases[] = {
      {"elimination", GameModelData::GAMEMODE_ELIMINATION, 0, 0, {16, 16}, 0},
      {"timed, under way", GameModelData::GAMEMODE_TIMED, 0, 1800000, {16, 400}, 1800000},
      {"timed, resumed from a save", GameModelData::GAMEMODE_TIMED, 1000000, 800000, {16}, 1800000},
      {"timed, ran out and ended", GameModelData::GAMEMODE_TIMED, 1000, 500, {500, 16, 300, 300}, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = MakeFlowGame(2);
    model->GetData()->set_gamemode(c.mode);
    model->GetData()->set_game_timer(c.played);
    model->GetData()->set_timedmode_timer(c.left);
    model->GetData()->set_checkpoint(GameModelData::CHECKPOINT_TURN_END);
    controller_.SetModel(std::move(model), true);
    controller_.on_create = [](int, ScriptState& state) { state.on_enter = WaitForever; };
    controller_.Start();
    for (uint32_t frame : c.frames) controller_.Update(frame);

    controller_.Restart();
    const GameModelData* rematch = controller_.GetModel()->GetData();
    EXPECT_EQ(rematch->gamemode(), c.mode);
    EXPECT_EQ(rematch->timedmode_timer(), c.rematch_length);
    EXPECT_EQ(rematch->game_timer(), 0u);
    // Ending the game here lets the next case load its own model into a controller with no game.
    controller_.Quit();
  }
}

class TempDir {
 public:
  // Only the path is built, nothing is created, so a name that was not saved before refers to a
  // file that does not exist.
  std::string File(const std::string& name) const { return folder_.Path() + "/" + name; }

 private:
  TempFolder folder_;
};

// A game of two players saved at a turn's start, with the time played.
void SaveTwoPlayerGame(const std::string& path, uint32_t game_timer = 0) {
  // The saver is not started: a model is all that SaveGame needs, and no state or command is
  // involved.
  HeadlessController saver;
  auto model = MakeFlowGame(2);
  model->GetData()->set_checkpoint(GameModelData::CHECKPOINT_TURN_START);
  model->GetData()->set_game_timer(game_timer);
  saver.SetModel(std::move(model), false);
  // A failed assertion leaves only this helper, which must return void for it; the caller carries
  // on and fails when it opens the file.
  ASSERT_TRUE(saver.SaveGame(path));
}

TEST_F(GameControllerTest, OpensSavedGamesAsResumedOrNewAndReplacesThePrevious) {
  TempDir dir;
  const std::string path = dir.File("SAVE_01");
  SaveTwoPlayerGame(path);
  // The second argument decides how the same file is taken: false resumes it with its turn flow,
  // true, as used further down, begins a new game from it.
  ASSERT_TRUE(controller_.OpenGame(path, false));
  EXPECT_TRUE(controller_.IsLoaded());
  // The turn flow follows from the saved turn-start checkpoint and is set on opening, before Start
  // is called.
  EXPECT_TRUE(controller_.GetTurnFlow());
  EXPECT_EQ(controller_.GetModel()->GetPlayerCount(), 2);
  controller_.on_create = [](int, ScriptState& state) { state.on_enter = WaitForever; };
  controller_.Start();
  EXPECT_EQ(StackNames(controller_), (std::vector<std::string>{"S0", "S2", "S4"}));

  // Opening another game ends the running one: states and model are freed.
  ASSERT_TRUE(controller_.OpenGame(path, true));
  // The old states are gone as soon as the file is opened, without waiting for the next Start.
  EXPECT_EQ(ScriptState::live, live_before_);
  EXPECT_FALSE(controller_.IsLoaded());
  EXPECT_FALSE(controller_.GetTurnFlow());
  EXPECT_EQ(controller_.GetStateMachine(), nullptr);

  LogCapture log(kLogError);
  // A failed open still ends the previous game, so the controller is left without a model and not
  // with the old one.
  EXPECT_FALSE(controller_.OpenGame(dir.File("missing"), false));
  EXPECT_EQ(controller_.GetModel(), nullptr);
  EXPECT_TRUE(log.Contains("Cannot open the saved game"));

  EXPECT_TRUE(controller_.OpenGame("", false));
  EXPECT_EQ(controller_.GetModel()->GetPlayerCount(), 0);
  EXPECT_FALSE(controller_.SaveGame(dir.File("no/such/folder/SAVE")));
}

// The clock the timed odds read, and the history records, is the game's
// own: on a controller that ran an hour before, a new game, a rematch and
// an empty game start it at 0, a resumed game at its saved time played.
TEST_F(GameControllerTest, EachGameStartsTheClockAtItsOwnTimePlayed) {
  TempDir dir;
  const std::string path = dir.File("SAVE_01");
  // The save carries 2400000 ms, which is 40 minutes of play, so a resumed clock cannot be
  // mistaken for one that starts at 0.
  SaveTwoPlayerGame(path, 2400000);
  struct Case {
    const char* what;
    std::function<void()> install;
    uint32_t clock;
  };
  // The cases build on each other and their order matters: the rematch restarts the game resumed
  // just before it, which shows that the saved 2400000 is not carried over.
  const Case cases[] = {
      {"a new game", [&] { controller_.SetModel(MakeFlowGame(2), false); }, 0},
      {"a resumed game", [&] { ASSERT_TRUE(controller_.OpenGame(path, false)); }, 2400000},
      {"a rematch", [&] { controller_.Restart(); }, 0},
      {"an empty new game", [&] { ASSERT_TRUE(controller_.OpenGame("", true)); }, 0},
  };
  controller_.on_create = [](int, ScriptState& state) { state.on_enter = WaitForever; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An hour is added to whatever the previous case left behind; in the first case there is no
    // game yet. None of that time may show after the install.
    controller_.Update(3600000);
    c.install();
    EXPECT_EQ(controller_.GetTotalTime(), c.clock);
    // Most of these games are installed but not started, and their clocks advance all the same.
    // The resumed one goes from 2400000 to 2400016, in the controller's total and in the model
    // alike.
    controller_.Update(16);
    EXPECT_EQ(controller_.GetTotalTime(), c.clock + 16);
    EXPECT_EQ(controller_.GetModel()->GetData()->game_timer(), c.clock + 16);
  }
}

}  // namespace
