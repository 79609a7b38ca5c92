#pragma once
// STAND-IN for the renderer and the display handler until they are built:
// what the window system's calls did, and the answers they give. Tests set
// the answers and read the record; the renderer replaces this file.
#include <vector>

#include "engine/foundation/rect.h"
#include "engine/foundation/vector.h"

struct TRenderStandIn {
  // Answers.
  bool begin_draw_result = true;
  bool device_valid = true;

  // Stacks; the first entry of each is the display's rectangle.
  std::vector<TRect> clip_stack;
  std::vector<TRect> viewport_stack;

  // The record.
  int begin_draws = 0;  // every call, refused or not
  int end_draws = 0;
  int viewport_pushes = 0;
  struct Fill {
    TRect rect;
    TVec4 colour;
  };
  std::vector<Fill> fills;
};

TRenderStandIn& RenderStandIn();

// Back to the answers above, an empty record and a display of that size.
void ResetRenderStandIn(int width = 800, int height = 600);
