// The collision context's lists, draw order, frame step, drawing and
// snapshots.
#include <cmath>
#include <limits>

#include "entity/collision_rect.h"
#include "entity/tests/support/entity_test_support.h"

namespace {

class ContextTest : public EntityTest {
 protected:
  // The kind is set last because setting it puts the entity on its context list, and a depth
  // entity that moves afterwards keeps its place. The context owns what it lists, so tests may
  // drop the result; with kPlacementNone nothing but the caller holds the entity.
  std::shared_ptr<TestEntity> Make(const std::string& label, float y, int32_t kind) {
    auto entity = TestEntity::Create(label);
    entity->draw_log = &log_;
    entity->SetPosition(TVec2(0, y));
    entity->SetPlacementKind(kind);
    return entity;
  }
  KVCollisionContext& Context() { return *KVCollisionContext::Instance(); }
  std::vector<std::string> DrawOrder() { return Labels(Context().GetDrawOrder()); }

  std::vector<std::string> log_;
};

TEST_F(ContextTest, MovingEntitiesKeepQueueOrderWithinAWholePixelRow) {
  const auto high = Make("10.9", 10.9f, kPlacementDynamic);
  const auto low = Make("10.2", 10.2f, kPlacementDynamic);
  // Both y values lie in pixel row 10, so 10.9 stays ahead of the smaller 10.2 because it was
  // added first.
  EXPECT_EQ((std::vector<std::string>{"10.9", "10.2"}), DrawOrder());
  // The merge compares the depth entity with the front moving entity only.
  const auto depth = Make("10.5", 10.5f, kPlacementDepth);
  EXPECT_EQ((std::vector<std::string>{"10.5", "10.9", "10.2"}), DrawOrder());
  // On equal y the depth entity comes first.
  const auto same = Make("same", 10.9f, kPlacementDepth);
  const auto before = Make("9", 9.0f, kPlacementDynamic);
  const auto after = Make("11", 11.0f, kPlacementDynamic);
  // The moving rows give 9, 10.9, 10.2, 11 and the depth list gives 10.5, same. The merge takes 9
  // before 10.5, then 10.5 before 10.9, then the tie for same, and only then the rest of the
  // moving queue, which leaves 10.2 behind three larger values.
  EXPECT_EQ((std::vector<std::string>{"9", "10.5", "same", "10.9", "10.2", "11"}), DrawOrder());
}

TEST_F(ContextTest, TheDepthListIsSortedStablyAndOnlyWhenItChanges) {
  const auto b = Make("b", 20, kPlacementDepth);
  const auto a = Make("a", 10, kPlacementDepth);
  const auto b2 = Make("b2", 20, kPlacementDepth);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "b2"}), Labels(Context().GetDepthList()));
  // A depth entity that moves keeps its place until the list changes.
  a->SetPosition(TVec2(0, 30));
  EXPECT_EQ((std::vector<std::string>{"a", "b", "b2"}), Labels(Context().GetDepthList()));
  const auto c = Make("c", 25, kPlacementDepth);
  // Adding c sorts the whole list by the present values 20, 20, 25 and 30, so a now goes last
  // while b and b2 keep their order.
  EXPECT_EQ((std::vector<std::string>{"b", "b2", "c", "a"}), Labels(Context().GetDepthList()));
}

TEST_F(ContextTest, EntitiesAtNaNOrFarAwayAreStillDrawn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Make("nan depth", nan, kPlacementDepth);
  Make("far depth", -3e9f, kPlacementDepth);
  Make("mid depth", 5, kPlacementDepth);
  Make("nan moving", nan, kPlacementDynamic);
  Make("far moving", 2e9f, kPlacementDynamic);
  Make("low moving", -inf, kPlacementDynamic);
  Make("mid moving", 6, kPlacementDynamic);
  // NaN ranks behind every number in both lists, and the depth entity still wins that tie. Casting
  // NaN, an infinity or -3e9 to int32_t is undefined in C++, so the pixel row of such a y can't
  // come from a plain cast.
  EXPECT_EQ((std::vector<std::string>{"low moving", "far depth", "mid depth", "mid moving", "far moving",
                                      "nan depth", "nan moving"}),
            DrawOrder());
}

TEST_F(ContextTest, StepWalksTheMovingQueueAndRebuildsWhenSomethingMoved) {
  const auto walker = Make("walker", 0, kPlacementDynamic);
  const auto depth = Make("depth", 5, kPlacementDepth);
  EXPECT_EQ((std::vector<std::string>{"walker", "depth"}), DrawOrder());
  walker->MoveTo(nullptr, TVec2(0, 10));

  Context().Step(0);  // nothing moves, nothing is rebuilt
  EXPECT_EQ(TVec2(0, 0), walker->GetPosition());
  EXPECT_FALSE(Context().IsDirty());
  // A path is set, yet no time has passed, so not even the direction hook has fired.
  EXPECT_TRUE(walker->hooks.empty());

  Context().Step(100);  // 10 pixels at 100 a second
  EXPECT_EQ(TVec2(0, 10), walker->GetPosition());
  EXPECT_TRUE(Context().IsDirty());
  EXPECT_EQ((std::vector<std::string>{"depth", "walker"}), DrawOrder());

  Context().Step(16);  // at rest: the order stays as it is
  EXPECT_FALSE(Context().IsDirty());
  EXPECT_EQ((std::vector<std::string>{"down", "reached", "finished"}), walker->hooks);
}

TEST_F(ContextTest, TheLayeredListHoldsAnEntityOnceTheMovingQueueAsOftenAsAdded) {
  // Kind none keeps the entity off the lists, so the counts below come from the direct additions
  // alone.
  const auto entity = Make("e", 0, kPlacementNone);
  Context().AddLayeredEntity(entity);
  Context().AddLayeredEntity(entity);
  EXPECT_EQ(1u, Context().GetLayeredList().size());
  Context().AddDynamicEntity(entity);
  Context().AddDynamicEntity(entity);
  EXPECT_EQ(2u, Context().GetMovingQueue().size());
  EXPECT_EQ((std::vector<std::string>{"e", "e"}), DrawOrder());
  entity->MoveTo(nullptr, TVec2(0, 10));
  Context().Step(50);  // stepped twice: 5 + 5 pixels
  EXPECT_EQ(TVec2(0, 10), entity->GetPosition());

  Context().RemoveDynamicEntity(entity);
  EXPECT_EQ(1u, Context().GetMovingQueue().size());
  Context().RemoveLayeredEntity(entity);
  Context().ClearLayeredEntities();
  EXPECT_TRUE(Context().GetLayeredList().empty());
}

TEST_F(ContextTest, RemovingAnAbsentEntityOnlyMarksTheOrderDirty) {
  const auto depth = Make("depth", 5, kPlacementDepth);
  const auto stranger = Make("stranger", 0, kPlacementNone);
  // A step in which nothing moves leaves the order clean, so the mark seen next can only come from
  // the removal. The second step does the same before the removal from the moving queue.
  Context().Step(16);
  ASSERT_FALSE(Context().IsDirty());
  Context().RemoveSortedEntity(stranger);
  EXPECT_TRUE(Context().IsDirty());
  Context().Step(16);
  Context().RemoveDynamicEntity(stranger);
  EXPECT_TRUE(Context().IsDirty());
  EXPECT_EQ((std::vector<std::string>{"depth"}), DrawOrder());
}

TEST_F(ContextTest, DrawGoesInDepthOrderThenTheLayeredList) {
  Make("layered", -100, kPlacementLayered);
  Make("b", 20, kPlacementDepth);
  Make("a", 10, kPlacementDynamic);
  Make("none", 0, kPlacementNone);
  Context().Draw(TDrawParams(TVec2(), 1.0f, 1.0f, 0));
  // The layered entity comes last despite its y of -100, since y counts only between the moving
  // and the depth entities.
  EXPECT_EQ((std::vector<std::string>{"a", "b", "layered"}), log_);
}

TEST_F(ContextTest, ASnapshotPutsTheListsBack) {
  const auto moving = Make("moving", 1, kPlacementDynamic);
  const auto depth = Make("depth", 2, kPlacementDepth);
  const auto layered = Make("layered", 3, kPlacementLayered);
  Context().AddObstacle(KVRect::Create(0, 0, 1, 1));
  KVCollisionSnapshot snapshot;
  Context().Save(snapshot);

  KVCollisionContext::Reset();
  Make("other", 0, kPlacementDepth);
  // Restoring replaces the new context's lists rather than adding to them, so other is gone from
  // the depth list.
  Context().Restore(snapshot);
  EXPECT_EQ((std::vector<std::string>{"moving"}), Labels(Context().GetMovingQueue()));
  EXPECT_EQ((std::vector<std::string>{"depth"}), Labels(Context().GetDepthList()));
  EXPECT_EQ((std::vector<std::string>{"layered"}), Labels(Context().GetLayeredList()));
  EXPECT_EQ((std::vector<std::string>{"moving", "depth"}), DrawOrder());
  EXPECT_EQ(1u, Context().GetObstacles().size());
  // Shared, not copied.
  EXPECT_EQ(std::shared_ptr<KVEntity>(moving), Context().GetMovingQueue().front());
}

TEST_F(ContextTest, AWalkerMayLeaveTheQueueFromItsWaypointHook) {
  auto leaver = Make("leaver", 0, kPlacementDynamic);
  const auto next = Make("next", 0, kPlacementDynamic);
  leaver->MoveTo(nullptr, TVec2(0, 1));
  next->MoveTo(nullptr, TVec2(0, 1));
  // The queue holds the leaver's last reference; its hook takes it out.
  TestEntity* raw = leaver.get();
  // The callback captures a raw pointer; a shared one stored in the entity itself would form a
  // cycle that keeps it alive, and watch would never expire.
  raw->on_reached = [raw] { raw->SetPlacementKind(kPlacementNone); };
  const std::weak_ptr<TestEntity> watch = leaver;
  leaver.reset();
  Context().Step(100);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(TVec2(0, 1), next->GetPosition());  // still walked
  EXPECT_EQ((std::vector<std::string>{"next"}), Labels(Context().GetMovingQueue()));
  EXPECT_EQ((std::vector<std::string>{"next"}), DrawOrder());
}

TEST_F(ContextTest, CallbacksMayResetTheContextMidStepOrMidDraw) {
  auto first = Make("first", 0, kPlacementDynamic);
  const auto second = Make("second", 0, kPlacementDynamic);
  first->MoveTo(nullptr, TVec2(0, 1));
  second->MoveTo(nullptr, TVec2(0, 1));
  first->on_reached = [] { KVCollisionContext::Reset(); };
  first.reset();
  // The hook drops the context, and with it the last owner of first, while both are still running.
  // The walk has to go on over entities it holds itself, so second still reaches its waypoint.
  KVCollisionContext::Instance()->Step(100);
  EXPECT_EQ(TVec2(0, 1), second->GetPosition());
  EXPECT_TRUE(Context().GetMovingQueue().empty());

  auto drawn = Make("drawn", 0, kPlacementDepth);
  Make("after", 1, kPlacementDepth);
  drawn->on_draw = [] { KVCollisionContext::Reset(); };
  drawn.reset();
  KVCollisionContext::Instance()->Draw(TDrawParams(TVec2(), 1.0f, 1.0f, 0));
  // The context alone owned after, yet it is drawn following the reset, so Draw has to keep its
  // entities alive until it ends.
  EXPECT_EQ((std::vector<std::string>{"drawn", "after"}), log_);
  EXPECT_TRUE(Context().GetDrawOrder().empty());
}

}  // namespace
