#pragma once
// KVRect: an axis-aligned rectangle from its origin (offset plus position)
// to the origin plus its size, edges included. It meets rays only, and
// gives the path search its detours.
#include "entity/collision_object_2d.h"

class KVRect : public KVCollisionObject2D {
 public:
  static std::shared_ptr<KVRect> Create(float x, float y, float width, float height);

  static KVClassId ClassId();
  const char* GetClassName() const override { return "KVRect"; }
  bool IsKindOf(KVClassId id) const override { return id == ClassId() || id == KVCollisionObject2D::ClassId(); }

  bool ContainsPoint(const TPoint& point) const override;
  bool IntersectsRay(const std::shared_ptr<KVRay2D>& ray) override;
  bool IntersectsRect(const std::shared_ptr<KVRect>& /*rect*/) override { return false; }
  bool IntersectsOther(const std::shared_ptr<KVCollisionObject2D>& /*other*/) override { return false; }
  bool Intersects(const std::shared_ptr<KVCollisionObject2D>& other) override;
  // Fills the rectangle in the debug colour.
  void Draw() override;
  // Around the rectangle by its nearer edge row, past it, then to the
  // target's row.
  bool BlockHorizontal(TVec2& probe, KVWaypointQueue& waypoints, const TVec2& target) override;
  // Around it by its nearer edge column, then past it or into the target's
  // row.
  bool BlockVertical(TVec2& probe, KVWaypointQueue& waypoints, const TVec2& target) override;
  ~KVRect() override;

  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }
  TVec2 GetMin() const { return GetOrigin(); }
  TVec2 GetMax() const { return GetOrigin() + TVec2(width_, height_); }

 private:
  KVRect(float x, float y, float width, float height);

  float width_;
  float height_;
};
