#pragma once
// KVEntityState: the saved look and position of an entity, filled by
// SaveState and given back to RestoreState.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "engine/render/draw_params.h"
#include "entity/placement.h"

struct KVEntityState {
  TVec2 position;
  TVec2 pivot;
  float rotation = 0.0f;  // radians
  int32_t anchor = 0;
  // The animation an animated entity plays; other entities leave it alone.
  TString animation_name;
  TString parent_name;
  TDrawParams draw_params{TVec2(), 1.0f, 1.0f, 0};
  int32_t placement_kind = 0;
  int32_t tint_red = 255;
  int32_t tint_green = 255;
  int32_t tint_blue = 255;
  int32_t tint_alpha = 255;
};
