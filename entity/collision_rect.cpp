/*
 * Tests points and rays against a rectangle and builds the path search's detours around it. Bounds
 * are computed from the origin and size on each call, so moving the shape needs no refresh. Both
 * detour methods change the caller's probe in place and append its stops in walking order.
 */
#include "entity/collision_rect.h"

#include <cmath>

#include "engine/render/renderer.h"
#include "entity/collision_ray_2d.h"

std::shared_ptr<KVRect> KVRect::Create(float x, float y, float width, float height) {
  return std::shared_ptr<KVRect>(new KVRect(x, y, width, height));
}

KVRect::KVRect(float x, float y, float width, float height)
    : KVCollisionObject2D(TVec2(x, y)), width_(width), height_(height) {}

KVRect::~KVRect() = default;

KVClassId KVRect::ClassId() {
  static const char kId = 0;
  return &kId;
}

bool KVRect::ContainsPoint(const TPoint& point) const {
  const TVec2 min = GetMin();
  const TVec2 max = GetMax();
  const float x = static_cast<float>(point.x);
  const float y = static_cast<float>(point.y);
  return min.x <= x && x <= max.x && min.y <= y && y <= max.y;
}

bool KVRect::Intersects(const std::shared_ptr<KVCollisionObject2D>& other) {
  // The shared pointer exists because Create is the way in; the constructor is private.
  return other && other->IntersectsRect(std::static_pointer_cast<KVRect>(shared_from_this()));
}

bool KVRect::IntersectsRay(const std::shared_ptr<KVRay2D>& ray) { return ray && TestRayAgainstRect(*ray, *this); }

void KVRect::Draw() {
  TRenderer* renderer = TRenderer::Instance();
  if (!renderer) return;
  // Truncated toward zero and held inside the 32-bit range.
  const TVec2 min = GetMin();
  const TVec2 max = GetMax();
  const TRect screen{ClampToInt32(min.x), ClampToInt32(min.y), ClampToInt32(max.x), ClampToInt32(max.y)};
  renderer->FillRect(screen, debug_colour_, nullptr);
}

// With corners (100, 100) and (200, 200), probe (100, 120) and target (400, 130), the top costs 20
// + 30 and the bottom 80 + 70. The stops are (100, 100), (200, 100) and (200, 130), and the answer
// is false. Equal costs take the top.
bool KVRect::BlockHorizontal(TVec2& probe, KVWaypointQueue& waypoints, const TVec2& target) {
  const TVec2 min = GetMin();
  const TVec2 max = GetMax();
  const float via_top = std::fabs(probe.y - min.y) + std::fabs(target.y - min.y);
  const float via_bottom = std::fabs(probe.y - max.y) + std::fabs(target.y - max.y);
  probe.y = via_bottom >= via_top ? min.y : max.y;
  AppendWaypoint(waypoints, probe);
  // To the far side from where the probe came.
  probe.x = std::fabs(max.x - probe.x) <= std::fabs(min.x - probe.x) ? min.x : max.x;
  AppendWaypoint(waypoints, probe);
  probe.y = target.y;
  // The probe now equals the target, which is left out of the queue.
  if (target.x == probe.x) return true;
  AppendWaypoint(waypoints, probe);
  return false;
}

bool KVRect::BlockVertical(TVec2& probe, KVWaypointQueue& waypoints, const TVec2& target) {
  const TVec2 min = GetMin();
  const TVec2 max = GetMax();
  const float via_left = std::fabs(probe.x - min.x) + std::fabs(target.x - min.x);
  const float via_right = std::fabs(probe.x - max.x) + std::fabs(target.x - max.x);
  probe.x = via_right >= via_left ? min.x : max.x;
  AppendWaypoint(waypoints, probe);
  // For a height of 100, a probe at y 100 and a target at y 400, the gap of 300 leads past the far
  // edge. A target at y 150 is too close for that, so the probe stops on its row.
  if (height_ <= std::fabs(probe.y - target.y)) {
    probe.y = std::fabs(max.y - probe.y) <= std::fabs(min.y - probe.y) ? min.y : max.y;
    AppendWaypoint(waypoints, probe);
    return false;
  }
  // The target's row crosses the rectangle.
  probe.y = target.y;
  if (target.x != probe.x) AppendWaypoint(waypoints, probe);
  return true;
}
