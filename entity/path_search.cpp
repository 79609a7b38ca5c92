// The collision context's path search: a probe ray walks along the axes
// from the start toward the target, and each obstacle it meets first gives
// a detour.
#include <cmath>

#include "engine/foundation/trace_log.h"
#include "entity/collision_context.h"
#include "entity/collision_object_2d.h"
#include "entity/collision_ray_2d.h"

namespace {

float Sign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

bool IsFinite(const TVec2& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

}  // namespace

bool KVCollisionContext::RecordHit(float distance, const TVec2& point) {
  // A probe that starts on an edge meets that shape at distance 0: ignored.
  if (!(distance > 1.0f && distance < best_hit_distance_)) return false;
  best_hit_distance_ = distance;
  hit_point_ = point;
  return true;
}

bool KVCollisionContext::FindPathObstacle(const std::shared_ptr<KVRay2D>& probe) {
  best_hit_distance_ = 1e9f;
  hit_point_ = TVec2();
  hit_object_.reset();
  if (!probe) return false;
  bool found = false;
  for (const std::shared_ptr<KVCollisionObject2D>& obstacle : obstacles_) {
    const float best_before = best_hit_distance_;
    if (probe->Intersects(obstacle)) {
      found = true;
      if (best_hit_distance_ != best_before) hit_object_ = obstacle;
    }
  }
  return found;
}

bool KVCollisionContext::BuildPath(const TVec2& start, KVWaypointQueue& waypoints,
                                   const std::shared_ptr<KVPath>& path) {
  if (!path) return false;
  const TVec2 target = path->GetPoint();
  TVec2 at = waypoints.empty() ? start : waypoints.back()->GetPoint();
  // No walk leads to or from a point that is not finite: its steps would
  // turn the position into NaN for good and never arrive.
  if (!IsFinite(target) || !IsFinite(at)) {
    TraceLog("Path refused: no way from (%g, %g) to (%g, %g)", static_cast<double>(at.x), static_cast<double>(at.y),
             static_cast<double>(target.x), static_cast<double>(target.y));
    return false;
  }
  // Along x when start and target share a whole-pixel row, else first
  // along y to the target's row.
  bool along_x = std::trunc(target.y) == std::trunc(at.y);
  TVec2 direction = along_x ? TVec2(Sign(target.x - at.x), 0.0f) : TVec2(0.0f, Sign(target.y - at.y));
  const std::shared_ptr<KVRay2D> probe = KVRay2D::Create(at, direction);
  auto turn_to_x = [&] {
    along_x = true;
    direction = TVec2(Sign(target.x - at.x), 0.0f);
  };

  bool finished = false;
  for (int probes = 0; probes < kMaxPathProbes && !finished; ++probes) {
    const bool hit = FindPathObstacle(probe) && hit_object_;
    const TVec2 hit_point = hit_point_;
    const std::shared_ptr<KVCollisionObject2D> obstacle = hit_object_;
    if (along_x) {
      if (!hit || std::fabs(target.x - at.x) <= std::fabs(hit_point.x - at.x)) {
        finished = true;  // nothing before the target
      } else {
        at = TVec2(hit_point.x, at.y);
        AppendWaypoint(waypoints, at);
        finished = obstacle->BlockHorizontal(at, waypoints, target);
      }
    } else if (hit && std::fabs(target.y - at.y) > std::fabs(hit_point.y - at.y)) {
      at = TVec2(at.x, hit_point.y);
      AppendWaypoint(waypoints, at);
      if (obstacle->BlockVertical(at, waypoints, target)) {
        turn_to_x();
        finished = target.x == at.x;
      }
    } else {
      // The target's row comes first.
      at.y = target.y;
      if (std::trunc(target.x) == std::trunc(at.x)) {
        finished = true;
      } else {
        AppendWaypoint(waypoints, at);
        turn_to_x();
      }
    }
    probe->SetPosition(at);
    probe->SetDirection(direction);
  }
  if (!finished) {
    TraceLog("Path search stopped after %d probes; the last leg runs straight to (%g, %g)", kMaxPathProbes,
             static_cast<double>(target.x), static_cast<double>(target.y));
  }
  waypoints.push_back(path);
  return finished;
}
