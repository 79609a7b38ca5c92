#pragma once
// KVEntityTemplate: a shared record handed to ApplyTemplate, switching an
// entity to another placement, visibility and look in one call.
#include <cstdint>

#include "engine/foundation/tstring.h"

struct KVEntityTemplate {
  TString animation_name;  // read by animated entities
  int32_t placement_index = -1;
  bool visible = true;
  int32_t text_index = -1;  // read by text entities
  bool gliding = false;
  float glide_factor = 0.0f;
  bool template_registered = false;
  int32_t tint_red = 255;
  int32_t tint_green = 255;
  int32_t tint_blue = 255;
  int32_t tint_alpha = 255;
  bool has_tint = false;  // read by scripted entities
};
