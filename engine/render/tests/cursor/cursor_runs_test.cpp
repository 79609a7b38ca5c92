// The cursor's pure parts: runs, premultiplied pixels, their blend per
// display format, and the decisions of ShouldDrawMouse and UpdateMouse.
#include "engine/render/cursor_runs.h"

#include <gtest/gtest.h>

#include "engine/platform/dx_pixel_format.h"

namespace {

// The layouts differ in ways the expected values depend on: k16 gives green six bits and k15 five,
// so full white packs to 0xFFFF in one and 0x7FFF in the other, and k32 has a fourth byte that a
// blend must leave as it was.
const DxPixelFormat k16 = DxFormatFor(DxTextureFormat::kR5G6B5);
const DxPixelFormat k15 = DxFormatFor(DxTextureFormat::kX1R5G5B5);
const DxPixelFormat k24 = DxFormatFor(DxTextureFormat::kR8G8B8);
const DxPixelFormat k32 = DxFormatFor(DxTextureFormat::kX8R8G8B8);

// Without image alpha the top byte is ignored: 0x00FFFFFF shows as opaque, and a pixel is
// transparent just when red and blue are at least 0xF8 and green is exactly 0. So 0xF8 in red
// passes as key, while 0xF7 in red or 0x01 in green makes the pixel opaque.
TEST(CursorRuns, ColourKeyIsMagentaWithinEightOfFullAndAnAlphaChannelIsKept) {
  struct Case {
    uint32_t pixel;
    bool image_alpha;
    uint32_t alpha;  // as the cursor shows it; 0 is transparent
  };
  const Case cases[] = {
      {0xFFFF00FF, false, 0},   {0x00FA00FA, false, 0},   {0xFFF800F8, false, 0},   {0xFFF700FF, false, 255},
      {0xFFFF01FF, false, 255}, {0xFFFF00F7, false, 255}, {0xFF000000, false, 255}, {0x00FFFFFF, false, 255},
      {0x00000000, false, 255},
      // An image with an alpha channel: its clear pixels and soft shadow
      // stay so, and the key is still transparent.
      {0x00000000, true, 0},    {0x40000000, true, 0x40}, {0xFFFFFFFF, true, 255}, {0xFFFF00FF, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.alpha, KeyedCursorPixel(c.pixel, c.image_alpha) >> 24) << std::hex << c.pixel;
    // The colour bits survive even where the pixel turns transparent; the key changes the alpha
    // byte alone.
    EXPECT_EQ(c.pixel & 0x00FFFFFFu, KeyedCursorPixel(c.pixel, c.image_alpha) & 0x00FFFFFFu);
    // Opaque neighbours on both sides make the middle pixel's fate visible in the run count: a
    // transparent one splits the row into two runs, while any other alpha leaves one run of three
    // with the tested pixel at index 1.
    const uint32_t row[3] = {0xFF000000, c.pixel, 0xFF000000};
    auto runs = BuildKeyedCursorRuns(row, 3, 3, 1, k32, c.image_alpha);
    EXPECT_EQ(c.alpha == 0 ? 2u : 1u, runs.size()) << std::hex << c.pixel;
    if (c.alpha != 0) {
      ASSERT_EQ(3u, runs[0].pixels.size());
      // Runs store what is left for the background, so alpha 0x40 must give 255 - 64 = 191.
      EXPECT_EQ(255 - c.alpha, runs[0].pixels[1].inverse_alpha);
    }
  }
}

// Each expected entry is x, y and length. Row 0 has opaque pixels at 1, 2 and 4, which makes a run
// of two and a run of one; row 1 is all key and adds no run; row 2 has one pixel at each end.
TEST(CursorRuns, RunsFollowRowsAndSkipTransparentPixels) {
  const uint32_t m = 0xFFFF00FF;
  const uint32_t k = 0xFF000000;
  // clang-format off
  const uint32_t image[] = {
      m, k, k, m, k,
      m, m, m, m, m,
      k, m, m, m, k,
  };
  // clang-format on
  auto runs = BuildKeyedCursorRuns(image, 5, 5, 3, k32, false);
  ASSERT_EQ(4u, runs.size());
  const std::tuple<int, int, size_t> expected[] = {{1, 0, 2}, {4, 0, 1}, {0, 2, 1}, {4, 2, 1}};
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(std::get<0>(expected[i]), runs[i].x);
    EXPECT_EQ(std::get<1>(expected[i]), runs[i].y);
    EXPECT_EQ(std::get<2>(expected[i]), runs[i].pixels.size());
  }
  // Alpha images skip alpha 0 and keep their own alpha.
  const uint32_t alpha[] = {0x00FFFFFF, 0x80FFFFFF, 0xFF102030, 0x00000000};
  // The first pixel is white with alpha 0, so alpha rather than colour decides the skip and the
  // run starts at x = 1. Its first pixel has alpha 0x80 = 128, which leaves 255 - 128 = 127 for
  // the background.
  auto a = BuildAlphaCursorRuns(alpha, 4, 4, 1, k32);
  ASSERT_EQ(1u, a.size());
  EXPECT_EQ(1, a[0].x);
  ASSERT_EQ(2u, a[0].pixels.size());
  EXPECT_EQ(127, a[0].pixels[0].inverse_alpha);
  EXPECT_EQ(255 * 128, a[0].pixels[0].red);
}

// The pixel's members are red, green, blue and inverse alpha. For 0x80FF8000 in k16, red is 255 *
// 128 = 32640, whose top five bits are 15, placed at 0x7800; green is 128 * 128 = 16384, whose top
// six bits are 16, placed at 0x0200.
TEST(CursorRuns, PixelsArePremultipliedForTheDisplay) {
  struct Case {
    DxPixelFormat format;
    uint32_t argb;
    TCursorPixel pixel;
  };
  const Case cases[] = {
      // 24/32 bits: the plain products.
      {k32, 0xFFFF8000, {255 * 255, 128 * 255, 0, 0}},
      {k24, 0x80FF8001, {255 * 128, 128 * 128, 128, 127}},
      // 16 bits: the top bits of the 16-bit product at the mask's place.
      {k16, 0xFFFFFFFF, {0xF800, 0x07E0, 0x001F, 0}},
      {k16, 0x80FF8000, {(32640 >> 11) << 11, ((16384 >> 10) << 5), 0, 127}},
      {k15, 0xFFFFFFFF, {0x7C00, 0x03E0, 0x001F, 0}},
      {k15, 0x00FFFFFF, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pixel, MakeCursorPixel(c.argb, c.format)) << std::hex << c.argb;
}

// The background is scaled by the inverse alpha over 256 and the premultiplied cursor supplies the
// rest. Opaque white gives 0xFE per channel at 32 bits because its product is divided by 256 too,
// but full white in k16, where the product was already cut to the mask's bits. Half-transparent
// black over 0xFFFF in k16 leaves 0x7800, 0x03E0 and 0x000F, so 0x7BEF.
TEST(CursorRuns, BlendPerFormat) {
  struct Case {
    DxPixelFormat format;
    uint32_t dest;      // packed in the format
    uint32_t cursor;    // 0xAARRGGBB
    uint32_t expected;  // packed
  };
  const Case cases[] = {
      // Opaque replaces; transparent-ish keeps most; half blends.
      {k32, 0xAA102030, 0xFFFFFFFF, 0xAAFEFEFE},  // (255 * 255) / 256; the fourth byte kept
      {k32, 0x00FFFFFF, 0x80000000, 0x007E7E7E},  // (255 * 127) / 256
      {k24, 0x00406080, 0xFF000000, 0x00000000},
      {k16, 0xFFFF, 0xFF000000, 0x0000},
      {k16, 0x0000, 0xFFFFFFFF, 0xF800 | 0x07E0 | 0x001F},
      {k16, 0xFFFF, 0x80000000, ((0xF800 * 127 / 256) & 0xF800) | ((0x07E0 * 127 / 256) & 0x07E0) |
                                    ((0x001F * 127 / 256) & 0x001F)},
      {k15, 0x7FFF, 0xFF000000, 0x0000},
  };
  for (const Case& c : cases) {
    const int bpp = DxBytesPerPixel(c.format);
    // Eight bytes hold one pixel at every depth tested, and the same number is passed to the blend
    // as the row's length in bytes.
    uint8_t surface[8] = {};
    DxWritePixel(surface, bpp, c.dest);
    std::vector<TCursorRun> runs = {TCursorRun{0, 0, {MakeCursorPixel(c.cursor, c.format)}}};
    BlendCursorRuns(surface, 8, 1, 1, c.format, runs);
    EXPECT_EQ(c.expected, DxReadPixel(surface, bpp)) << std::hex << c.dest << " " << c.cursor;
  }
}

// The first run starts in the last column of a 4 x 4 surface and is five pixels long, so one pixel
// may land, at bytes 12 to 15. Without clipping, the second would spill into byte 16, the start of
// the next row, and the run at y = 9 would write at byte 144 of a 64-byte array.
TEST(CursorRuns, BlendStaysInsideTheSurface) {
  uint8_t surface[4 * 4 * 4] = {};
  std::vector<TCursorRun> runs = {TCursorRun{3, 0, std::vector<TCursorPixel>(5, MakeCursorPixel(0xFFFFFFFF, k32))},
                                  TCursorRun{0, 9, {MakeCursorPixel(0xFFFFFFFF, k32)}}};
  BlendCursorRuns(surface, 16, 4, 4, k32, runs);
  EXPECT_EQ(254, surface[12]);
  EXPECT_EQ(0, surface[16]);  // the next row is untouched
}

// The position is relative to the window's origin, the first pair. Touching the edge is still
// inside: 100 + 668 + 32 = 800 and 50 + 518 + 32 = 600 fit, while 669 ends at 801. On the other
// side, 10 - 11 = -1 already leaves.
TEST(CursorRuns, CursorLeavingTheDesktop) {
  EXPECT_FALSE(CursorLeavesDesktop(0, 0, 0, 0, 32, 32, 800, 600));
  EXPECT_FALSE(CursorLeavesDesktop(100, 50, 668, 518, 32, 32, 800, 600));
  EXPECT_TRUE(CursorLeavesDesktop(100, 50, 669, 0, 32, 32, 800, 600));
  EXPECT_TRUE(CursorLeavesDesktop(0, 0, -1, 0, 32, 32, 800, 600));
  EXPECT_TRUE(CursorLeavesDesktop(0, 10, 0, -11, 32, 32, 800, 600));
}

// In the answer, the first flag says to draw and the last asks for a redraw instead.
TEST(CursorRuns, ShouldDrawMouseDecisions) {
  struct Case {
    const char* name;
    TShouldDrawQuery q;
    TShouldDrawAnswer a;
  };
  // Each case changes a baseline that would draw: a thread refresh with a recorded position, 100
  // ms after the last draw. A case therefore shows the effect of just the fields it sets.
  auto q = [](auto f) {
    TShouldDrawQuery query;
    query.position_recorded = true;
    query.ms_since_last_draw = 100;
    f(query);
    return query;
  };
  const Case cases[] = {
      {"a thread refresh draws", q([](auto&) {}), {true, false, false, false}},
      {"a system cursor only refreshes", q([](auto& x) { x.system_icon_in_window = true; }),
       {false, true, false, false}},
      {"nothing recorded, nothing given", q([](auto& x) { x.position_recorded = false; }),
       {false, false, false, false}},
      {"nothing recorded, a position given: recorded, drawn in full screen",
       q([](auto& x) {
         x.position_recorded = false;
         x.position_given = true;
         x.full_screen = true;
       }),
       {true, true, true, false}},
      {"too soon", q([](auto& x) { x.ms_since_last_draw = 15; }), {false, false, false, false}},
      {"too soon does not apply to a given position",
       q([](auto& x) {
         x.ms_since_last_draw = 0;
         x.position_given = true;
         x.full_screen = true;
       }),
       {true, false, false, false}},
      {"no video memory asks for a redraw", q([](auto& x) { x.lacks_video_memory = true; }),
       {false, false, false, true}},
      {"off the desktop asks for a redraw", q([](auto& x) { x.leaves_desktop = true; }), {false, false, false, true}},
      {"a given position in a window is not drawn", q([](auto& x) { x.position_given = true; }),
       {false, false, false, false}},
      {"nor under -pq=",
       q([](auto& x) {
         x.position_given = true;
         x.full_screen = true;
         x.pq_mode = true;
       }),
       {false, false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a, DecideShouldDrawMouse(c.q)) << c.name;
}

// The plan's number is the longest wait for the lock in milliseconds, with -1 for no limit. The 5
// ms limit belongs to a thread refresh without a position; the main thread and a caller giving a
// position wait as long as it takes.
TEST(CursorRuns, UpdateMousePlans) {
  struct Case {
    const char* name;
    TMouseUpdateQuery q;
    TMouseUpdatePlan plan;
  };
  auto q = [](auto f) {
    TMouseUpdateQuery query;
    // A width of 0 means no cursor image and would end in kReturnGiven, so the baseline needs a
    // real width to reach the lock.
    query.cursor_width = 32;
    f(query);
    return query;
  };
  const Case cases[] = {
      {"lost surfaces", q([](auto& x) { x.surfaces_lost = true; }), {TMouseUpdateStep::kReturnStored, -1}},
      {"deactivated in full screen", q([](auto& x) { x.deactivated_in_full_screen = true; }),
       {TMouseUpdateStep::kReturnStored, -1}},
      {"system cursor", q([](auto& x) { x.system_icon_in_window = true; }),
       {TMouseUpdateStep::kRefreshAndReturn, -1}},
      {"hidden", q([](auto& x) { x.software_cursor_shown = false; }), {TMouseUpdateStep::kReturnStored, -1}},
      {"the thread may not draw", q([](auto& x) { x.should_draw = false; }), {TMouseUpdateStep::kReturnStored, -1}},
      {"the main thread draws regardless",
       q([](auto& x) {
         x.should_draw = false;
         x.from_main_thread = true;
       }),
       {TMouseUpdateStep::kLockAndDraw, -1}},
      {"no cursor image", q([](auto& x) { x.cursor_width = 0; }), {TMouseUpdateStep::kReturnGiven, -1}},
      {"the thread waits 5 ms at most", q([](auto&) {}), {TMouseUpdateStep::kLockAndDraw, 5}},
      {"a given position waits", q([](auto& x) { x.position_given = true; }), {TMouseUpdateStep::kLockAndDraw, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.plan, PlanMouseUpdate(c.q)) << c.name;

  // These checks change one query step by step, so each depends on the fields set before it.
  TMouseDrawQuery d;
  d.position_recorded = true;
  EXPECT_EQ((TMouseDrawPlan{TMouseDrawStep::kDraw, false}), PlanMouseDraw(d));
  d.display_ready = false;
  EXPECT_EQ(TMouseDrawStep::kReturnStored, PlanMouseDraw(d).step);
  d.position_recorded = false;
  // The display is still not ready here; with no position recorded yet, that no longer stops the
  // draw.
  EXPECT_EQ(TMouseDrawStep::kDraw, PlanMouseDraw(d).step);
  d.from_main_thread = true;
  d.position_recorded = true;
  // From the main thread the draw goes ahead although the display is not ready and a position is
  // recorded, and the plan's second member turns true.
  EXPECT_EQ((TMouseDrawPlan{TMouseDrawStep::kDraw, true}), PlanMouseDraw(d));
  // A missing save-under stops even the main thread's draw.
  d.has_save_under = false;
  EXPECT_EQ(TMouseDrawStep::kReturnStored, PlanMouseDraw(d).step);
  // A fresh query drops the unready display and missing save-under left from above, which would
  // otherwise hide the case of a cursor already drawn at the same place.
  d = TMouseDrawQuery{};
  d.position_recorded = true;
  d.same_as_last_drawn = true;
  d.cursor_drawn = true;
  EXPECT_EQ(TMouseDrawStep::kNothingToDo, PlanMouseDraw(d).step);
}

}  // namespace
