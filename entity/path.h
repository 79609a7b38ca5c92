#pragma once
// KVPath: one waypoint: where to walk, and the entity handed to
// OnWaypointReached on arrival (the MoveTo target on the last waypoint,
// none on the corners between).
//
// The waypoint names its target without owning it: an entity's queue owns
// its waypoints, so an entity sent toward itself, or two sent toward each
// other, would otherwise keep each other alive after their last owner let
// go. A target that is gone by the arrival is handed over as none.
#include <deque>
#include <memory>

#include "engine/foundation/vector.h"
#include "entity/class_id.h"

class KVEntity;

class KVPath : public std::enable_shared_from_this<KVPath> {
 public:
  static std::shared_ptr<KVPath> Create(const std::shared_ptr<KVEntity>& target, const TVec2& point);
  KVPath(const KVPath&) = delete;
  KVPath& operator=(const KVPath&) = delete;

  static KVClassId ClassId();
  virtual const char* GetClassName() const { return "KVPath"; }
  virtual bool IsKindOf(KVClassId id) const { return id == ClassId(); }
  virtual ~KVPath();

  const TVec2& GetPoint() const { return point_; }
  std::shared_ptr<KVEntity> GetTarget() const { return target_.lock(); }

 private:
  KVPath(const std::shared_ptr<KVEntity>& target, const TVec2& point) : point_(point), target_(target) {}

  TVec2 point_;
  std::weak_ptr<KVEntity> target_;
};

// The waypoints an entity walks, the next one in front.
using KVWaypointQueue = std::deque<std::shared_ptr<KVPath>>;

// Appends a corner of a path: a waypoint without a target entity.
void AppendWaypoint(KVWaypointQueue& waypoints, const TVec2& point);
