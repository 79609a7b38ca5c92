#include "engine/render/mini_vec_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "engine/render/font_cache.h"
#include "engine/render/tests/text/text_test_support.h"

namespace {

constexpr uint32_t kBlack = 0x12000000u;  // the alpha byte must survive blending
const TVec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const TVec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

// What the device sees of the lines drawn: each end's place and colour.
using LinePointList = std::vector<std::tuple<float, float, uint32_t>>;
LinePointList LinePoints(const std::vector<TSpanVertex>& lines) {
  LinePointList points;
  for (const TSpanVertex& v : lines) points.emplace_back(v.x, v.y, v.diffuse);
  return points;
}

class MiniVecDrawTest : public ::testing::Test {
 protected:
  MiniVecDrawTest() : device_(64, 64, kBlack), scope_(&device_) {}

  TQmMiniVecDraw& Rasteriser() { return *TQmMiniVecDraw::Instance(); }
  // A square of `units` font units at `scale` quarter pixels per unit.
  void DrawSquare(const TGlyphOutline& outline, float x, float y, float scale) {
    TGlyphState& state = Rasteriser().State();
    state = TGlyphState();
    state.x_scale = state.y_scale = scale;
    Rasteriser().BeginAt(x, y, device_.Target());
    Rasteriser().DrawGlyph(outline, 0, 0);
    Rasteriser().EndDraw();
  }
  static TGlyphOutline Outline(const std::string& bytes) {
    // The stream without its end opcode, as a checked font hands it out.
    return TGlyphOutline{reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size() - 1)};
  }

  CpuTextDevice device_;
  TextDeviceScope scope_;
};

// A 4 x 4 pixel square at every quarter-pixel phase: each pixel shows the
// share of its 16 sub-pixels the square covers, white over black.
TEST_F(MiniVecDrawTest, SquareCoverageIsExactAtEveryPhase) {
  const std::string square = RectOutline(0, -4, 4, 0);
  for (int phase = 0; phase < 4; ++phase) {
    device_.Fill(kBlack);
    Rasteriser().SetColorSlot(1, kWhite, 1.0f);
    DrawSquare(Outline(square), 10.0f + phase * 0.25f, 20.0f + phase * 0.25f, 4.0f);
    for (int y = 14; y < 24; ++y) {
      for (int x = 8; x < 18; ++x) {
        // Quarter pixels of the square: [40 + phase, 56 + phase) across,
        // [64 + phase, 80 + phase) down.
        auto overlap = [phase](int pixel, int start) {
          const int from = std::max(pixel * 4, start + phase);
          const int to = std::min(pixel * 4 + 4, start + 16 + phase);
          return std::max(to - from, 0);
        };
        const int coverage = overlap(x, 40) * overlap(y, 64);
        const uint32_t level = coverage == 0 ? 0 : 16 * static_cast<uint32_t>(coverage) * 255 / 256;
        const uint32_t expected = 0x12000000u | level << 16 | level << 8 | level;
        ASSERT_EQ(device_.At(x, y), expected) << "phase " << phase << " at " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(device_.locks, 4);
  EXPECT_EQ(device_.unlocks, 4);
}

TEST_F(MiniVecDrawTest, CachedGlyphsReplayInTheCurrentColours) {
  const std::string square = RectOutline(0, -4, 4, 0);
  Rasteriser().SetColorSlot(1, kWhite, 1.0f);
  DrawSquare(Outline(square), 10.0f, 20.0f, 4.0f);
  Rasteriser().SetColorSlot(1, kRed, 1.0f);
  DrawSquare(Outline(square), 30.0f, 20.0f, 4.0f);
  EXPECT_EQ(Rasteriser().GetRasterisedCount(), 1);
  EXPECT_EQ(device_.At(11, 17), 0x12FFFFFFu);
  EXPECT_EQ(device_.At(31, 17), 0x12FF0000u);
  // Another phase is another entry.
  DrawSquare(Outline(square), 40.5f, 20.0f, 4.0f);
  EXPECT_EQ(Rasteriser().GetRasterisedCount(), 2);
  EXPECT_EQ(Rasteriser().GetCachedGlyphCount(), 2);
  EXPECT_EQ(device_.At(40, 17) & 0xFF0000u, 0x7F0000u);  // half covered
  Rasteriser().ClearGlyphCache();
  EXPECT_EQ(Rasteriser().GetCachedSpanCount(), 0u);
}

// Strokes: the outline colour outside the glyph, the text inside, and the
// same width in pixels at any glyph scale.
TEST_F(MiniVecDrawTest, StrokesKeepTheirPixelWidthAtAnyScale) {
  const std::string square = RectOutline(0, -4, 4, 0);
  int widths[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const float scale = i == 0 ? 4.0f : 12.0f;
    device_.Fill(kBlack);
    TGlyphState& state = Rasteriser().State();
    state = TGlyphState();
    state.x_scale = state.y_scale = scale;
    state.stroke_width[0] = 2.0f;
    Rasteriser().SetColorSlot(255, kRed, 1.0f);
    Rasteriser().SetColorSlot(1, kWhite, 1.0f);
    Rasteriser().BeginAt(10.0f, 60.0f, device_.Target());
    Rasteriser().DrawGlyph(Outline(square), 0, 0);
    Rasteriser().EndDraw();
    const int size = static_cast<int>(scale);  // the square's side in pixels
    const int row = 60 - size / 2;
    EXPECT_EQ(device_.At(10 + size / 2, row), 0x12FFFFFFu) << scale;
    for (int x = 9; x >= 0 && (device_.At(x, row) & 0xFF0000u) != 0; --x) ++widths[i];
    EXPECT_EQ(device_.At(10 - 1, row) & 0xFFFFu, 0u) << "outline is red";
  }
  EXPECT_GE(widths[0], 2);
  EXPECT_EQ(widths[0], widths[1]);
}

// Whatever the glyph state, nothing is written outside the target or
// outside the rows and cells kept for a glyph.
TEST_F(MiniVecDrawTest, ExtremeStatesStayInBounds) {
  const std::string square = RectOutline(-100, -100, 100, 100);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float scales[] = {1.0e-6f, 1.0f, 300.0f, 1.0e9f, nan, inf, -50.0f};
  for (float scale : scales) {
    for (float angle : {0.0f, 0.7f, 1.5707964f}) {
      TGlyphState& state = Rasteriser().State();
      state = TGlyphState();
      state.x_scale = scale;
      state.y_scale = scale * 0.5f;
      state.italic = true;
      state.stroke_width[0] = 3.0f;
      state.stroke_width[1] = scale;
      state.cosine = std::cos(angle);
      state.sine = std::sin(angle);
      Rasteriser().SetColorSlot(1, kWhite, 1.0f);
      Rasteriser().BeginAt(32.0f, 32.0f, device_.Target());
      Rasteriser().DrawGlyph(Outline(square), 0, 0);
      Rasteriser().DrawGlyph(Outline(square), 1 << 30, -(1 << 30));
      Rasteriser().EndDraw();
      Rasteriser().BeginAt(nan, -inf, nullptr);
      Rasteriser().DrawGlyph(Outline(square), 0, 0, false);
      Rasteriser().EndDraw();
    }
  }
  for (const TSpanVertex& v : device_.lines) {
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  }
}

// Plain glyphs (one layer, one fill style) take a path of their own, which
// must give the scan pass's spans bit for bit: on the screen and in a
// target, rasterised and replayed, at every phase, slanted, turned, and
// where coverage is clipped 1600 pixels either side of the origin.
TEST_F(MiniVecDrawTest, OneFillPathGivesTheScanPassSpans) {
  TVecFont* font = FindFont(kDefaultFontName);
  ASSERT_NE(font, nullptr);
  std::vector<TGlyphOutline> glyphs;
  for (uint32_t code = 33; code < 127; ++code) glyphs.push_back(font->GetGlyphOutline(font->FindGlyph(code)));
  const std::string wide = RectOutline(-250, -2, 250, 1);
  const std::vector<TGlyphOutline> wide_glyphs(4, Outline(wide));  // at every phase
  struct Case {
    float scale;  // quarter pixels per font unit
    float angle;
    bool italic;
    const std::vector<TGlyphOutline>* outlines;
  };
  const float em = 4.0f * 0.8f / (font->GetAscent() + font->GetDescent());  // per pixel of text size
  const Case cases[] = {{16 * em, 0.0f, false, &glyphs},  {48 * em, 0.0f, false, &glyphs},
                        {48 * em, 0.5f, true, &glyphs},   {11 * em, 2.0f, false, &glyphs},
                        {40.0f, 0.0f, false, &wide_glyphs}, {40.0f, 0.3f, true, &wide_glyphs}};
  auto draw = [&](const Case& c, bool target, bool one_fill) {
    device_.lines.clear();
    device_.Fill(kBlack);
    Rasteriser().UseOneFillPath(one_fill);
    Rasteriser().ClearGlyphCache();
    TGlyphState& state = Rasteriser().State();
    state = TGlyphState();
    state.x_scale = state.y_scale = c.scale;
    state.italic = c.italic;
    state.cosine = std::cos(c.angle);
    state.sine = std::sin(c.angle);
    Rasteriser().SetColorSlot(1, kWhite, 0.9f);
    for (int pass = 0; pass < 2; ++pass) {  // rasterised, then replayed
      Rasteriser().BeginAt(20.5f, 40.75f, target ? device_.Target() : nullptr);
      for (size_t i = 0; i < c.outlines->size(); ++i) {
        const auto step = static_cast<int32_t>(i);
        Rasteriser().DrawGlyph((*c.outlines)[i], step % 4 - 2, (step + step / 4) % 4 - 1);
      }
      Rasteriser().EndDraw();
    }
    return std::make_pair(LinePoints(device_.lines), device_.pixels);
  };
  for (const Case& c : cases) {
    for (bool target : {false, true}) {
      const auto scan = draw(c, target, false);
      const auto one_fill = draw(c, target, true);
      EXPECT_FALSE(target ? scan.second == std::vector<uint32_t>(scan.second.size(), kBlack) : scan.first.empty());
      EXPECT_TRUE(scan == one_fill) << "scale " << c.scale << ", angle " << c.angle << (target ? ", target" : "");
    }
  }
}

// Glyphs that make no spans still take keys: the cache stays bounded under
// ever new states (a text sprite animated in scale makes one every frame).
TEST_F(MiniVecDrawTest, GlyphCacheStaysBoundedForGlyphsWithoutSpans) {
  std::string flat{static_cast<char>(kOutlineFill0), 1, static_cast<char>(kOutlineMove), 0, 0, 0, 0,
                   static_cast<char>(kOutlineLine), 0, 4, 0, 0, static_cast<char>(kOutlineEnd)};
  Rasteriser().BeginAt(10.0f, 10.0f, nullptr);
  constexpr int kDraws = 400000;
  for (int i = 0; i < kDraws; ++i) {
    Rasteriser().State().x_scale = 1.0f + static_cast<float>(i) * 0.001f;
    Rasteriser().DrawGlyph(Outline(flat), 0, 0);
  }
  Rasteriser().EndDraw();
  EXPECT_EQ(Rasteriser().GetRasterisedCount(), kDraws);
  EXPECT_LT(Rasteriser().GetCachedGlyphCount(), kDraws / 2);
  EXPECT_GT(Rasteriser().GetCachedGlyphCount(), 0);
}

// A device whose render targets never show a line: the calibration fails,
// runs again with small batches and settles on the fixed offsets.
class BlindDevice : public CpuTextDevice {
 public:
  BlindDevice() : CpuTextDevice(800, 512, 0) {}
  std::shared_ptr<TTexture> CreateRenderTarget(int32_t, int32_t) override {
    ++targets;
    return Target();
  }
  int targets = 0;
};

// A device that draws lines into its target as a rasteriser with pixel
// centres would: row floor(y), pixels whose centres lie in [x0, x1).
class LineDevice : public CpuTextDevice {
 public:
  LineDevice() : CpuTextDevice(800, 512, 0) {}
  std::shared_ptr<TTexture> CreateRenderTarget(int32_t, int32_t) override { return Target(); }
  void FillRect(const TRect& rect, const TVec4& colour, const std::shared_ptr<TTexture>&) override {
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) pixels[static_cast<size_t>(y) * 800 + x] = colour.w > 0 ? 0xFF000000u : 0;
    }
  }
  void DrawLineList(const TSpanVertex* vertices, int count) override {
    CpuTextDevice::DrawLineList(vertices, count);
    for (int i = 0; i + 1 < count; i += 2) {
      const int y = static_cast<int>(std::floor(vertices[i].y));
      for (int x = 0; x < 800; ++x) {
        const float centre = x + 0.5f;
        if (y >= 0 && y < 512 && centre >= vertices[i].x && centre < vertices[i + 1].x) {
          pixels[static_cast<size_t>(y) * 800 + x] = vertices[i].diffuse;
        }
      }
    }
  }
};

// Cached glyphs replay the very lines they were rasterised to, cut into the
// same batches, on a device that takes full batches and on one that failed
// calibration (small batches, other offsets); from origins on either side of
// zero, and from one far enough out that span ends need clamping.
TEST(MiniVecDrawReplayTest, ReplayGivesTheRasterisedLinesAndBatches) {
  TVecFont* font = FindFont(kDefaultFontName);
  ASSERT_NE(font, nullptr);
  CpuTextDevice full(64, 64, 0);
  BlindDevice blind;
  for (CpuTextDevice* device : {&full, static_cast<CpuTextDevice*>(&blind)}) {
    TextDeviceScope scope(device);
    TQmMiniVecDraw& rasteriser = *TQmMiniVecDraw::Instance();
    rasteriser.State().x_scale = rasteriser.State().y_scale = 48.0f * 3.2f / (font->GetAscent() + font->GetDescent());
    rasteriser.SetColorSlot(1, kRed, 0.7f);
    rasteriser.ClearGlyphCache();
    for (const float origin : {20.5f, -37.25f, 1.0e6f, 16775000.75f}) {
      // Uncached, then cached twice: rasterised and recorded, then replayed.
      std::vector<std::pair<LinePointList, std::vector<int>>> runs;
      for (int run = 0; run < 3; ++run) {
        device->lines.clear();
        device->batches.clear();
        rasteriser.BeginAt(origin, -origin / 2.0f, nullptr);
        for (uint32_t code = 'A'; code <= 'z'; ++code) {
          rasteriser.DrawGlyph(font->GetGlyphOutline(font->FindGlyph(code)), static_cast<int32_t>(code % 4), 0, run > 0);
        }
        rasteriser.EndDraw();
        runs.emplace_back(LinePoints(device->lines), device->batches);
      }
      EXPECT_GT(runs[0].second.size(), 4u);
      EXPECT_TRUE(runs[1] == runs[0]) << "origin " << origin;
      EXPECT_TRUE(runs[2] == runs[0]) << "origin " << origin;
    }
  }
}

TEST(MiniVecDrawCalibrationTest, FailingDeviceGetsTheFixedOffsetsAndSmallBatches) {
  BlindDevice device;
  TextDeviceScope scope(&device);
  TQmMiniVecDraw& rasteriser = *TQmMiniVecDraw::Instance();
  EXPECT_EQ(device.targets, 2);
  EXPECT_FLOAT_EQ(rasteriser.GetOffsets().start, -0.75f);
  EXPECT_FLOAT_EQ(rasteriser.GetOffsets().end, -0.75f);
  EXPECT_FLOAT_EQ(rasteriser.GetOffsets().row, 0.25f);
  EXPECT_EQ(rasteriser.GetBatchCapacity(), kFailedSpanBatchVertices);
  for (int batch : device.batches) EXPECT_LE(batch, kSpanBatchVertices);
}

TEST(MiniVecDrawCalibrationTest, PassingPlacementLightsExactlyTheSpanPixels) {
  LineDevice device;
  TextDeviceScope scope(&device);
  TQmMiniVecDraw& rasteriser = *TQmMiniVecDraw::Instance();
  EXPECT_EQ(rasteriser.GetBatchCapacity(), kSpanBatchVertices);
  const TSpanOffsets& offsets = rasteriser.GetOffsets();
  // A span of pixels 5 to 7 on row 9 lights pixels 5 and 6 only.
  const float x0 = 5 + offsets.start;
  const float x1 = 7 + offsets.end;
  EXPECT_LE(x0, 5.5f);
  EXPECT_GT(x0, 4.5f);
  EXPECT_GT(x1, 6.5f);
  EXPECT_LE(x1, 7.5f);
  EXPECT_EQ(static_cast<int>(std::floor(9 + offsets.row)), 9);
}

}  // namespace
