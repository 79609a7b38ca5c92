#pragma once
// The software cursor's pure parts: its image as runs of premultiplied
// pixels, their blend into a locked surface, and the decisions of
// TDXContext::ShouldDrawMouse and TDXContext::UpdateMouse. TDXContext
// carries them out against the display.
#include <cstdint>
#include <vector>

#include "engine/platform/dx_types.h"

// One cursor pixel: the colour channels times alpha, and 255 - alpha. On
// 15- and 16-bit displays each word keeps the top n bits of the 16-bit
// product (n: the bits in the display's channel mask) at the mask's
// position; on 24- and 32-bit displays it is the plain product.
struct TCursorPixel {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
  uint8_t inverse_alpha = 255;
  bool operator==(const TCursorPixel& o) const = default;
};
static_assert(sizeof(TCursorPixel) == 8);

// A row segment of cursor pixels that are not fully transparent.
struct TCursorRun {
  uint16_t x = 0;
  uint16_t y = 0;
  std::vector<TCursorPixel> pixels;
};

TCursorPixel MakeCursorPixel(uint32_t argb, const DxPixelFormat& display);

// A colour-keyed image's pixel (0xAARRGGBB) as the cursor shows it: the key
// (red and blue above 247, green 0) is transparent; every other pixel is
// opaque, or keeps its own alpha when the image has an alpha channel, so that
// a soft shadow stays soft.
uint32_t KeyedCursorPixel(uint32_t pixel, bool image_alpha);

// Runs of an image (0xAARRGGBB, pitch in pixels). Colour-keyed: each pixel as
// KeyedCursorPixel gives it. Alpha: a pixel is transparent at alpha 0 and
// keeps its own alpha otherwise.
std::vector<TCursorRun> BuildKeyedCursorRuns(const uint32_t* pixels, int32_t pitch, int32_t width, int32_t height,
                                             const DxPixelFormat& display, bool image_alpha);
std::vector<TCursorRun> BuildAlphaCursorRuns(const uint32_t* pixels, int32_t pitch, int32_t width, int32_t height,
                                             const DxPixelFormat& display);

// Blends the runs into locked surface memory (pitch in bytes) of the
// display's format: 15/16 bits per channel ((dest & mask) * inverse alpha)
// / 256 + word, cut to the mask; 24/32 bits each of the first three bytes
// (byte * inverse alpha + word) / 256, a 32-bit pixel's fourth byte kept.
// Runs outside width x height are cut.
void BlendCursorRuns(uint8_t* surface, int32_t pitch, int32_t width, int32_t height, const DxPixelFormat& display,
                     const std::vector<TCursorRun>& runs);

// Whether a cursor of the size at the position, moved by the display's
// top-left, leaves the desktop.
bool CursorLeavesDesktop(int32_t display_left, int32_t display_top, int32_t x, int32_t y, int32_t width,
                         int32_t height, int32_t desktop_width, int32_t desktop_height);

// TDXContext::ShouldDrawMouse, for calls not from the main thread.
struct TShouldDrawQuery {
  bool system_icon_in_window = false;
  bool position_recorded = false;
  bool position_given = false;
  uint32_t ms_since_last_draw = 0;
  bool lacks_video_memory = false;
  bool leaves_desktop = false;  // CursorLeavesDesktop at the position to draw
  bool vista_or_later = true;   // always on this system
  bool full_screen = false;
  bool pq_mode = false;
};
struct TShouldDrawAnswer {
  bool draw = false;
  bool refresh_position = false;  // read the system cursor's position first
  bool record_position = false;   // and keep it as the recorded position
  bool request_redraw = false;    // ask the window manager to redraw
  bool operator==(const TShouldDrawAnswer& o) const = default;
};
TShouldDrawAnswer DecideShouldDrawMouse(const TShouldDrawQuery& q);

// TDXContext::UpdateMouse up to the cursor lock (steps 1 to 6).
struct TMouseUpdateQuery {
  bool surfaces_lost = false;
  bool deactivated_in_full_screen = false;
  bool system_icon_in_window = false;
  bool software_cursor_shown = true;
  bool from_main_thread = false;
  bool should_draw = true;  // DecideShouldDrawMouse's answer (thread calls only)
  bool position_given = false;
  int32_t cursor_width = 0;
};
enum class TMouseUpdateStep {
  kReturnStored,          // answer the stored cursor position
  kRefreshAndReturn,      // refresh the position from the system cursor and answer it
  kReturnGiven,           // answer (x, y) unchanged
  kLockAndDraw,           // take the lock (wait_ms) and go on
};
struct TMouseUpdatePlan {
  TMouseUpdateStep step = TMouseUpdateStep::kReturnStored;
  int32_t wait_ms = -1;  // -1: no limit
  bool operator==(const TMouseUpdatePlan& o) const = default;
};
TMouseUpdatePlan PlanMouseUpdate(const TMouseUpdateQuery& q);

// Steps 8 and 9, under the lock: whether to draw, and where.
struct TMouseDrawQuery {
  bool from_main_thread = false;
  bool display_ready = true;
  bool position_recorded = false;
  bool has_save_under = true;
  bool same_as_last_drawn = false;  // position equals the last drawn one
  bool cursor_drawn = false;
  bool position_given = false;
};
enum class TMouseDrawStep { kReturnStored, kNothingToDo, kDraw };
struct TMouseDrawPlan {
  TMouseDrawStep step = TMouseDrawStep::kReturnStored;
  bool into_back_buffer = false;
  bool operator==(const TMouseDrawPlan& o) const = default;
};
TMouseDrawPlan PlanMouseDraw(const TMouseDrawQuery& q);
