#pragma once
// KVPlacement: one place an entity may take on the screen, and the
// collision-context kinds a placement puts it in.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"

// The collision-context list of an entity.
inline constexpr int32_t kPlacementNone = -1;     // in no list (initial value)
inline constexpr int32_t kPlacementDepth = 0;     // the depth list, sorted by y
inline constexpr int32_t kPlacementDynamic = 1;   // the moving queue
inline constexpr int32_t kPlacementChild = 2;     // drawn by its parent
inline constexpr int32_t kPlacementLayered = 3;   // the layered list, drawn last

struct KVPlacement {
  // Relative to the parent when there is one.
  TVec2 point;
  // Label of the entity to attach to; empty without a parent.
  TString parent_name;
  int32_t kind = kPlacementDepth;
  // For a child placement: drawn after the parent's own image.
  bool display_on_top = true;
  bool flip_horizontal = false;
};

// The kind of a description table's collision-context name: "dynamic" and
// "layered" name their lists, any other text the depth list.
int32_t PlacementKindFromName(const TString& name);
