// The path search: corner paths without obstacles, detours round one
// obstacle on each axis, the probe limit, and random layouts.
#include <random>

#include "entity/collision_rect.h"
#include "entity/tests/support/entity_test_support.h"

namespace {

std::vector<TVec2> Search(const TVec2& start, const TVec2& target, bool* finished = nullptr) {
  KVWaypointQueue queue;
  const auto path = KVPath::Create(nullptr, target);
  const bool done = KVCollisionContext::Instance()->BuildPath(start, queue, path);
  if (finished) *finished = done;
  EXPECT_EQ(path, queue.back());
  std::vector<TVec2> points;
  for (const auto& p : queue) points.push_back(p->GetPoint());
  return points;
}

TEST_F(EntityTest, PathsWithoutObstaclesTurnOnceAtTheTargetsRow) {
  const struct {
    TVec2 start;
    TVec2 target;
    std::vector<TVec2> waypoints;
  } cases[] = {
      {TVec2(0, 0), TVec2(50, 30), {TVec2(0, 30), TVec2(50, 30)}},
      {TVec2(0, 10.3f), TVec2(40, 10.9f), {TVec2(40, 10.9f)}},  // one whole-pixel row: straight along x
      {TVec2(50, 30), TVec2(0, 0), {TVec2(50, 0), TVec2(0, 0)}},
      {TVec2(20, 0), TVec2(20.5f, 80), {TVec2(20.5f, 80)}},  // one whole-pixel column: straight along y
      {TVec2(5, 5), TVec2(5, 5), {TVec2(5, 5)}},
  };
  for (const auto& c : cases) {
    bool finished = false;
    EXPECT_EQ(c.waypoints, Search(c.start, c.target, &finished));
    EXPECT_TRUE(finished);
  }
}

TEST_F(EntityTest, PathsGoRoundAnObstacleAcrossEitherAxis) {
  KVCollisionContext& context = *KVCollisionContext::Instance();
  // A wall across the x axis, from (100, 0) to (120, 100).
  context.AddObstacle(KVRect::Create(100, 0, 20, 100));
  EXPECT_EQ((std::vector<TVec2>{TVec2(100, 50), TVec2(100, 0), TVec2(120, 0), TVec2(120, 50), TVec2(200, 50)}),
            Search(TVec2(0, 50), TVec2(200, 50)));
  // The target before the wall: straight there.
  EXPECT_EQ((std::vector<TVec2>{TVec2(80, 50)}), Search(TVec2(0, 50), TVec2(80, 50)));

  // A wall across the y axis, from (0, 100) to (100, 120).
  context.ClearObstacles();
  context.AddObstacle(KVRect::Create(0, 100, 100, 20));
  EXPECT_EQ((std::vector<TVec2>{TVec2(50, 100), TVec2(0, 100), TVec2(0, 120), TVec2(0, 200), TVec2(50, 200)}),
            Search(TVec2(50, 0), TVec2(50, 200)));
  // The target's row crosses the wall: along its side into that row.
  EXPECT_EQ((std::vector<TVec2>{TVec2(30, 100), TVec2(0, 100), TVec2(0, 110), TVec2(-40, 110)}),
            Search(TVec2(30, 0), TVec2(-40, 110)));
}

TEST_F(EntityTest, ASecondSearchStartsFromTheLastQueuedWaypoint) {
  KVWaypointQueue queue;
  KVCollisionContext& context = *KVCollisionContext::Instance();
  context.BuildPath(TVec2(0, 0), queue, KVPath::Create(nullptr, TVec2(10, 10)));
  context.BuildPath(TVec2(999, 999), queue, KVPath::Create(nullptr, TVec2(20, 0)));
  ASSERT_EQ(4u, queue.size());
  EXPECT_EQ(TVec2(10, 0), queue[2]->GetPoint());
  EXPECT_FALSE(context.BuildPath(TVec2(), queue, nullptr));
  EXPECT_EQ(4u, queue.size());
}

TEST_F(EntityTest, TheSearchStopsAfterItsProbeLimitAndStillEndsAtTheTarget) {
  // More posts in the way than the search may probe.
  KVCollisionContext& context = *KVCollisionContext::Instance();
  for (int i = 0; i < KVCollisionContext::kMaxPathProbes + 10; ++i) {
    context.AddObstacle(KVRect::Create(100.0f + 10.0f * i, 0, 5, 10));
  }
  bool finished = true;
  const std::vector<TVec2> points = Search(TVec2(0, 5), TVec2(2000, 5), &finished);
  EXPECT_FALSE(finished);
  EXPECT_EQ(TVec2(2000, 5), points.back());
  EXPECT_LE(points.size(), 4u * KVCollisionContext::kMaxPathProbes + 1);
}

// Layouts of up to 8 rectangles: every search ends at the target; with
// whole-number coordinates one that finished within its probe limit moves
// along the axes only.
TEST_F(EntityTest, RandomLayoutsEndAtTheTargetAlongTheAxes) {
  for (const bool whole : {true, false}) {
    std::mt19937 rng(whole ? 20240601u : 7u);
    auto coordinate = [&](int range) {
      const float value = static_cast<float>(rng() % range);
      return whole ? value : value + static_cast<float>(rng() % 1000) / 1000.0f;
    };
    int capped = 0;
    int detoured = 0;
    for (int trial = 0; trial < 3000; ++trial) {
      KVCollisionContext::Reset();
      KVCollisionContext& context = *KVCollisionContext::Instance();
      const int count = static_cast<int>(rng() % 9);
      for (int i = 0; i < count; ++i) {
        context.AddObstacle(KVRect::Create(coordinate(200), coordinate(200), 1 + coordinate(60), 1 + coordinate(60)));
      }
      const TVec2 start(coordinate(250), coordinate(250));
      const TVec2 target(coordinate(250), coordinate(250));
      bool finished = false;
      const std::vector<TVec2> points = Search(start, target, &finished);
      ASSERT_EQ(target, points.back()) << "trial " << trial;
      ASSERT_LE(points.size(), 4u * KVCollisionContext::kMaxPathProbes + 1) << "trial " << trial;
      if (points.size() > 2) ++detoured;
      if (!finished) {
        ++capped;
        continue;
      }
      if (!whole) continue;
      TVec2 at = start;
      for (const TVec2& next : points) {
        ASSERT_TRUE(next.x == at.x || next.y == at.y)
            << "trial " << trial << ": (" << at.x << ", " << at.y << ") to (" << next.x << ", " << next.y << ")";
        at = next;
      }
    }
    // Most layouts stand in the way: the detours are exercised.
    EXPECT_GT(detoured, 500) << (whole ? "whole" : "fractional");
    EXPECT_LT(capped, 30) << (whole ? "whole" : "fractional");
  }
}

}  // namespace
