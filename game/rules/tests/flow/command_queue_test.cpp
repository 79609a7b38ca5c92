// The command queue: phases, listeners, history, trace and stopping.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "game/rules/command.h"
#include "game/rules/command_listener.h"
#include "game/rules/controller.h"
#include "game/rules/model_commands.h"

namespace {

// A command whose phases finish after a set number of calls each.
class ProbeCommand : public Command {
 public:
  // Each count is the number of the call on which that phase finishes: with update_calls 3, the
  // first two calls answer false and the third true.
  ProbeCommand(Controller* controller, std::string name, int begin_calls = 1,
               int update_calls = 1, int end_calls = 1, bool recordable = true)
      : Command(controller, recordable),
        name_(std::move(name)),
        begin_left_(begin_calls),
        update_left_(update_calls),
        end_left_(end_calls) {}
  ~ProbeCommand() override { ++destroyed; }

  std::string ToString() const override { return name_; }
  // The count drops before the test, so 1 finishes on the first call, and calls after the last one
  // go on answering true.
  bool BeginHuman() override { return --begin_left_ <= 0; }
  bool UpdateHuman() override { return --update_left_ <= 0; }
  bool EndHuman() override { return --end_left_ <= 0; }
  bool BeginAI() override { return true; }
  bool UpdateAI() override { return true; }
  bool EndAI() override { return true; }
  // Goes straight to the human variant, so these tests need neither a model nor a current player;
  // the computer variants above only satisfy the interface.
  bool Begin() override { return BeginHuman(); }
  bool Update() override { return UpdateHuman(); }
  bool End() override { return EndHuman(); }
  void Apply() override { ++applied; }

  int applied = 0;
  // Shared by all tests and never reset, so a test takes the value beforehand and compares the
  // difference.
  static inline int destroyed = 0;

 private:
  std::string name_;
  int begin_left_;
  int update_left_;
  int end_left_;
};

// Owns its commands by deleting them in DisposeCommand, and counts those calls apart from the
// destructor's count in ProbeCommand.
class QueueController : public Controller {
 public:
  void DisposeCommand(Command* command) override {
    ++disposed;
    delete command;
  }
  int disposed = 0;
};

// Records the names of the commands it is told about.
class Recorder : public ICommandListener {
 public:
  void OnCommandDone(Command* command) override {
    // The text is copied before the callback runs, so told stays readable after the command is
    // deleted.
    told.push_back(command->ToString());
    if (then) then(command);
  }
  std::vector<std::string> told;
  std::function<void(Command*)> then;
};

TEST(CommandStepTest, PassesEveryPhaseThatAnswersAtOnceInOneStep) {
  QueueController controller;
  ProbeCommand command(&controller, "quick");
  EXPECT_EQ(Command::Step(&command), kPhaseDone);
  EXPECT_EQ(command.applied, 1);
  // Stepping a finished command again is harmless: it answers done and does not apply a second
  // time.
  EXPECT_EQ(Command::Step(&command), kPhaseDone);
  EXPECT_EQ(command.applied, 1) << "Apply runs exactly once";
}

TEST(CommandStepTest, StopsAtTheFirstPhaseThatIsNotDone) {
  struct Case {
    int begin, update, end;
    std::vector<int> phases;  // phase after each step
  };
  // In the first case, step 1 passes Begin and uses one of three update calls, step 2 uses
  // another, and step 3 finishes Update and goes on through End. A step thus goes through as many
  // phases as answer true and reports the one that held it up.
  const Case cases[] = {
      {1, 3, 1, {kPhaseUpdate, kPhaseUpdate, kPhaseDone}},
      {2, 1, 1, {kPhaseBegin, kPhaseDone}},
      {1, 1, 2, {kPhaseEnd, kPhaseDone}},
      {2, 2, 2, {kPhaseBegin, kPhaseUpdate, kPhaseEnd, kPhaseDone}},
  };
  for (const Case& c : cases) {
    QueueController controller;
    ProbeCommand command(&controller, "slow", c.begin, c.update, c.end);
    for (size_t i = 0; i < c.phases.size(); ++i) {
      EXPECT_EQ(Command::Step(&command), c.phases[i])
          << "begin " << c.begin << " update " << c.update << " end " << c.end << " step " << i;
    }
    EXPECT_EQ(command.applied, 1);
  }
}

TEST(CommandQueueTest, ListenerIsToldInTheFrameOfTheLastPhase) {
  QueueController controller;
  controller.Start();
  Recorder recorder;
  auto* command = new ProbeCommand(&controller, "waits", 1, 3, 1);
  // The listener may be set after posting because PostCommand does not step the command; that
  // waits for ProcessCommands.
  controller.PostCommand(command)->SetListener(&recorder);
  EXPECT_EQ(controller.ProcessCommands(), kRunRunning);
  EXPECT_EQ(controller.ProcessCommands(), kRunRunning);
  EXPECT_TRUE(recorder.told.empty());
  // The third call is the last that Update needs. End, the report to the listener, the removal
  // from the queue and the disposal all happen within it.
  controller.ProcessCommands();
  EXPECT_EQ(recorder.told, std::vector<std::string>{"waits"});
  EXPECT_FALSE(controller.HasPendingCommands());
  EXPECT_EQ(controller.disposed, 1);
}

TEST(CommandQueueTest, ReportsCommandsFinishingTogetherInPostingOrder) {
  QueueController controller;
  controller.Start();
  Recorder recorder;
  controller.PostCommand(new ProbeCommand(&controller, "first", 1, 2))->SetListener(&recorder);
  controller.PostCommand(new ProbeCommand(&controller, "second"))->SetListener(&recorder);
  controller.PostCommand(new ProbeCommand(&controller, "third", 1, 2))->SetListener(&recorder);
  controller.ProcessCommands();
  // The first call finishes only the second command, as the others need two updates. A slow
  // command therefore does not hold up those posted after it.
  EXPECT_EQ(recorder.told, std::vector<std::string>{"second"});
  controller.ProcessCommands();
  // Both finish in the second call and are reported in the order they were posted.
  EXPECT_EQ(recorder.told, (std::vector<std::string>{"second", "first", "third"}));
}

TEST(CommandQueueTest, CommandPostedByAListenerIsSteppedOnlyAtTheNextCall) {
  QueueController controller;
  controller.Start();
  Recorder recorder;
  ProbeCommand* follow_up = nullptr;
  recorder.then = [&](Command* done) {
    // The recorder listens to the follow-up too; without this test its report would post yet
    // another command.
    if (done->ToString() != "first") return;
    follow_up = new ProbeCommand(&controller, "follow-up");
    controller.PostCommand(follow_up)->SetListener(&recorder);
  };
  controller.PostCommand(new ProbeCommand(&controller, "first"))->SetListener(&recorder);
  controller.ProcessCommands();
  ASSERT_NE(follow_up, nullptr);
  // Reading the pointer is fine here because the command is still pending. The next call finishes
  // and disposes of it, so it is not touched after that.
  EXPECT_EQ(follow_up->GetPhase(), kPhaseNew);
  EXPECT_EQ(follow_up->applied, 0);
  EXPECT_EQ(recorder.told, std::vector<std::string>{"first"});
  controller.ProcessCommands();
  EXPECT_EQ(recorder.told, (std::vector<std::string>{"first", "follow-up"}));
}

// A command posted where an ended one lay in memory still has its own
// number: the queue's count when it was taken.
TEST(CommandQueueTest, EachCommandKeepsTheNumberItWasPostedWith) {
  QueueController controller;
  controller.Start();
  std::vector<uint64_t> numbers;
  for (int i = 0; i < 3; ++i) {
    Command* command = controller.PostCommand(new ProbeCommand(&controller, "c" + std::to_string(i)));
    // Saved before ProcessCommands, which finishes the command and deletes it.
    numbers.push_back(command->GetPostNumber());
    // Numbers start at 0 and are the count before posting: the first command has number 0 while
    // the count is already 1.
    EXPECT_EQ(command->GetPostNumber() + 1, controller.GetPostedCount());
    controller.ProcessCommands();
  }
  EXPECT_EQ(numbers, (std::vector<uint64_t>{0, 1, 2}));
}

TEST(CommandQueueTest, StepsNothingUnlessRunning) {
  QueueController controller;
  // Start is not called, so the command stays in the queue and alive, and applied can be read
  // below.
  auto* command = new ProbeCommand(&controller, "idle");
  controller.PostCommand(command);
  EXPECT_EQ(controller.ProcessCommands(), kRunIdle);
  EXPECT_EQ(command->applied, 0);
}

TEST(CommandQueueTest, StopDropsAndDisposesPendingCommandsUnreported) {
  QueueController controller;
  controller.Start();
  Recorder recorder;
  // Five updates keep both commands pending after the single call below, so Stop has something to
  // drop.
  controller.PostCommand(new ProbeCommand(&controller, "a", 1, 5))->SetListener(&recorder);
  controller.PostCommand(new ProbeCommand(&controller, "b", 1, 5))->SetListener(&recorder);
  controller.ProcessCommands();
  controller.Stop();
  EXPECT_TRUE(controller.IsStopped());
  EXPECT_FALSE(controller.HasPendingCommands());
  EXPECT_EQ(controller.disposed, 2);
  // One more call after Stop shows that the dropped commands are not reported late either.
  controller.ProcessCommands();
  EXPECT_TRUE(recorder.told.empty());
}

TEST(CommandQueueTest, ListenerThatStopsTheQueueLeavesNothingDangling) {
  QueueController controller;
  controller.Start();
  Recorder recorder;
  // Stops the queue from inside the report of a, while ProcessCommands is still at work on the
  // same commands.
  recorder.then = [&](Command*) { controller.Stop(); };
  const int destroyed_before = ProbeCommand::destroyed;
  controller.PostCommand(new ProbeCommand(&controller, "a"))->SetListener(&recorder);
  controller.PostCommand(new ProbeCommand(&controller, "b"))->SetListener(&recorder);
  controller.PostCommand(new ProbeCommand(&controller, "c", 1, 4))->SetListener(&recorder);
  controller.ProcessCommands();
  // b is finished in the same call but is no longer reported, because the stop came in the report
  // before it.
  EXPECT_EQ(recorder.told, std::vector<std::string>{"a"});
  EXPECT_FALSE(controller.HasPendingCommands());
  // One finished and reported, one finished but unreported, one still waiting: all three are
  // freed. Equal counts here and in disposed show that each went through DisposeCommand once.
  EXPECT_EQ(ProbeCommand::destroyed - destroyed_before, 3);
  EXPECT_EQ(controller.disposed, 3);
}

TEST(CommandQueueTest, DestructorFreesPendingCommands) {
  const int destroyed_before = ProbeCommand::destroyed;
  {
    QueueController controller;
    controller.PostCommand(new ProbeCommand(&controller, "left"));
  }
  // Counted in the command's destructor, not by disposed: the controller is gone by now, and a
  // base class destructor can no longer reach an override in QueueController.
  EXPECT_EQ(ProbeCommand::destroyed - destroyed_before, 1);
}

TEST(CommandQueueTest, HistoryKeepsRecordableTextsAndTraceShowsEveryCommand) {
  // Captures from the trace level on and is created first, so the lines written while posting are
  // caught.
  LogCapture log(kLogTrace);
  HeadlessController controller;
  controller.SetModel(MakeFlowGame(3), false);
  auto* pay = controller.PostMoneyTransactionCommand(kPayBankruptLeftover, 0, -1, 2000);
  controller.PostBuyChoiceCommand();
  // Both commands are already posted, but only the payment is in the history; the buy choice shows
  // up just in the trace. The text is written at posting, as ProcessCommands has not run.
  EXPECT_EQ(controller.GetHistory(), std::vector<std::string>{"PAY_COMMAND:0|-1|2000"});
  // The check ends at the bracket, so it does not depend on what the trace puts after it.
  EXPECT_TRUE(log.Contains("TRACE >> > PAY_COMMAND:0|-1|2000 ("));
  EXPECT_TRUE(log.Contains("TRACE >> > BUY_CHOICE_COMMAND ("));
  EXPECT_TRUE(pay->IsRecordable());
}

// Which phase variant runs, by whether the current player is a computer
// player and whether the command has computer phases.
class DispatchProbe : public GameCommand {
 public:
  // Leaves Begin, Update and End alone, unlike ProbeCommand, so that the choice made by
  // GameCommand is what runs. Each call notes the phase letter, B, U or E, then H for human or A
  // for computer.
  DispatchProbe(KestraneController* controller, bool ai_phases)
      : GameCommand(controller, false), ai_phases_(ai_phases) {}
  bool BeginHuman() override { return Note("BH"); }
  bool UpdateHuman() override { return Note("UH"); }
  bool EndHuman() override { return Note("EH"); }
  bool BeginAI() override { return Note("BA"); }
  bool UpdateAI() override { return Note("UA"); }
  bool EndAI() override { return Note("EA"); }
  bool HasAIPhases() const override { return ai_phases_; }
  void Apply() override {}
  std::string calls;

 private:
  bool Note(const char* name) {
    calls += name;
    // Every phase finishes at once, so a single Step runs all three and calls holds the full
    // sequence.
    return true;
  }
  bool ai_phases_;
};

TEST(GameCommandTest, DispatchFollowsTheCurrentPlayerAtEveryCall) {
  struct Case {
    int current;
    bool ai_phases;
    const char* expected;
  };
  const Case cases[] = {
      {0, false, "BHUHEH"},  // human, no computer phases
      {0, true, "BHUHEH"},   // human
      {1, false, "BHUHEH"},  // computer, but the command has no computer phases
      {1, true, "BAUAEA"},   // computer
  };
  for (const Case& c : cases) {
    HeadlessController controller;
    controller.SetModel(MakeFlowGame(2, {false, true}), false);
    // Set after SetModel, since the current player belongs to the model.
    controller.GetModel()->SetCurrentPlayerId(c.current);
    DispatchProbe probe(&controller, c.ai_phases);
    EXPECT_EQ(Command::Step(&probe), kPhaseDone);
    // Only the last case takes the computer phases: both conditions must hold, a computer as
    // current player and a command that has such phases.
    EXPECT_EQ(probe.calls, c.expected) << "current " << c.current << " ai " << c.ai_phases;
  }
  // The test is made again at every call: a change of current player between
  // phases changes the variant.
  HeadlessController controller;
  controller.SetModel(MakeFlowGame(2, {false, true}), false);
  DispatchProbe probe(&controller, true);
  EXPECT_TRUE(probe.Begin());
  // Begin ran for human player 0 and gave BH; Update now runs for computer player 1 and gives UA.
  // A command must not count on both phases being of the same variant.
  controller.GetModel()->SetCurrentPlayerId(1);
  EXPECT_TRUE(probe.Update());
  EXPECT_EQ(probe.calls, "BHUA");
}

}  // namespace
