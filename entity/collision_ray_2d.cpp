/*
 * Finds where a ray enters a rectangle by clipping its segment on x, then on y, and comparing the
 * two parameter intervals. Intersects hands the ray to the other shape, and a rectangle answers
 * through TestRayAgainstRect, which both classes share. A hit is offered to the collision context,
 * so the test can change state beyond its return value.
 */
#include "entity/collision_ray_2d.h"

#include <algorithm>

#include "entity/collision_context.h"
#include "entity/collision_rect.h"

namespace {

struct AxisInterval {
  bool ok = false;
  float t0 = 0.0f;
  float t1 = 1.0f;
};

// Clips the segment a..b on one axis to lo..hi. The parameters are measured
// from the segment's smaller end; the caller mirrors them for rays that run
// toward smaller coordinates.
AxisInterval ClipAxis(float lo, float hi, float a, float b) {
  float gap = b - a;
  float start = a;
  float end = b;
  if (gap <= 0.0f) {
    gap = -gap;
    start = b;
    end = a;
  }
  AxisInterval interval;
  if (hi < start || end < lo) return interval;
  interval.ok = true;
  // The segment does not move on this axis and already lies inside lo..hi, so all of 0..1
  // qualifies; returning here also avoids a division by zero.
  if (gap < 1e-7f) return interval;
  if (start < lo) interval.t0 = (lo - start) / gap;
  if (end > hi) interval.t1 = (hi - start) / gap;
  return interval;
}

}  // namespace

std::shared_ptr<KVRay2D> KVRay2D::Create(const TVec2& origin, const TVec2& direction) {
  return std::shared_ptr<KVRay2D>(new KVRay2D(origin, direction));
}

KVRay2D::KVRay2D(const TVec2& origin, const TVec2& direction)
    : KVCollisionObject2D(origin), direction_(direction) {}

KVRay2D::~KVRay2D() = default;

KVClassId KVRay2D::ClassId() {
  static const char kId = 0;
  return &kId;
}

bool KVRay2D::Intersects(const std::shared_ptr<KVCollisionObject2D>& other) {
  return other && other->IntersectsRay(std::static_pointer_cast<KVRay2D>(shared_from_this()));
}

bool KVRay2D::IntersectsRect(const std::shared_ptr<KVRect>& rect) { return rect && TestRayAgainstRect(*this, *rect); }

bool TestRayAgainstRect(const KVRay2D& ray, const KVRect& rect) {
  const TVec2 from = ray.GetOrigin();
  const TVec2 to = from + ray.GetDirection() * kRayLength;
  const TVec2 min = rect.GetMin();
  const TVec2 max = rect.GetMax();
  const AxisInterval x = ClipAxis(min.x, max.x, from.x, to.x);
  if (!x.ok) return false;
  const AxisInterval y = ClipAxis(min.y, max.y, from.y, to.y);
  if (!y.ok) return false;
  if (!(y.t0 <= x.t1 && x.t0 <= y.t1)) return false;
  const float enter = std::max(x.t0, y.t0);
  const float exit = std::min(x.t1, y.t1);
  const TVec2 span = to - from;
  // With from.x 2000, direction (-1, 0) and a rectangle from x 500 to 1000, the clip gives 0.25
  // and 0.5. Mirrored to 0.75 and 0.5, the smaller makes a step of -1000 and a hit at x 1000, the
  // right edge.
  const float t = (span.x < 0.0f || span.y < 0.0f) ? std::min(1.0f - enter, 1.0f - exit) : std::min(enter, exit);
  const TVec2 step = span * t;
  return KVCollisionContext::Instance()->RecordHit(step.Length(), from + step);
}
