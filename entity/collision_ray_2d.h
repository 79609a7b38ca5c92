#pragma once
// KVRay2D: the path search's probe, a segment 2000 pixels long from its
// origin (offset plus position) along its direction. It meets rectangles
// only.
#include "entity/collision_object_2d.h"

inline constexpr float kRayLength = 2000.0f;

class KVRay2D : public KVCollisionObject2D {
 public:
  static std::shared_ptr<KVRay2D> Create(const TVec2& origin, const TVec2& direction);

  static KVClassId ClassId();
  const char* GetClassName() const override { return "KVRay2D"; }
  bool IsKindOf(KVClassId id) const override { return id == ClassId() || id == KVCollisionObject2D::ClassId(); }

  bool IntersectsRay(const std::shared_ptr<KVRay2D>& /*ray*/) override { return false; }
  bool IntersectsRect(const std::shared_ptr<KVRect>& rect) override;
  bool IntersectsOther(const std::shared_ptr<KVCollisionObject2D>& /*other*/) override { return false; }
  bool Intersects(const std::shared_ptr<KVCollisionObject2D>& other) override;
  ~KVRay2D() override;

  const TVec2& GetDirection() const { return direction_; }
  void SetDirection(const TVec2& direction) { direction_ = direction; }

 private:
  KVRay2D(const TVec2& origin, const TVec2& direction);

  TVec2 direction_;
};

// Where the ray first meets the rectangle, handed to the collision
// context's hit recorder; answers whether the recorder took it (a hit
// nearer than the best so far and more than 1 pixel away).
bool TestRayAgainstRect(const KVRay2D& ray, const KVRect& rect);
