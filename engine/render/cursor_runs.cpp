/*
 * Turns a cursor image into row runs of premultiplied pixels in the display's own channel layout,
 * then blends those runs into surface memory. Runs and blend must be given the same display
 * format, because the stored words depend on its masks. The remaining functions hold no state:
 * they test the position against the desktop and turn a filled-in query into a decision, where the
 * order of the tests sets which condition wins.
 */
#include "engine/render/cursor_runs.h"

#include "engine/platform/dx_pixel_format.h"

namespace {

bool IsHighColor(const DxPixelFormat& f) { return f.rgb_bit_count == 15 || f.rgb_bit_count == 16; }

// For high colour, 255 at alpha 128 gives 32640; under the mask 0xF800 (5 bits) that is shifted
// down by 11 to 15, then up to 0x7800.
uint16_t ProductWord(uint32_t channel, uint32_t alpha, uint32_t mask, bool high_color) {
  uint32_t product = channel * alpha;  // at most 65025: fits 16 bits
  if (!high_color) return static_cast<uint16_t>(product);
  int bits = DxMaskBits(mask);
  if (bits == 0) return 0;
  uint32_t top = bits >= 16 ? product : product >> (16 - bits);
  return static_cast<uint16_t>((top << DxMaskShift(mask)) & mask);
}

template <typename IsTransparent, typename AlphaOf>
std::vector<TCursorRun> BuildRuns(const uint32_t* pixels, int32_t pitch, int32_t width, int32_t height,
                                  const DxPixelFormat& display, IsTransparent transparent, AlphaOf alpha_of) {
  std::vector<TCursorRun> runs;
  if (!pixels || width <= 0 || height <= 0) return runs;
  // Run coordinates are 16-bit, so rows and columns past 65535 are dropped rather than wrapped
  // round.
  for (int32_t y = 0; y < height && y <= 0xFFFF; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
    // Cleared at each row, so a run never spans two rows.
    TCursorRun* run = nullptr;
    for (int32_t x = 0; x < width && x <= 0xFFFF; ++x) {
      uint32_t p = row[x];
      if (transparent(p)) {
        run = nullptr;
        continue;
      }
      if (!run) {
        runs.push_back(TCursorRun{static_cast<uint16_t>(x), static_cast<uint16_t>(y), {}});
        // The pointer is taken after the push, since growth of the vector may move its elements;
        // it is not used past the next push.
        run = &runs.back();
      }
      run->pixels.push_back(MakeCursorPixel((alpha_of(p) << 24) | (p & 0x00FFFFFFu), display));
    }
  }
  return runs;
}

}  // namespace

TCursorPixel MakeCursorPixel(uint32_t argb, const DxPixelFormat& display) {
  const uint32_t a = argb >> 24;
  const bool high = IsHighColor(display);
  TCursorPixel p;
  p.red = ProductWord((argb >> 16) & 0xFF, a, display.r_mask, high);
  p.green = ProductWord((argb >> 8) & 0xFF, a, display.g_mask, high);
  p.blue = ProductWord(argb & 0xFF, a, display.b_mask, high);
  p.inverse_alpha = static_cast<uint8_t>(255 - a);
  return p;
}

uint32_t KeyedCursorPixel(uint32_t pixel, bool image_alpha) {
  const bool key = ((pixel >> 16) & 0xFF) > 247 && (pixel & 0xFF) > 247 && ((pixel >> 8) & 0xFF) == 0;
  // Clearing the top byte lets the callers test alpha alone: 0xFFFF00FF becomes 0x00FF00FF and
  // ends a run.
  if (key) return pixel & 0x00FFFFFFu;
  // Without an alpha channel the top byte is overwritten, so a pixel stored with 0 there is still
  // drawn.
  return image_alpha ? pixel : pixel | 0xFF000000u;
}

std::vector<TCursorRun> BuildKeyedCursorRuns(const uint32_t* pixels, int32_t pitch, int32_t width, int32_t height,
                                             const DxPixelFormat& display, bool image_alpha) {
  return BuildRuns(
      pixels, pitch, width, height, display,
      [image_alpha](uint32_t p) { return (KeyedCursorPixel(p, image_alpha) >> 24) == 0; },
      [image_alpha](uint32_t p) { return KeyedCursorPixel(p, image_alpha) >> 24; });
}

std::vector<TCursorRun> BuildAlphaCursorRuns(const uint32_t* pixels, int32_t pitch, int32_t width, int32_t height,
                                             const DxPixelFormat& display) {
  return BuildRuns(
      pixels, pitch, width, height, display, [](uint32_t p) { return (p >> 24) == 0; },
      [](uint32_t p) { return p >> 24; });
}

void BlendCursorRuns(uint8_t* surface, int32_t pitch, int32_t width, int32_t height, const DxPixelFormat& display,
                     const std::vector<TCursorRun>& runs) {
  const int bpp = DxBytesPerPixel(display);
  const bool high = IsHighColor(display);
  if (!surface || bpp < 2 || bpp > 4) return;
  for (const TCursorRun& run : runs) {
    if (run.y >= height) continue;
    uint8_t* p = surface + static_cast<size_t>(run.y) * pitch + static_cast<size_t>(run.x) * bpp;
    // The bound is checked per pixel, so a run crossing the right edge is shortened and one
    // starting beyond it writes nothing.
    for (size_t i = 0; i < run.pixels.size() && run.x + static_cast<int32_t>(i) < width; ++i, p += bpp) {
      const TCursorPixel& c = run.pixels[i];
      const uint32_t ia = c.inverse_alpha;
      if (high) {
        uint32_t d = DxReadPixel(p, 2);
        uint32_t out = 0;
        const uint32_t masks[3] = {display.r_mask, display.g_mask, display.b_mask};
        const uint32_t words[3] = {c.red, c.green, c.blue};
        // Half-transparent white over white, mask 0xF800: 0xF800 * 127 / 256 is 0x7B08, plus
        // 0x7800 is 0xF308, cut to 0xF000. The final mask keeps fraction bits out of the
        // neighbouring channel.
        for (int k = 0; k < 3; ++k) out |= (((d & masks[k]) * ia) / 256 + words[k]) & masks[k];
        DxWritePixel(p, 2, out);
      } else {
        // Both terms together stay within 255 * 255 = 65025, so the quotient fits a byte; opaque
        // white comes out as 254.
        p[0] = static_cast<uint8_t>((p[0] * ia + c.blue) / 256);
        p[1] = static_cast<uint8_t>((p[1] * ia + c.green) / 256);
        p[2] = static_cast<uint8_t>((p[2] * ia + c.red) / 256);
      }
    }
  }
}

bool CursorLeavesDesktop(int32_t display_left, int32_t display_top, int32_t x, int32_t y, int32_t width,
                         int32_t height, int32_t desktop_width, int32_t desktop_height) {
  // Added in 64 bits so that extreme positions cannot overflow. Touching the edge is still inside:
  // on a 1024-wide desktop a 32-wide cursor fits at 992 but not at 993.
  const int64_t sx = static_cast<int64_t>(display_left) + x;
  const int64_t sy = static_cast<int64_t>(display_top) + y;
  return sx < 0 || sx + width > desktop_width || sy < 0 || sy + height > desktop_height;
}

TShouldDrawAnswer DecideShouldDrawMouse(const TShouldDrawQuery& q) {
  TShouldDrawAnswer a;
  if (q.system_icon_in_window) {
    a.refresh_position = true;
    return a;
  }
  // The first call that brings a position records it and goes on to the tests below; without one
  // there is nothing to draw at.
  if (!q.position_recorded) {
    if (!q.position_given) return a;
    a.refresh_position = true;
    a.record_position = true;
  }
  // Calls without a position are limited by time: 15 ms after the last draw is refused, 16 ms goes
  // on.
  if (!q.position_given && q.ms_since_last_draw < 16) return a;
  if (q.lacks_video_memory || q.leaves_desktop) {
    a.request_redraw = true;
    return a;
  }
  if (!q.vista_or_later || !q.position_given) {
    a.draw = true;
    return a;
  }
  // Reached just with a given position; calls without one were already allowed above.
  a.draw = q.full_screen && !q.pq_mode;
  return a;
}

TMouseUpdatePlan PlanMouseUpdate(const TMouseUpdateQuery& q) {
  if (q.surfaces_lost || q.deactivated_in_full_screen) return {TMouseUpdateStep::kReturnStored, -1};
  if (q.system_icon_in_window) return {TMouseUpdateStep::kRefreshAndReturn, -1};
  if (!q.software_cursor_shown) return {TMouseUpdateStep::kReturnStored, -1};
  // The main thread ignores should_draw, which is worked out for thread calls.
  if (!q.from_main_thread && !q.should_draw) return {TMouseUpdateStep::kReturnStored, -1};
  if (q.cursor_width == 0) return {TMouseUpdateStep::kReturnGiven, -1};
  // The cursor thread must not stall behind a long main-thread operation.
  int32_t wait = (q.from_main_thread || q.position_given) ? -1 : 5;
  return {TMouseUpdateStep::kLockAndDraw, wait};
}

TMouseDrawPlan PlanMouseDraw(const TMouseDrawQuery& q) {
  if (!q.display_ready && !q.from_main_thread && q.position_recorded) return {TMouseDrawStep::kReturnStored, false};
  if (!q.has_save_under) return {TMouseDrawStep::kReturnStored, false};
  if (q.from_main_thread) return {TMouseDrawStep::kDraw, true};
  // An unchanged position is skipped only while the cursor is still drawn; once it has been
  // removed, the same position is drawn again.
  if (q.same_as_last_drawn && q.cursor_drawn && q.position_recorded) return {TMouseDrawStep::kNothingToDo, false};
  return {TMouseDrawStep::kDraw, false};
}
