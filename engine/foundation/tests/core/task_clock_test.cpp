/*
 * Drives task lists, clocks and timed tasks with a hand-stepped engine time, so due times can be
 * checked to the millisecond. A list owns what is added, calls DoTask in order and deletes a task
 * that answers false; Remove hands ownership back to the caller. A TAnimTask turns DoTask into one
 * or more calls of Animate and works out its next due time from a clock, or from the engine time
 * without one. FakeEngineTime has to be made before the clocks and tasks that read it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/anim_task.h"
#include "engine/foundation/clock.h"
#include "engine/foundation/host_paused_time.h"
#include "engine/foundation/task_list.h"
#include "fake_engine_time.h"

namespace {

// A task that records its runs and lifetime and does what the test asks.
struct Probe : TTask {
  Probe(std::string name, std::vector<std::string>* log, int* deaths) : name(std::move(name)), log(log), deaths(deaths) {}
  // Counts deletions, so a task left undeleted shows up as a wrong total.
  ~Probe() override { ++*deaths; }
  bool DoTask() override {
    log->push_back(name);
    return action ? action() : true;
  }
  std::string name;
  std::vector<std::string>* log;
  int* deaths;
  std::function<bool()> action;
};

// log and deaths belong to the fixture and outlive a list made inside a test, whose tasks write to
// them until they are deleted.
struct TaskListTest : ::testing::Test {
  Probe* Make(const std::string& name) { return new Probe(name, &log, &deaths); }
  std::vector<std::string> log;
  int deaths = 0;
};

TEST_F(TaskListTest, RunsInOrderAndDeletesFinished) {
  TTaskList list;
  Probe* a = Make("a");
  Probe* b = Make("b");
  b->action = [] { return false; };
  list.Add(a);
  list.Add(b);
  list.Run(0);
  list.Run(0);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "a"}), log);
  EXPECT_EQ(1, deaths);
  EXPECT_EQ(1, list.Count());
}

TEST_F(TaskListTest, SelfRemovalKeepsTaskAliveUnlessItFinishes) {
  TTaskList list;
  Probe* keep = Make("keep");
  Probe* quit = Make("quit");
  keep->action = [&] {
    EXPECT_TRUE(list.Remove(keep));
    return true;
  };
  quit->action = [&] {
    // Removing itself gives the task back, but answering false still has the list delete it, so
    // nobody else may.
    list.Remove(quit);
    return false;
  };
  list.Add(keep);
  list.Add(quit);
  list.Run(0);
  EXPECT_EQ(1, deaths);  // only the one that answered false
  EXPECT_FALSE(list.Contains(keep));
  EXPECT_FALSE(list.Remove(keep));
  delete keep;  // ownership came back
  EXPECT_EQ(2, deaths);
}

TEST_F(TaskListTest, RemovedTaskIsSkippedForTheRestOfTheRun) {
  TTaskList list;
  Probe* first = Make("first");
  Probe* second = Make("second");
  first->action = [&] {
    list.Remove(second);
    return true;
  };
  list.Add(first);
  list.Add(second);
  list.Run(0);
  EXPECT_EQ((std::vector<std::string>{"first"}), log);
  // Remove made the test its owner, so the list will not delete it.
  delete second;
}

TEST_F(TaskListTest, ClearInsideARunDeletesEachTaskOnceAfterIt) {
  TTaskList list;
  Probe* a = Make("a");
  Probe* b = Make("b");
  Probe* c = Make("c");
  b->action = [&] {
    // Clear during a run has to put off deletion: the lambda being executed is stored in b itself.
    // c is neither run nor leaked.
    list.Clear();
    EXPECT_EQ(0, deaths);  // nothing freed under the running task
    return true;
  };
  list.Add(a);
  list.Add(b);
  list.Add(c);
  list.Run(0);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), log);
  EXPECT_EQ(3, deaths);
  EXPECT_EQ(0, list.Count());
}

TEST_F(TaskListTest, ClearInsideARunThenFinishing) {
  TTaskList list;
  Probe* a = Make("a");
  a->action = [&] {
    list.Clear();
    return false;  // finished and cleared: still deleted exactly once
  };
  list.Add(a);
  list.Add(Make("b"));
  list.Run(0);
  EXPECT_EQ(2, deaths);
}

TEST_F(TaskListTest, TasksAddedDuringARun) {
  TTaskList list;
  Probe* a = Make("a");
  a->action = [&] {
    list.Add(Make("added-by-a"));
    a->action = nullptr;
    return true;
  };
  list.Add(a);
  list.Add(Make("b"));
  list.Run(0);
  // a is not the last task, so what it adds is still reached in this run, after b.
  EXPECT_EQ((std::vector<std::string>{"a", "b", "added-by-a"}), log);
}

TEST_F(TaskListTest, TaskAddedByTheLastTaskWaitsForTheNextRun) {
  TTaskList list;
  Probe* last = Make("last");
  last->action = [&] {
    list.Add(Make("added"));
    last->action = nullptr;
    return true;
  };
  list.Add(last);
  list.Run(0);
  EXPECT_EQ((std::vector<std::string>{"last"}), log);
  list.Run(0);
  EXPECT_EQ((std::vector<std::string>{"last", "last", "added"}), log);
}

TEST_F(TaskListTest, DestructorDeletesEverything) {
  {
    TTaskList list;
    list.Add(Make("a"));
    list.Add(Make("b"));
  }
  EXPECT_EQ(2, deaths);
}

// --------------------------------------------------------------------------
// Clocks

TEST(ClockTest, StartsPausedAtZeroAndResumesWithTheSpan) {
  FakeEngineTime time(5000);
  TClock clock;
  EXPECT_TRUE(clock.IsPaused());
  EXPECT_FALSE(clock.IsStarted());
  EXPECT_EQ(0u, clock.GetTime());
  time.Advance(300);
  // The first Start reports no paused span, although 300 ms went by since the clock was made.
  EXPECT_EQ(0u, clock.Start());
  EXPECT_EQ(0u, clock.GetTime());
  time.Advance(1500);
  EXPECT_EQ(1500u, clock.GetTime());
  EXPECT_EQ(0u, clock.Start());  // already running
  EXPECT_FALSE(clock.Pause());
  EXPECT_TRUE(clock.Pause());
  time.Advance(2000);
  EXPECT_EQ(1500u, clock.GetTime());
  // Start returns the 2000 ms spent paused, and the clock goes on from 1500.
  EXPECT_EQ(2000u, clock.Start());
  EXPECT_EQ(1500u, clock.GetTime());
  time.Advance(10);
  EXPECT_EQ(1510u, clock.GetTime());
  clock.Stop();
  EXPECT_TRUE(clock.IsPaused());
  EXPECT_EQ(0u, clock.GetTime());
  clock.SetTime(777);
  EXPECT_EQ(777u, clock.GetTime());
}

TEST(ClockTest, DefaultEngineTimeLeavesOutHostPauses) {
  ResetHostPausedTime();
  uint32_t before = DefaultEngineTime();
  AddHostPausedTime(60000);
  uint32_t after = DefaultEngineTime();
  // Subtracting first and then reading the result as signed also holds if the millisecond counter
  // wraps; 59000 leaves a second for the calls themselves.
  EXPECT_GT(static_cast<int32_t>(before - after), 59000);
  ResetHostPausedTime();
}

// --------------------------------------------------------------------------
// Timed tasks

struct Counter : TAnimTask {
  explicit Counter(TClock* clock = nullptr) : TAnimTask(clock) {}
  bool Animate() override {
    ++runs;
    return answer;
  }
  int runs = 0;
  bool answer = true;
};

TEST(AnimTaskTest, NewTaskIsDueAtOnceAndOneShotStaysDue) {
  FakeEngineTime time;
  Counter t;
  // The argument names the pass: 0 for timed tasks, 1 for per-frame ones.
  EXPECT_TRUE(t.Ready(0));
  EXPECT_FALSE(t.Ready(1));  // not per frame
  EXPECT_TRUE(t.DoTask());
  EXPECT_TRUE(t.Ready(0));  // a one-shot that answered true runs again
  t.Stop();
  EXPECT_FALSE(t.Ready(0));
  EXPECT_EQ(-1, t.TimeSinceDue());
}

TEST(AnimTaskTest, StartFromNowOrFromTheOldDueTime) {
  FakeEngineTime time(1000);
  Counter t;
  // Arguments: delay, repeat, count from now, replay missed runs. A new task is due at its
  // creation, 1000 here, so 200 is added to that.
  t.Start(200, true, false, false);  // absolute: old due 1000 + 200
  EXPECT_EQ(1200, t.GetDueTime());
  EXPECT_EQ(200, t.GetInterval());
  time.Advance(50);
  t.Start(100, false, true, false);  // relative: now + 100
  EXPECT_EQ(1150, t.GetDueTime());
  EXPECT_EQ(0, t.GetInterval());
  t.Stop();
  // Stop discarded the old due time, so the count is from 1050.
  t.Start(100, false, false, false);  // stopped: from now
  EXPECT_EQ(1150, t.GetDueTime());
  EXPECT_FALSE(t.Ready(0));
  time.Advance(100);
  EXPECT_TRUE(t.Ready(0));
  EXPECT_EQ(0, t.TimeSinceDue());
}

TEST(AnimTaskTest, LateRelativeTaskRunsOnceAndIsDueOneIntervalFromNow) {
  FakeEngineTime time(10000);
  Counter t;
  t.Start(100, true, true, true);
  time.Advance(100 + 3000);
  ASSERT_TRUE(t.Ready(0));
  t.DoTask();
  EXPECT_EQ(1, t.runs);
  // Due at 10100 and run at 13100, it is next due at 13200; counting from now leaves nothing to
  // replay, although that flag is set.
  EXPECT_EQ(static_cast<int32_t>(FakeEngineTime::Now() + 100), t.GetDueTime());
}

TEST(AnimTaskTest, CatchUpReplaysMissedIntervals) {
  FakeEngineTime time(10000);
  Counter t;
  t.Start(100, true, false, true);
  time.Advance(100 + 500);
  t.DoTask();
  // Due times 10100 to 10500 are each run, which moves the due time to 10600, the present.
  EXPECT_EQ(5, t.runs);  // one per 100 ms interval missed
  EXPECT_EQ(static_cast<int32_t>(FakeEngineTime::Now()), t.GetDueTime());

  Counter plain;
  plain.Start(100, true, false, false);
  time.Advance(100 + 500);
  plain.DoTask();
  EXPECT_EQ(1, plain.runs);
}

TEST(AnimTaskTest, MoreThanASecondLateDoesNotReplay) {
  FakeEngineTime time(10000);
  Counter t;
  t.Start(100, true, false, true);
  time.Advance(100 + 5000);
  t.DoTask();
  // At 5000 ms late the backlog is dropped: one run, and the next is due at 15200 instead of
  // 10200.
  EXPECT_EQ(1, t.runs);
  EXPECT_EQ(static_cast<int32_t>(FakeEngineTime::Now() + 100), t.GetDueTime());
}

TEST(AnimTaskTest, CatchUpOneShotDoesNotSpin) {
  FakeEngineTime time(10000);
  Counter t;
  t.Start(0, false, false, true);
  time.Advance(500);
  EXPECT_TRUE(t.DoTask());
  // With no interval the due time cannot move forward, so a replay loop must stop after one run.
  EXPECT_EQ(1, t.runs);
}

TEST(AnimTaskTest, PerFramePassAndTaskListEnds) {
  FakeEngineTime time;
  TTaskList list;
  auto* t = new Counter;
  t->SetPerFrame(true);
  t->Stop();  // also clears the per-frame flag
  EXPECT_FALSE(t->Ready(1));
  t->SetPerFrame(true);
  list.Add(t);
  list.Run(1);
  EXPECT_EQ(1, t->runs);
  t->answer = false;
  // Answering false makes the list delete t, so the pointer must not be used after this.
  list.Run(1);
  EXPECT_EQ(0, list.Count());
}

TEST(AnimTaskTest, SetClockKeepsTheTimeLeft) {
  FakeEngineTime time(50000);
  TClock clock;
  clock.Start();
  Counter t;
  t.Start(300, false, true, false);
  time.Advance(100);
  // Due at 50300 with the time at 50100; on the clock, which reads 100, that becomes 300.
  t.SetClock(&clock);  // 200 ms left on the engine time
  EXPECT_EQ(-200, t.TimeSinceDue());
  EXPECT_FALSE(t.Ready(0));
  clock.Pause();
  time.Advance(1000);
  EXPECT_FALSE(t.Ready(0));  // the clock is paused, so is the task
  clock.Start();
  time.Advance(200);
  EXPECT_TRUE(t.Ready(0));
  t.Stop();
  t.SetClock(nullptr);
  EXPECT_TRUE(t.IsStopped());
}

// How long the idle loop may leave a list: until its first timed task is
// due, never past a paused clock or a stopped task, at once for a repeating
// task past its time, the poll's pace for a task that wants every pass (or
// cannot say), and never beyond the caller's longest.
TEST(AnimTaskTest, TheListSaysHowLongItsTasksMayBeLeft) {
  FakeEngineTime time(20000);
  // Before the lists, which count their probes' deaths here as they go.
  std::vector<std::string> log;
  int deaths = 0;
  // Declared before the list, so it outlives the task that points to it.
  TClock paused;
  TTaskList list;
  EXPECT_EQ(100u, list.MsUntilReady(100)) << "no task";
  auto* stopped = new Counter;
  stopped->Stop();
  list.Add(stopped);
  auto* on_paused = new Counter(&paused);
  on_paused->Start(10, true, true, false);
  list.Add(on_paused);
  EXPECT_EQ(100u, list.MsUntilReady(100)) << "stopped, or on a clock that stands";
  auto* later = new Counter;
  later->Start(40, true, true, false);
  list.Add(later);
  auto* soon = new Counter;
  soon->Start(25, true, true, false);
  list.Add(soon);
  EXPECT_EQ(25u, list.MsUntilReady(100));
  EXPECT_EQ(20u, list.MsUntilReady(20));
  time.Advance(30);
  // soon was due 25 ms after the start and 30 have passed; the answer is 1 rather than 0.
  EXPECT_EQ(1u, list.MsUntilReady(100)) << "one is past its time";
  list.Run(0);
  // soon has just been set 25 ms ahead, so later, due at 40, comes first.
  EXPECT_EQ(10u, list.MsUntilReady(100)) << "the later one, 40 ms after it started";

  TTaskList polled;
  polled.Add(new Probe("cannot say", &log, &deaths));
  EXPECT_EQ(TTask::kPollMs, polled.MsUntilReady(100));
  EXPECT_EQ(5u, polled.MsUntilReady(5));
  TTaskList one_shot;
  auto* stays_due = new Counter;
  // It is due as soon as it starts and stays so; answering 1 ms here would keep the idle loop busy
  // for nothing.
  stays_due->Start(0, false, true, false);
  one_shot.Add(stays_due);
  one_shot.Run(0);
  EXPECT_EQ(TTask::kPollMs, one_shot.MsUntilReady(100)) << "a one-shot that stays due";
  list.Add(new Probe("cannot say", &log, &deaths));
  EXPECT_EQ(10u, list.MsUntilReady(100)) << "a timed task due sooner than the poll";
}

}  // namespace
