#pragma once
// KVCollisionObject2D: an axis-aligned shape of the entity layer (an
// entity's hot spot and collision rectangle, the path search's probe ray).
// Intersects dispatches twice: only a ray and a rectangle ever meet.
#include <memory>

#include "engine/foundation/rect.h"
#include "engine/foundation/vector.h"
#include "entity/class_id.h"
#include "entity/path.h"

class KVRay2D;
class KVRect;

class KVCollisionObject2D : public std::enable_shared_from_this<KVCollisionObject2D> {
 public:
  KVCollisionObject2D(const KVCollisionObject2D&) = delete;
  KVCollisionObject2D& operator=(const KVCollisionObject2D&) = delete;

  static KVClassId ClassId();
  virtual const char* GetClassName() const { return "KVCollisionObject2D"; }
  virtual bool IsKindOf(KVClassId id) const { return id == ClassId(); }

  virtual bool ContainsPoint(const TPoint& /*point*/) const { return false; }
  virtual bool IntersectsRay(const std::shared_ptr<KVRay2D>& ray) = 0;
  virtual bool IntersectsRect(const std::shared_ptr<KVRect>& rect) = 0;
  // A pairing with a shape kind the layer does not define.
  virtual bool IntersectsOther(const std::shared_ptr<KVCollisionObject2D>& other) = 0;
  virtual bool Intersects(const std::shared_ptr<KVCollisionObject2D>& other) = 0;
  // A debugging view of the shape.
  virtual void Draw() {}
  // The path search's detours around a shape its probe hit, moving along x
  // or along y: they move the probe point, append waypoints and answer
  // whether the target is reached.
  virtual bool BlockHorizontal(TVec2& /*probe*/, KVWaypointQueue& /*waypoints*/, const TVec2& /*target*/) {
    return false;
  }
  virtual bool BlockVertical(TVec2& /*probe*/, KVWaypointQueue& /*waypoints*/, const TVec2& /*target*/) {
    return false;
  }

  const TVec2& GetOffset() const { return offset_; }
  const TVec2& GetPosition() const { return position_; }
  void SetPosition(const TVec2& position) { position_ = position; }
  // The shape's origin: offset plus position.
  TVec2 GetOrigin() const { return offset_ + position_; }
  // Red, green, blue from the platform's random numbers, alpha 0.3.
  const TVec4& GetDebugColour() const { return debug_colour_; }

 protected:
  explicit KVCollisionObject2D(const TVec2& position);
  // Only through the subclasses.
  virtual ~KVCollisionObject2D();

  TVec2 offset_;
  TVec2 position_;
  TVec4 debug_colour_;
};
