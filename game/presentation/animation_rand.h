#pragma once
// The C library's rand() as the animations draw it: the engine's own
// generator through the platform, never the game's stream (GameRand), so
// that loading frames and flying notes cannot move a resumed game's dice.
// Non-negative like rand(); 0 without a platform.
#include <cstdint>

#include "engine/foundation/platform.h"

inline int AnimationRand() {
  TPlatform* platform = TPlatform::Instance();
  return platform ? static_cast<int>(platform->Random() & 0x7FFFFFFFu) : 0;
}
