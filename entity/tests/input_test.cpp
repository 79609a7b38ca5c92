// The mouse context's delivery and the time context's clock.
#include "engine/foundation/clock.h"
#include "entity/tests/support/entity_test_support.h"

namespace {

KVMouseContext& Mouse() { return *KVMouseContext::Instance(); }

std::shared_ptr<TestEntity> Listener(const char* label, bool answer) {
  auto entity = TestEntity::Create(label);
  entity->mouse_answer = answer;
  Mouse().SetListener(entity, true);
  return entity;
}

TEST_F(EntityTest, EveryListenerGetsTheEventAndTheLastAnswerCounts) {
  const struct {
    bool first;
    bool second;
  } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    // The context holds its listeners from case to case; without the reset the earlier ones would
    // still get events.
    KVMouseContext::Reset();
    const auto first = Listener("first", c.first);
    const auto second = Listener("second", c.second);
    // With {true, false} the result is false: the answers are not or-ed, and a true doesn't end
    // the delivery.
    EXPECT_EQ(c.second, Mouse().MouseDown(TPoint{1, 2}));
    EXPECT_EQ(c.second, Mouse().MouseMove(TPoint{3, 4}));
    EXPECT_EQ(c.second, Mouse().MouseUp(TPoint{5, 6}));
    for (const auto& e : {first, second}) {
      EXPECT_EQ((std::vector<std::string>{"down 1,2", "move 3,4", "up 5,6"}), e->hooks);
    }
  }
}

TEST_F(EntityTest, AListenerRegisteredTwiceGetsEachEventOnce) {
  const auto entity = Listener("e", true);
  Mouse().SetListener(entity, true);
  Mouse().MouseDown(TPoint{0, 0});
  EXPECT_EQ(1, entity->mouse_events);
  Mouse().SetListener(entity, false);
  Mouse().SetListener(entity, false);
  Mouse().SetListener(nullptr, true);
  // False shows that no listener is left: the repeated removal and the null registration had no
  // effect.
  EXPECT_FALSE(Mouse().MouseDown(TPoint{0, 0}));
  EXPECT_EQ(1, entity->mouse_events);
}

TEST_F(EntityTest, WithoutListenersEventsAnswerFalseAndMovesAreStillRecorded) {
  EXPECT_FALSE(Mouse().MouseDown(TPoint{1, 1}));
  EXPECT_FALSE(Mouse().MouseMove(TPoint{7, -3}));
  EXPECT_FALSE(Mouse().MouseUp(TPoint{1, 1}));
  EXPECT_EQ(7, Mouse().GetLastMousePoint().x);
  EXPECT_EQ(-3, Mouse().GetLastMousePoint().y);
}

TEST_F(EntityTest, ACapturedEntityStopsPressesOnly) {
  const auto listener = Listener("e", true);
  // Only the context can hold the captor once this statement ends, and the press below is still
  // blocked.
  Mouse().SetCapturedEntity(TestEntity::Create("captor"));
  EXPECT_FALSE(Mouse().MouseDown(TPoint{0, 0}));
  EXPECT_TRUE(Mouse().MouseMove(TPoint{0, 0}));
  EXPECT_TRUE(Mouse().MouseUp(TPoint{0, 0}));
  EXPECT_EQ(2, listener->mouse_events);
}

TEST_F(EntityTest, ListenersMayChangeTheListenersOrResetMidDelivery) {
  const auto first = Listener("first", false);
  auto second = Listener("second", true);
  first->on_mouse = [&] {
    Mouse().SetListener(second, false);
    Listener("late", false);
  };
  // The walk is over the listeners taken before the first call.
  EXPECT_TRUE(Mouse().MouseDown(TPoint{0, 0}));
  // The true returned above is the answer of second, although it was removed mid-delivery; had
  // late joined that delivery, its false would have come last.
  EXPECT_EQ(1, second->mouse_events);
  EXPECT_EQ((std::vector<std::string>{"first", "late"}), Labels(Mouse().GetListeners()));

  first->on_mouse = [] { KVMouseContext::Reset(); };
  EXPECT_FALSE(Mouse().MouseUp(TPoint{0, 0}));
  EXPECT_TRUE(Mouse().GetListeners().empty());
}

TEST_F(EntityTest, TicksMeasureTheEngineTimeBetweenThem) {
  // The first tick only sets the base, even when it reads 0. Differences behave as if taken modulo
  // 2^32 and read as signed: 0x10 minus 0xFFFFFFF0 gives 0x20, whereas 900 minus 1016 gives -116,
  // which counts as 0 while 900 becomes the base for 910.
  const struct {
    const char* what;
    std::vector<uint32_t> readings;
    std::vector<int32_t> elapsed;
    int32_t total;
  } cases[] = {
      {"the usual frames", {1000, 1016, 1049}, {0, 16, 33}, 49},
      {"a first reading of 0", {0, 16}, {0, 16}, 16},
      {"the time went back", {1000, 1016, 900, 910}, {0, 16, 0, 10}, 26},
      {"the time wrapped", {0xFFFFFFF0u, 0x10u}, {0, 0x20}, 0x20},
      {"the same reading", {500, 500}, {0, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KVTimeContext::Reset();
    const auto entity = TestEntity::Create("e");
    KVTimeContext::Instance()->Register(entity);
    for (size_t i = 0; i < c.readings.size(); ++i) {
      time_.Set(c.readings[i]);
      KVTimeContext::Instance()->Tick();
      EXPECT_EQ(c.elapsed[i], KVTimeContext::Instance()->GetLastElapsed()) << i;
    }
    EXPECT_EQ(c.total, KVTimeContext::Instance()->GetTotal());
    // The entity is updated on every tick with the same value, including the ticks that measured
    // 0.
    EXPECT_EQ(c.elapsed, entity->updates);
  }
}

TEST_F(EntityTest, AfterResetTheClockStartsAgain) {
  time_.Set(1000);
  KVTimeContext::Instance()->Tick();
  time_.Set(1100);
  KVTimeContext::Instance()->Tick();
  EXPECT_EQ(100, KVTimeContext::Instance()->GetTotal());
  KVTimeContext::Reset();
  time_.Set(1200);
  KVTimeContext::Instance()->Tick();
  // Had the reading of 1100 outlived the reset, this tick would have measured 100.
  EXPECT_EQ(0, KVTimeContext::Instance()->GetLastElapsed());
  EXPECT_EQ(0, KVTimeContext::Instance()->GetTotal());
}

// On a clock that stands a minute, the minute does not count; a tick on
// another clock than the last one measures nothing.
TEST_F(EntityTest, TicksOnAClockLeaveOutItsPauses) {
  KVTimeContext& context = *KVTimeContext::Instance();
  TClock clock;
  time_.Set(1000);
  clock.Start();
  context.Tick(clock);
  time_.Set(1016);
  context.Tick(clock);
  EXPECT_EQ(16, context.GetLastElapsed());
  clock.Pause();
  // The 60000 that pass here fall inside the pause, so the clock moves 16 from its last tick to
  // the one at 61032, and the total is 16 + 16.
  time_.Set(61016);
  clock.Start();
  time_.Set(61032);
  context.Tick(clock);
  EXPECT_EQ(16, context.GetLastElapsed());
  EXPECT_EQ(32, context.GetTotal());
  time_.Set(61048);
  context.Tick();
  EXPECT_EQ(0, context.GetLastElapsed()) << "the engine time after the clock";
  time_.Set(61064);
  context.Tick(clock);
  // On the clock 32 passed since its own last tick at 61032, but the tick in between used the
  // engine time, so there is no common base to subtract.
  EXPECT_EQ(0, context.GetLastElapsed()) << "the clock after the engine time";
}

TEST_F(EntityTest, EntitiesMayRegisterOthersOrResetMidTick) {
  KVTimeContext& clock = *KVTimeContext::Instance();
  auto first = TestEntity::Create("first");
  const auto second = TestEntity::Create("second");
  const auto late = TestEntity::Create("late");
  clock.Register(first);
  clock.Register(second);
  clock.Register(second);  // no duplicate check: updated twice
  first->on_update = [&] { KVTimeContext::Instance()->Register(late); };
  clock.Tick();
  EXPECT_EQ(2u, second->updates.size());
  EXPECT_TRUE(late->updates.empty());
  // The four are first, second twice and late, which is listed at once but was not updated in the
  // tick that registered it.
  EXPECT_EQ(4u, clock.GetEntities().size());

  // This callback replaces the one that registers late. Once it has run, the clock reference may
  // name a context that is gone, so the rest asks Instance() again.
  first->on_update = [] { KVTimeContext::Reset(); };
  first.reset();
  KVTimeContext::Instance()->Tick();
  // Two more updates despite the reset: the tick finishes with the entities it started with.
  EXPECT_EQ(4u, second->updates.size());
  EXPECT_TRUE(KVTimeContext::Instance()->GetEntities().empty());
}

}  // namespace
