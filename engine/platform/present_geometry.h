#pragma once
// Where the back buffer is shown in the window, and where a pointer on the
// desktop falls in the back buffer. The present scales the back buffer to
// the window with its aspect kept and black bars on the spare sides; a
// full-screen window covers the desktop, so pointer positions have to be
// scaled back, or clicks would land beside what they point at.
#include <cstdint>

#include "engine/platform/dx_types.h"

// The back buffer (width x height) scaled into a drawing area of
// area_width x area_height pixels, centred; empty when either is empty.
DxRect LetterboxRect(int32_t area_width, int32_t area_height, int32_t width, int32_t height);

struct DxPointF {
  double x = 0.0;
  double y = 0.0;
};

// The desktop point (x, y) in back-buffer pixels: relative to the window's
// client area at client_origin, then through present (the letterbox in
// client-area points; an empty one leaves the position unscaled). Points on
// the bars fall outside 0..width and 0..height.
DxPointF DesktopPointToBackBuffer(int32_t x, int32_t y, int32_t client_left, int32_t client_top, const DxRect& present,
                                  int32_t width, int32_t height);
