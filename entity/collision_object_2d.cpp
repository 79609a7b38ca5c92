#include "entity/collision_object_2d.h"

#include "engine/foundation/platform.h"

namespace {

// The low byte of one draw of the platform's random numbers, over 256; 0
// without a platform.
float RandomChannel() {
  TPlatform* platform = TPlatform::Instance();
  return platform ? static_cast<float>(platform->Random() & 0xFF) / 256.0f : 0.0f;
}

}  // namespace

KVClassId KVCollisionObject2D::ClassId() {
  static const char kId = 0;
  return &kId;
}

KVCollisionObject2D::KVCollisionObject2D(const TVec2& position) : position_(position) {
  debug_colour_.x = RandomChannel();
  debug_colour_.y = RandomChannel();
  debug_colour_.z = RandomChannel();
  debug_colour_.w = 0.3f;
}

KVCollisionObject2D::~KVCollisionObject2D() = default;
