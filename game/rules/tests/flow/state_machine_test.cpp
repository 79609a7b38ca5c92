// The state stack and the time-weighted random picker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/game_random.h"
#include "flow_fixture.h"
#include "game/rules/state_machine.h"
#include "game/rules/timed_outcome.h"

namespace {

// Records the listener calls and deletes removed states, as the controller
// does.
class Owner : public IStateMachineListener {
 public:
  explicit Owner(std::vector<std::string>* journal) : journal_(journal) {}
  void OnPush(State* state) override { journal_->push_back("push " + state->GetName()); }
  void OnPop(State* state) override { journal_->push_back("pop " + state->GetName()); }
  void OnRemoved(State* state) override {
    // The name is read before the delete, so "removed B" stands ahead of "B.deleted" in the
    // journal. The pointer is dead once this call returns.
    journal_->push_back("removed " + state->GetName());
    delete state;
  }

 private:
  std::vector<std::string>* journal_;
};

class StateMachineTest : public ::testing::Test {
 protected:
  StateMachineTest() : owner_(&journal_) { machine_.AddListener(&owner_); }
  // Frees whatever a test left on the stack while the owner and the journal still exist, as
  // members are destroyed only after this body has run.
  ~StateMachineTest() override { machine_.ReleaseAll(); }

  // Returns a raw pointer that nothing owns until it is pushed; a state that is made but never
  // pushed would leak.
  ScriptState* Make(const std::string& name) {
    return new ScriptState(&machine_, nullptr, name, &journal_);
  }

  // Declared first so that it is built before, and destroyed after, the owner and the states that
  // write to it through a pointer.
  std::vector<std::string> journal_;
  Owner owner_;
  StateMachine machine_;
};

TEST_F(StateMachineTest, PushTellsListenersThenEnters) {
  LogCapture log(kLogTrace);
  machine_.Push(Make("A"));
  EXPECT_EQ(journal_, (std::vector<std::string>{"push A", "A.enter"}));
  EXPECT_TRUE(log.Contains("TRACE >> StateMachine: P--> A\n"));
}

TEST_F(StateMachineTest, PoppedStateLivesUntilTheNextUpdate) {
  ScriptState* a = Make("A");
  ScriptState* b = Make("B");
  machine_.Push(a);
  machine_.Push(b);
  journal_.clear();

  // B pops itself inside its command callback and goes on running there.
  b->on_done = [&](ScriptState& self) {
    self.GetStateMachine()->Pop();
    self.Note("still-alive");
  };
  b->OnCommandDone(nullptr);
  EXPECT_EQ(journal_, (std::vector<std::string>{"B.done", "pop B", "B.exit", "B.still-alive"}));
  // Pop only moves the state to the removed list. Deleting it there would free the object whose
  // callback is still running.
  EXPECT_EQ(machine_.GetRemoved(), std::vector<State*>{b});
  EXPECT_EQ(machine_.Top(), a);

  journal_.clear();
  // Removed states go first, then the new top is updated. The result is true because A is still on
  // the stack.
  EXPECT_TRUE(machine_.Update());
  EXPECT_EQ(journal_, (std::vector<std::string>{"removed B", "B.deleted", "A.update"}));
}

TEST_F(StateMachineTest, UpdateReportsAnEmptyStackAfterTheRemovals) {
  LogCapture log(kLogTrace);
  machine_.Push(Make("A"));
  machine_.Pop();
  EXPECT_TRUE(log.Contains("TRACE >> StateMachine: <-- A\n"));
  journal_.clear();
  EXPECT_FALSE(machine_.Update());
  EXPECT_EQ(journal_, (std::vector<std::string>{"removed A", "A.deleted"}));
}

TEST_F(StateMachineTest, PopAndPopImmediateOnAnEmptyStackDoNothing) {
  machine_.Pop();
  machine_.PopImmediate();
  EXPECT_TRUE(journal_.empty());
  EXPECT_FALSE(machine_.Update());
}

TEST_F(StateMachineTest, PopImmediateRemovesAtOnceWithoutTrace) {
  LogCapture log(kLogTrace);
  machine_.Push(Make("A"));
  machine_.Push(Make("B"));
  journal_.clear();
  machine_.PopImmediate();
  // The steps that Pop and the next Update share between them all happen inside this one call, so
  // a state must not use it on itself and go on running.
  EXPECT_EQ(journal_, (std::vector<std::string>{"pop B", "B.exit", "removed B", "B.deleted"}));
  EXPECT_FALSE(log.Contains("<--"));
  EXPECT_TRUE(machine_.GetRemoved().empty());
  EXPECT_EQ(machine_.GetDepth(), 1);
}

TEST_F(StateMachineTest, OnlyTheTopStateIsUpdated) {
  ScriptState* a = Make("A");
  // A pushes B during the first Update. Were A updated again, a second B would be pushed and show
  // up in the journal.
  a->on_update = [&](ScriptState&) { machine_.Push(Make("B")); };
  machine_.Push(a);
  machine_.Update();
  journal_.clear();
  machine_.Update();
  EXPECT_EQ(journal_, std::vector<std::string>{"B.update"});
}

TEST_F(StateMachineTest, ReleaseAllFreesStackAndRemovedList) {
  // The count is shared by all ScriptState objects, so it is compared with its value at the start
  // and not with zero. C waits on the removed list while A and B are on the stack.
  const int live_before = ScriptState::live;
  machine_.Push(Make("A"));
  machine_.Push(Make("B"));
  machine_.Push(Make("C"));
  machine_.Pop();
  machine_.ReleaseAll();
  EXPECT_EQ(ScriptState::live, live_before);
  EXPECT_TRUE(machine_.IsEmpty());
  EXPECT_TRUE(machine_.GetRemoved().empty());
}

TEST(TimedOutcomeTest, PicksByRowAndDraw) {
  // The cases sit on both sides of each border. At 0 ms, draws 0 to 167 give -1, 168 to 367 give
  // 1, 368 to 734 give 2 and 735 to 999 give 3.
  struct Case {
    uint32_t ms;
    int r;
    int expected;
  };
  const uint32_t minute = 60000;
  const Case cases[] = {
      {0, 0, -1},          {0, 167, -1},        {0, 168, 1},         {0, 367, 1},
      {0, 368, 2},         {0, 734, 2},         {0, 735, 3},         {0, 999, 3},
      // 9:59 is still row 0, 10:00 row 1 (same first values, row 1's third
      // value ends at 734 too).
      {10 * minute - 1000, 167, -1},              {10 * minute, 734, 2},
      {20 * minute, 267, -1},  {20 * minute, 268, 1},  {20 * minute, 800, 2},
      {20 * minute, 801, 3},   {30 * minute, 114, -1}, {30 * minute, 514, 1},
      {40 * minute, 790, 2},   {50 * minute, 421, -1}, {50 * minute, 684, 1},
      {180 * minute, 842, 2},  {180 * minute, 843, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickTimedOutcome(c.ms, c.r), c.expected) << c.ms << " ms, r " << c.r;
  }
}

TEST(TimedOutcomeTest, DrawsOneNumberFromTheGameStream) {
  GameSrand(77);
  const int r = GameRand() % 1000;
  const int next = GameRand();
  // The same seed replays the same stream. Had the call drawn no number or two, the stream would
  // be out of step with the second number kept above.
  GameSrand(77);
  EXPECT_EQ(GetTimedOutcome(3 * 3600000u), PickTimedOutcome(3 * 3600000u, r));
  EXPECT_EQ(GameRand(), next);
}

}  // namespace
