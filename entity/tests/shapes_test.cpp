// Collision shapes: containment, the ray test through the hit recorder, the
// dispatch table, the rectangle's detours and its debug colour.
#include "engine/foundation/tests/fake_platform.h"
#include "entity/collision_ray_2d.h"
#include "entity/collision_rect.h"
#include "entity/tests/support/entity_test_support.h"

namespace {

// The rectangle covers 10 to 15 on both axes with the far edges included, so 15 is inside while 9
// and 16 are outside.
TEST_F(EntityTest, RectanglesContainTheirEdgesOnAllSides) {
  const auto rect = KVRect::Create(10, 10, 5, 5);
  const struct {
    TPoint point;
    bool inside;
  } cases[] = {
      {{10, 10}, true}, {{15, 15}, true},  {{15, 10}, true},  {{10, 15}, true}, {{12, 12}, true},
      {{16, 12}, false}, {{9, 12}, false}, {{12, 9}, false}, {{12, 16}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.inside, rect->ContainsPoint(c.point)) << c.point.x << ", " << c.point.y;
  }
  // The position moves the rectangle; the offset stays.
  rect->SetPosition(TVec2(100, 0));
  // The new position replaces the (10, 10) given to Create instead of adding to it. The rectangle
  // now spans x 100 to 105 and y 0 to 5, which makes this point its far corner.
  EXPECT_TRUE(rect->ContainsPoint(TPoint{105, 5}));
  EXPECT_FALSE(rect->ContainsPoint(TPoint{12, 12}));
}

// Each ray must report the first edge it meets: from x = 200 going left that is the right side at
// 120, a distance of 80. Both edge rows count, so y = 10 hits and y = 11 misses. A start on the
// edge, inside, or half a pixel away gives no hit, and neither does a side 2050 away.
TEST_F(EntityTest, RaysHitTheNearSideOfARectangle) {
  // The rectangle from (100, 0) to (120, 10), and rays along each axis.
  const struct {
    const char* what;
    TVec2 origin;
    TVec2 direction;
    bool hit;
    // Point and distance are compared for hits only; the rows that miss carry fillers.
    TVec2 point;
    float distance;
  } cases[] = {
      {"+x", TVec2(0, 5), TVec2(1, 0), true, TVec2(100, 5), 100},
      {"-x", TVec2(200, 5), TVec2(-1, 0), true, TVec2(120, 5), 80},
      {"+y", TVec2(110, -50), TVec2(0, 1), true, TVec2(110, 0), 50},
      {"-y", TVec2(110, 60), TVec2(0, -1), true, TVec2(110, 10), 50},
      {"from the edge", TVec2(100, 5), TVec2(1, 0), false, TVec2(), 0},
      {"from inside", TVec2(110, 5), TVec2(1, 0), false, TVec2(), 0},
      {"within a pixel", TVec2(99.5f, 5), TVec2(1, 0), false, TVec2(), 0},
      {"beside", TVec2(0, 11), TVec2(1, 0), false, TVec2(), 0},
      {"pointing away", TVec2(130, 5), TVec2(1, 0), false, TVec2(), 0},
      {"along the edge row", TVec2(0, 10), TVec2(1, 0), true, TVec2(100, 10), 100},
      {"too far", TVec2(-1950, 5), TVec2(1, 0), false, TVec2(), 0},
  };
  const auto rect = KVRect::Create(100, 0, 20, 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KVCollisionContext& context = *KVCollisionContext::Instance();
    // All cases share one context, so each search has to start without the previous best distance.
    // "-y" hits at 50 right after "+y" did, and the recorder refuses a hit that is not nearer.
    context.ClearObstacles();
    context.AddObstacle(rect);
    const auto ray = KVRay2D::Create(c.origin, c.direction);
    EXPECT_EQ(c.hit, context.FindPathObstacle(ray));
    if (!c.hit) continue;
    EXPECT_TRUE(Near(c.point, context.GetHitPoint(), 1e-3f));
    EXPECT_NEAR(c.distance, context.GetBestHitDistance(), 1e-3f);
    EXPECT_EQ(std::shared_ptr<KVCollisionObject2D>(rect), context.GetHitObject());
  }
}

// The refused pairs do meet geometrically: the rectangles overlap from (105, 5) to (120, 10) and
// the rays cross at (50, 5). The answer false therefore comes from the kinds of shape, not from
// their places.
TEST_F(EntityTest, OnlyARayAndARectangleIntersect) {
  const auto rect = KVRect::Create(100, 0, 20, 10);
  const auto overlapping = KVRect::Create(105, 5, 20, 10);
  const auto ray = KVRay2D::Create(TVec2(0, 5), TVec2(1, 0));
  const auto crossing = KVRay2D::Create(TVec2(50, -50), TVec2(0, 1));
  struct Pair {
    const char* what;
    std::shared_ptr<KVCollisionObject2D> a;
    std::shared_ptr<KVCollisionObject2D> b;
    bool meet;
  };
  const Pair cases[] = {
      {"ray, rect", ray, rect, true},         {"rect, ray", rect, ray, true},
      {"rect, rect", rect, overlapping, false}, {"ray, ray", ray, crossing, false},
      {"rect, itself", rect, rect, false},
  };
  for (const Pair& c : cases) {
    // Both orders of ray and rectangle hit at distance 100. Without the reset the second would not
    // be nearer than the first and would be refused.
    KVCollisionContext::Reset();  // a fresh best distance
    EXPECT_EQ(c.meet, c.a->Intersects(c.b)) << c.what;
    // This call answers false even for the pairs that meet through Intersects.
    EXPECT_FALSE(c.a->IntersectsOther(c.b)) << c.what;
  }
  EXPECT_FALSE(rect->IntersectsRect(overlapping));
  EXPECT_FALSE(ray->IntersectsRay(crossing));
  EXPECT_FALSE(rect->Intersects(nullptr));
}

// A hit is taken when it is farther than 1 and strictly nearer than the best so far, so exactly 1
// and a second 50 are both refused.
TEST_F(EntityTest, TheHitRecorderKeepsTheNearestHitFartherThanOnePixel) {
  KVCollisionContext& context = *KVCollisionContext::Instance();
  EXPECT_FALSE(context.RecordHit(1.0f, TVec2(1, 1)));
  EXPECT_TRUE(context.RecordHit(50.0f, TVec2(2, 2)));
  EXPECT_FALSE(context.RecordHit(50.0f, TVec2(3, 3)));  // not nearer
  // Comparisons with NaN are false, so a check written as "refuse if too near or not nearer" would
  // let it through.
  EXPECT_FALSE(context.RecordHit(std::nanf(""), TVec2(4, 4)));
  EXPECT_TRUE(context.RecordHit(1.5f, TVec2(5, 5)));
  EXPECT_EQ(TVec2(5, 5), context.GetHitPoint());
}

// Wraps the points in a type of its own so that a failed comparison prints coordinates.
struct Waypoints {
  std::vector<TVec2> points;
  bool operator==(const Waypoints&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as Waypoints.
void PrintTo(const Waypoints& w, std::ostream* os) {
  for (const TVec2& p : w.points) *os << "(" << p.x << ", " << p.y << ") ";
}

Waypoints PointsOf(const KVWaypointQueue& queue) {
  Waypoints w;
  for (const auto& path : queue) w.points.push_back(path->GetPoint());
  return w;
}

// Going along x, the detour takes the top or bottom edge to the far side and then returns to the
// target's row if that lies within the rectangle. From y = 4 the top is 4 away and the bottom 6,
// so it goes over the top; a target below the rectangle sends the same probe round the bottom.
// Going along y, x = 108 is 8 from the left and 12 from the right, so it goes left, and it stops
// at the far corner without returning to the target's column.
TEST_F(EntityTest, RectangleDetoursGoRoundTheNearerEdge) {
  // The rectangle from (100, 0) to (120, 10).
  const struct {
    const char* what;
    // Selects BlockHorizontal or BlockVertical for the case.
    bool horizontal;
    TVec2 probe;
    TVec2 target;
    std::vector<TVec2> waypoints;
    TVec2 probe_after;
    bool answer;
  } cases[] = {
      {"along x, via the top", true, TVec2(100, 4), TVec2(200, 4),
       {TVec2(100, 0), TVec2(120, 0), TVec2(120, 4)}, TVec2(120, 4), false},
      {"along x, a tie goes over the top", true, TVec2(100, 5), TVec2(200, 5),
       {TVec2(100, 0), TVec2(120, 0), TVec2(120, 5)}, TVec2(120, 5), false},
      {"along x, via the bottom", true, TVec2(100, 6), TVec2(200, 9),
       {TVec2(100, 10), TVec2(120, 10), TVec2(120, 9)}, TVec2(120, 9), false},
      {"along -x, to the left side", true, TVec2(120, 4), TVec2(0, 4),
       {TVec2(120, 0), TVec2(100, 0), TVec2(100, 4)}, TVec2(100, 4), false},
      {"along x, target straight below the far side", true, TVec2(100, 4), TVec2(120, 30),
       {TVec2(100, 10), TVec2(120, 10)}, TVec2(120, 30), true},
      {"along y, past a short rectangle on the left", false, TVec2(108, 0), TVec2(108, 100),
       {TVec2(100, 0), TVec2(100, 10)}, TVec2(100, 10), false},
      {"along y, a tie goes left", false, TVec2(110, 0), TVec2(110, 100),
       {TVec2(100, 0), TVec2(100, 10)}, TVec2(100, 10), false},
      {"along y, on the right", false, TVec2(115, 0), TVec2(119, 100),
       {TVec2(120, 0), TVec2(120, 10)}, TVec2(120, 10), false},
      {"along -y, to the top side", false, TVec2(105, 10), TVec2(105, -100),
       {TVec2(100, 10), TVec2(100, 0)}, TVec2(100, 0), false},
      {"along y, the target row crosses it", false, TVec2(112, 0), TVec2(200, 5),
       {TVec2(120, 0), TVec2(120, 5)}, TVec2(120, 5), true},
      {"along y, the target on the edge column", false, TVec2(112, 0), TVec2(120, 5),
       {TVec2(120, 0)}, TVec2(120, 5), true},
  };
  const auto rect = KVRect::Create(100, 0, 20, 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KVWaypointQueue queue;
    // The call moves the probe to where the detour ends, so it works on a copy of the constant
    // case.
    TVec2 probe = c.probe;
    const bool answer =
        c.horizontal ? rect->BlockHorizontal(probe, queue, c.target) : rect->BlockVertical(probe, queue, c.target);
    EXPECT_EQ(Waypoints{c.waypoints}, PointsOf(queue));
    EXPECT_EQ(c.probe_after, probe);
    EXPECT_EQ(c.answer, answer);
    // Detour points are bare positions with no entity to reach.
    for (const auto& path : queue) EXPECT_EQ(nullptr, path->GetTarget());
  }
}

TEST_F(EntityTest, TheDebugColourComesFromThePlatformsRandomNumbers) {
  // The platform has to stand before the rectangle is created, because the colour is drawn during
  // creation.
  FakePlatform platform;
  platform.next_random = 0xABCDEF80u;
  const auto rect = KVRect::Create(0, 0, 1, 1);
  EXPECT_EQ(0xABCDEF83u, platform.next_random);  // one draw per channel
  // Each channel is the low byte of its draw over 256: 0x80 gives 0.5, and the next draws end in
  // 0x81 and 0x82. Alpha is fixed at 0.3 and takes no draw.
  EXPECT_FLOAT_EQ(0x80 / 256.0f, rect->GetDebugColour().x);
  EXPECT_FLOAT_EQ(0x81 / 256.0f, rect->GetDebugColour().y);
  EXPECT_FLOAT_EQ(0x82 / 256.0f, rect->GetDebugColour().z);
  EXPECT_FLOAT_EQ(0.3f, rect->GetDebugColour().w);
}

}  // namespace
