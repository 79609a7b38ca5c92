// The 2D entity: anchors and the subtree, hot spot and collision rectangle,
// grab and drag, path walking and the placement glide.
#include <limits>
#include <memory>

#include "entity/collision_rect.h"
#include "entity/tests/support/entity_test_support.h"

namespace {

// Follows a 2D entity's local position through its anchor and its parent to the screen, then
// checks what depends on it: shapes, hit tests, dragging, walking and gliding. For walks,
// waypoints are queued by hand or by MoveTo, and each FollowPath call takes one timed step toward
// the front one. TestEntity records the hooks called on the way (direction, reached, finished) and
// the targets handed over, and the tests compare these with the final position and the queue.
TEST_F(EntityTest, AnchorsPlaceTheScreenPositionAlsoUnderAMovingParent) {
  // Right and bottom anchors subtract the size minus one, 9 and 19, while centres subtract half
  // the size, 5 and 10. Anchor 3 therefore gives (91, 81) and anchor 8 gives (95, 90).
  const struct {
    int32_t anchor;
    TVec2 screen;  // a 10 x 20 entity at local (100, 100)
  } cases[] = {
      {0, TVec2(100, 100)}, {1, TVec2(91, 100)}, {2, TVec2(100, 81)}, {3, TVec2(91, 81)}, {4, TVec2(100, 90)},
      {5, TVec2(91, 90)},   {6, TVec2(95, 100)}, {7, TVec2(95, 81)},  {8, TVec2(95, 90)},
      {9, TVec2(100, 100)},  // outside 0..8: as top left
      {-1, TVec2(100, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anchor);
    const auto entity = TestEntity::Create("entity", 10, 20);
    entity->SetAnchor(c.anchor);
    entity->SetPosition(TVec2(100, 100));
    EXPECT_TRUE(Near(c.screen, entity->GetScreenPosition()));

    const auto parent = TestEntity::Create("parent", 50, 50);
    parent->SetAnchor(kAnchorCentre);
    parent->SetPosition(TVec2(500, 500));  // screen (475, 475)
    // The child's screen position is its own anchored position added to the parent's screen
    // position, which already includes the parent's anchor: 500 - 50 / 2 = 475.
    parent->AddChild(entity, true);
    EXPECT_TRUE(Near(c.screen + TVec2(475, 475), entity->GetScreenPosition()));
    parent->SetPosition(TVec2(600, 450));
    EXPECT_TRUE(Near(c.screen + TVec2(575, 425), entity->GetScreenPosition()));
    // Moving the parent changes only the screen position. The child's local position stays as it
    // was set.
    EXPECT_EQ(TVec2(100, 100), entity->GetPosition());
  }
}

TEST_F(EntityTest, ShapesFollowTheScreenPositionAndHitTestsUseTheHotSpot) {
  const auto entity = TestEntity::Create("entity", 10, 20);
  EXPECT_FALSE(entity->HitTest(TPoint{0, 0}));  // no hot spot
  const auto hot_spot = KVRect::Create(0, 0, 10, 20);
  const auto collision = KVRect::Create(0, 0, 4, 4);
  entity->SetHotSpot(hot_spot);
  entity->SetCollisionRect(collision);
  // Anchor and position are set after the shapes were attached, so both changes have to reach
  // them: (100 - 9, 100 - 19) = (91, 81).
  entity->SetAnchor(kAnchorBottomRight);
  entity->SetPosition(TVec2(100, 100));
  EXPECT_EQ(TVec2(91, 81), hot_spot->GetPosition());
  EXPECT_EQ(TVec2(91, 81), collision->GetPosition());
  EXPECT_EQ(std::shared_ptr<KVCollisionObject2D>(hot_spot), entity->GetHotSpot());
  EXPECT_EQ(std::shared_ptr<KVCollisionObject2D>(collision), entity->GetCollisionRect());

  EXPECT_TRUE(entity->HitTest(TPoint{91, 81}));
  // The hot spot spans x from 91 to 91 + 10 and y from 81 to 81 + 20, so (101, 101) is its last
  // corner and x = 102 is outside.
  EXPECT_TRUE(entity->HitTest(TPoint{101, 101}));  // edges included
  EXPECT_FALSE(entity->HitTest(TPoint{102, 90}));
  // The point lies within the hot spot, so only the hidden state can make this test fail.
  entity->SetVisible(false);
  EXPECT_FALSE(entity->HitTest(TPoint{95, 90}));
}

TEST_F(EntityTest, GrabAndDragKeepTheGrabbedPointUnderTheMouse) {
  const auto entity = TestEntity::Create("entity");
  entity->SetPosition(TVec2(100, 50));
  // The qualified name calls the base handler directly, without virtual dispatch. It stores the
  // mouse position relative to the entity: (105 - 100, 58 - 50) = (5, 8).
  EXPECT_TRUE(entity->KVEntity2D::OnMouseDown(TPoint{105, 58}));
  EXPECT_EQ(TVec2(5, 8), entity->GetGrabOffset());
  // Dragging subtracts the stored offset: (20 - 5, 30 - 8) = (15, 22).
  EXPECT_TRUE(entity->OnDrag(TPoint{20, 30}));
  EXPECT_EQ(TVec2(15, 22), entity->GetPosition());
}

// One FollowPath call and its outcome. The last hook also decides whether the test expects an
// arrival.
struct WalkCase {
  const char* what;
  TVec2 start;
  TVec2 waypoint;
  int32_t ms;
  float speed;
  TVec2 position;
  std::vector<std::string> hooks;
};

TEST_F(EntityTest, FollowPathStepsTowardTheWaypointAndArrivesByWholePixels) {
  // A step is speed * ms / 1000 pixels, so 50 ms at 100 gives 5. The diagonal step of 1.6 is split
  // into 1.6 / sqrt(2) = 1.1313709 per axis. An overshoot lands on the waypoint, but an arrival by
  // whole pixel leaves the entity where it stands: 3.3 and 3.9 both truncate to 3, so it stays at
  // 3.3. In the last case -0.499 and 0.5 both truncate to 0, where rounding down would give -1 and
  // 0 and no arrival.
  const WalkCase cases[] = {
      {"exactly on it", TVec2(0, 0), TVec2(10, 0), 250, 100, TVec2(10, 0), {"right", "reached"}},
      {"short of it", TVec2(0, 0), TVec2(10, 0), 50, 100, TVec2(5, 0), {"right"}},
      {"overshoot", TVec2(0, 0), TVec2(-10, 0), 1000, 100, TVec2(-10, 0), {"left", "reached"}},
      {"overshoot per axis", TVec2(0, 0), TVec2(30, -40), 1000, 100, TVec2(30, -40), {"up", "reached"}},
      {"diagonal counts as vertical", TVec2(0, 0), TVec2(10, 10), 16, 100, TVec2(1.1313709f, 1.1313709f), {"down"}},
      {"zero distance", TVec2(7, 7), TVec2(7, 7), 16, 100, TVec2(7, 7), {"down", "reached"}},
      {"same whole pixel", TVec2(3.2f, 0), TVec2(3.9f, 0), 1, 100, TVec2(3.3f, 0), {"right", "reached"}},
      {"truncated toward zero", TVec2(-0.5f, 0), TVec2(0.5f, 0), 1, 1, TVec2(-0.499f, 0), {"right", "reached"}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto entity = TestEntity::Create("walker");
    const auto target = TestEntity::Create("target");
    entity->SetSpeed(c.speed);
    entity->SetPosition(c.start);
    entity->Waypoints().push_back(KVPath::Create(target, c.waypoint));
    // The call that reaches the last waypoint still answers true. Only a later call, finding the
    // queue empty, answers false.
    EXPECT_TRUE(entity->FollowPath(c.ms));
    EXPECT_TRUE(Near(c.position, entity->GetPosition()));
    EXPECT_EQ(c.hooks, entity->hooks);
    const bool arrived = c.hooks.back() == "reached";
    EXPECT_EQ(arrived, entity->GetWaypoints().empty());
    if (arrived) {
      EXPECT_EQ(std::vector<std::shared_ptr<KVEntity>>{target}, entity->reached_targets);
    }
  }
}

TEST_F(EntityTest, AnEmptyQueueFinishesThePathEveryFrame) {
  const auto entity = TestEntity::Create("walker");
  // Nothing remembers that the path has already finished, so the hook fires again on each call
  // with an empty queue.
  EXPECT_FALSE(entity->FollowPath(16));
  EXPECT_FALSE(entity->FollowPath(16));
  EXPECT_EQ((std::vector<std::string>{"finished", "finished"}), entity->hooks);
}

TEST_F(EntityTest, MoveToWalksTheCornerPathToTheTarget) {
  const auto entity = TestEntity::Create("walker");
  const auto target = TestEntity::Create("target");
  entity->SetPosition(TVec2(0, 0));
  entity->MoveTo(target, TVec2(50, 30));
  ASSERT_EQ(2u, entity->GetWaypoints().size());
  // With no obstacle the walk first goes along y to the target's row, then along x. The corner
  // carries no target, only the last waypoint does.
  EXPECT_EQ(TVec2(0, 30), entity->GetWaypoints()[0]->GetPoint());
  EXPECT_EQ(nullptr, entity->GetWaypoints()[0]->GetTarget());
  // A second request continues from the last queued waypoint.
  entity->MoveTo(nullptr, TVec2(50, 0));
  ASSERT_EQ(3u, entity->GetWaypoints().size());
  EXPECT_EQ(TVec2(50, 0), entity->GetWaypoints()[2]->GetPoint());

  // Each waypoint ends its frame, and the rest of that step is not carried over. The legs take 19,
  // 32 and 19 frames (30 / 1.6 = 18.75 and 50 / 1.6 = 31.25, both rounded up), and the final call
  // that answers false isn't counted.
  int frames = 0;
  while (entity->FollowPath(16) && frames < 1000) ++frames;
  EXPECT_EQ(TVec2(50, 0), entity->GetPosition());
  EXPECT_EQ((std::vector<std::shared_ptr<KVEntity>>{nullptr, target, nullptr}), entity->reached_targets);
  // 30 + 50 + 30 pixels at 1.6 pixels a frame.
  EXPECT_EQ(70, frames);
}

TEST_F(EntityTest, TheReachedWaypointGoesEvenWhenTheHookChangedTheQueue) {
  const auto entity = TestEntity::Create("walker");
  entity->SetPosition(TVec2(0, 0));
  entity->MoveTo(nullptr, TVec2(0, 1));
  entity->on_reached = [&] {
    entity->on_reached = nullptr;
    entity->MoveTo(nullptr, TVec2(0, 50));
  };
  entity->FollowPath(1000);
  // The waypoint that was reached is gone, and the one queued from inside the hook is kept.
  ASSERT_EQ(1u, entity->GetWaypoints().size());
  EXPECT_EQ(TVec2(0, 50), entity->GetWaypoints()[0]->GetPoint());

  // This hook empties the queue itself, so FollowPath can't count on the reached waypoint still
  // being there after the call.
  entity->on_reached = [&] { entity->Waypoints().clear(); };
  entity->FollowPath(1000);
  EXPECT_TRUE(entity->GetWaypoints().empty());
}

// Every walk ends: a point that is not finite is no waypoint, and a step
// too small to change the position (far from the origin) arrives.
TEST_F(EntityTest, WalksThatCouldNeverEndAreRefusedOrArrive) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    TVec2 start;
    TVec2 point;
    bool queued;
    TVec2 end;  // where the entity stands once the path is finished
  } cases[] = {
      {"NaN", TVec2(0, 0), TVec2(nan, 5), false, TVec2(0, 0)},
      {"+inf", TVec2(0, 0), TVec2(inf, 0), false, TVec2(0, 0)},
      {"-inf", TVec2(0, 0), TVec2(3, -inf), false, TVec2(0, 0)},
      {"from an infinite position", TVec2(-inf, 4), TVec2(10, 4), false, TVec2(-inf, 4)},
      {"below float resolution across", TVec2(1e8f, 0), TVec2(1e8f + 100, 0), true, TVec2(1e8f + 100, 0)},
      {"below float resolution down", TVec2(0, -1e8f), TVec2(0, -1e8f + 40), true, TVec2(0, -1e8f + 40)},
      {"far out but a whole step", TVec2(1e8f, 0), TVec2(1e8f, 30), true, TVec2(1e8f, 30)},
      {"a distance past the float's range", TVec2(-3e38f, 0), TVec2(3e38f, 0), true, TVec2(3e38f, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto entity = TestEntity::Create("walker");
    entity->SetPosition(c.start);
    entity->MoveTo(nullptr, c.point);
    // A refused point leaves the queue empty, so the very first FollowPath reports the path as
    // finished.
    EXPECT_EQ(c.queued, !entity->GetWaypoints().empty());
    int frames = 0;
    while (entity->FollowPath(16) && frames < 100) ++frames;
    EXPECT_LT(frames, 100);
    EXPECT_EQ(c.end, entity->GetPosition());
    EXPECT_EQ("finished", entity->hooks.back());
  }
}

// A waypoint queued before the position became infinite is not walked from
// nowhere: the entity arrives on it.
TEST_F(EntityTest, AnInfinitePositionArrivesOnItsWaypoint) {
  const auto entity = TestEntity::Create("walker");
  // The order matters: MoveTo from an infinite position would queue nothing, so the waypoint has
  // to be there first.
  entity->MoveTo(nullptr, TVec2(10, 0));
  entity->SetPosition(TVec2(std::numeric_limits<float>::infinity(), 0));
  EXPECT_TRUE(entity->FollowPath(16));
  EXPECT_EQ(TVec2(10, 0), entity->GetPosition());
  EXPECT_TRUE(entity->GetWaypoints().empty());
  EXPECT_FALSE(entity->FollowPath(16));
}

// The last waypoint names its target without owning it: an entity sent
// toward itself, or two toward each other, go with their last owner.
TEST_F(EntityTest, AMoveTargetDoesNotKeepItsEntityAlive) {
  std::weak_ptr<KVEntity> self_target;
  std::weak_ptr<KVEntity> first;
  std::weak_ptr<KVEntity> second;
  {
    const auto walker = TestEntity::Create("self");
    // The waypoint sits in the walker's own queue. An owning target would close a cycle from
    // entity to queue to waypoint and back, and the entity would never be freed.
    walker->MoveTo(walker, TVec2(10, 0));
    self_target = walker;
    const auto a = TestEntity::Create("a");
    const auto b = TestEntity::Create("b");
    a->MoveTo(b, TVec2(0, 10));
    b->MoveTo(a, TVec2(5, 5));
    first = a;
    second = b;
    // While the target is alive, the waypoint can still hand it out.
    EXPECT_EQ(std::shared_ptr<KVEntity>(a), b->GetWaypoints().back()->GetTarget());
  }
  EXPECT_TRUE(self_target.expired());
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(second.expired());

  // A target gone before the arrival is handed over as none.
  const auto walker = TestEntity::Create("walker");
  // The target's only owner is a temporary that ends with this statement, so it is gone before the
  // walk begins.
  walker->MoveTo(TestEntity::Create("gone"), TVec2(0, 1));
  walker->FollowPath(1000);
  EXPECT_EQ(std::vector<std::shared_ptr<KVEntity>>{nullptr}, walker->reached_targets);
}

TEST_F(EntityTest, TheGlideMovesAFractionOfTheWholeDistancePerUpdate) {
  // The step is fixed at the start: from (0, 0) to (100, 40) at 0.25 it is (25, 10) on each of 4
  // updates. Even a glide of zero length needs one update to end.
  const struct {
    TVec2 from;
    TVec2 to;
    float factor;
    int updates;
  } cases[] = {
      {TVec2(0, 0), TVec2(100, 40), 0.25f, 4},
      {TVec2(100, 40), TVec2(-20, 80), 0.25f, 4},
      {TVec2(0, 0), TVec2(0, 0), 0.5f, 1},
      {TVec2(10, 10), TVec2(13, 10), 0.3f, 4},  // 0.9 per update: the fourth passes and stops
  };
  for (const auto& c : cases) {
    const auto entity = TestEntity::Create("glider");
    entity->AddPlacement(c.from, "");
    entity->AddPlacement(c.to, "");
    // Placement 0 puts the entity at the start. The template then names placement 1 as the goal,
    // and because it is gliding the position doesn't jump there.
    entity->SelectPlacement(0);
    auto t = std::make_shared<KVEntityTemplate>();
    t->placement_index = 1;
    t->gliding = true;
    t->glide_factor = c.factor;
    entity->ApplyTemplate(t);
    EXPECT_EQ(c.from, entity->GetPosition());  // a glide starts in place
    int updates = 0;
    while (entity->IsGliding() && updates < 100) {
      entity->KVEntity2D::Update(16);
      ++updates;
    }
    EXPECT_EQ(c.updates, updates);
    // The comparison is exact, so the last update has to set the goal itself and not the sum of
    // rounded steps.
    EXPECT_EQ(c.to, entity->GetPosition());
  }
}

}  // namespace
