/*
 * Makes waypoints through a factory and appends target-less ones to a queue.
 */
#include "entity/path.h"

#include "entity/entity.h"

std::shared_ptr<KVPath> KVPath::Create(const std::shared_ptr<KVEntity>& target, const TVec2& point) {
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<KVPath>(new KVPath(target, point));
}

KVClassId KVPath::ClassId() {
  static const char kId = 0;
  return &kId;
}

KVPath::~KVPath() = default;

void AppendWaypoint(KVWaypointQueue& waypoints, const TVec2& point) {
  waypoints.push_back(KVPath::Create(nullptr, point));
}
