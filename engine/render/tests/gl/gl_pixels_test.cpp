// Pixels of the display on OpenGL, read back from the back buffer: blend
// modes and options, alpha test, addressing, filtering, culling, viewport
// with clip, render targets, the texel calibration, batching, 16 bits, and
// the full-screen present with its bars.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "engine/render/tests/gl/gl_test_support.h"

namespace {

constexpr uint32_t kHalf = 0x80C86432;       // (200, 100, 50), alpha 128
constexpr uint32_t kClear = 0x00C86432;      // the same colour, alpha 0

double Channel(uint32_t c, int shift) { return ((c >> shift) & 0xFF) / 255.0; }

uint32_t Color(double r, double g, double b) {
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  return 0xFF000000u | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// The texture's colour times the vertex colour, channel by channel.
uint32_t Modulate(uint32_t texel, uint32_t diffuse) {
  return Color(Channel(texel, 16) * Channel(diffuse, 16), Channel(texel, 8) * Channel(diffuse, 8),
               Channel(texel, 0) * Channel(diffuse, 0));
}

// The blend of source colour s (alpha a) over destination d by mode.
uint32_t Blend(int mode, uint32_t s, double a, uint32_t d) {
  double out[3];
  for (int i = 0, shift = 16; i < 3; ++i, shift -= 8) {
    const double sc = Channel(s, shift);
    const double dc = Channel(d, shift);
    switch (mode) {
      case 0: out[i] = sc * a + dc * (1 - a); break;
      case 1: out[i] = sc; break;
      case 2: out[i] = sc * a + dc; break;
      case 3: out[i] = dc * (1 - sc); break;
      default: out[i] = dc * sc; break;
    }
  }
  return Color(out[0], out[1], out[2]);
}

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kTinted = 0xC0FF8040;  // (255, 128, 64), alpha 192

struct ModeCase {
  int mode;
  bool new_subtractive;
  bool new_render_blend;
  uint32_t diffuse = kOpaqueWhite;  // the vertex colour
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << c.mode << (c.new_subtractive ? ", new subtraction" : "")
      << (c.new_render_blend ? ", new render blend" : "") << (c.diffuse != kOpaqueWhite ? ", tinted vertices" : "");
}

class GlModeTest : public GlTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(GlModeTest, BlendModesOverAKnownBackground) {
  const ModeCase c = GetParam();
  Renderer()->SetOption("new_subtractive", c.new_subtractive ? "1" : "0");
  Renderer()->SetOption("new_render_blend", c.new_render_blend ? "1" : "0");
  Background(TVec4(0.25f, 0.5f, 0.75f, 1));
  const uint32_t background = Pixel(10, 10);
  std::vector<uint32_t> texels(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) texels[y * 16 + x] = x < 8 ? kHalf : kClear;
  auto texture = Texture(16, 16, texels);
  ASSERT_TRUE(Renderer()->BeginDraw(false));
  Renderer()->Begin2d();
  Renderer()->SetTextureFilter(0);
  Renderer()->SetBlendMode(c.mode);
  Quad(texture, 100, 100, 16, 16, TVec2(0, 0), TVec2(-1, -1), c.diffuse);
  Renderer()->End2d();
  Renderer()->EndDraw(false);

  // The colour is the texture's times the vertex's. Alpha comes from the
  // texture times the vertex, except in mode 1 and in the new subtraction
  // (the white texture factor): there alpha-0 texels are drawn.
  const bool factor_alpha = c.mode == 1 || (c.mode == 3 && c.new_subtractive);
  const double a = factor_alpha ? 1.0 : 128.0 / 255.0 * Channel(c.diffuse, 24);
  const int tolerance = c.diffuse == kOpaqueWhite ? 1 : 2;  // one more rounding
  EXPECT_TRUE(Near(Blend(c.mode, Modulate(kHalf, c.diffuse), a, background), Pixel(104, 108), tolerance));
  const uint32_t clear_side = factor_alpha ? Blend(c.mode, Modulate(kClear, c.diffuse), 1.0, background) : background;
  EXPECT_TRUE(Near(clear_side, Pixel(112, 108), tolerance)) << "alpha-0 texel";
  EXPECT_EQ(background, Pixel(99, 108));
  EXPECT_EQ(background, Pixel(116, 108));
}

INSTANTIATE_TEST_SUITE_P(Modes, GlModeTest,
                         ::testing::Values(ModeCase{0, false, false}, ModeCase{1, false, false},
                                           ModeCase{2, false, false}, ModeCase{3, false, false},
                                           ModeCase{4, false, false}, ModeCase{0, true, true},
                                           ModeCase{1, true, true}, ModeCase{2, true, true}, ModeCase{3, true, true},
                                           ModeCase{4, true, true}, ModeCase{3, true, false},
                                           ModeCase{3, false, true}, ModeCase{0, false, false, kTinted},
                                           ModeCase{1, false, false, kTinted}, ModeCase{2, false, false, kTinted},
                                           ModeCase{3, false, false, kTinted}, ModeCase{4, false, false, kTinted},
                                           ModeCase{0, true, true, kTinted}, ModeCase{2, true, true, kTinted},
                                           ModeCase{3, true, true, kTinted}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                           const ModeCase& c = info.param;
                           return "Mode" + std::to_string(c.mode) + (c.new_subtractive ? "NewSubtractive" : "") +
                                  (c.new_render_blend ? "NewRenderBlend" : "") + (c.diffuse != kOpaqueWhite ? "Tinted" : "");
                         });

TEST_F(GlTest, AddressingForUFromMinusOneToTwo) {
  constexpr uint32_t R = 0xFFFF0000;
  constexpr uint32_t G = 0xFF00FF00;
  auto texture = Texture(2, 1, {R, G});
  struct Case {
    int mode;
    uint32_t stripes[6];
  };
  const Case cases[] = {
      {1, {R, G, R, G, R, G}},  // wrap
      {2, {G, R, R, G, G, R}},  // mirror
      {3, {R, R, R, G, G, G}},  // clamp
  };
  for (const Case& c : cases) {
    Background(TVec4(0, 0, 0, 1));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->Begin2d();
    Renderer()->SetTextureFilter(0);
    Renderer()->SetTextureAddressMode(c.mode, c.mode);
    Quad(texture, 100, 100, 30, 4, TVec2(-1, 0), TVec2(2, 1));
    Renderer()->End2d();
    Renderer()->EndDraw(false);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(c.stripes[k], Pixel(100 + 5 * k + 2, 101)) << "mode " << c.mode << " " << k;
  }
}

TEST_F(GlTest, PointAgainstLinearFiltering) {
  auto texture = Texture(2, 1, {0xFF000000, 0xFFFFFFFF});
  for (int filter : {0, 1}) {
    Background(TVec4(0, 0, 1, 1));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->Begin2d();
    Renderer()->SetTextureFilter(filter);
    Quad(texture, 100, 100, 8, 2);
    Renderer()->End2d();
    Renderer()->EndDraw(false);
    if (filter == 0) {
      for (int x = 0; x < 8; ++x) EXPECT_EQ(x < 4 ? 0xFF000000u : 0xFFFFFFFFu, Pixel(100 + x, 100)) << x;
    } else {
      // Texel coordinate (x + 0.5) / 4 - 0.5 between the two texels, clamped.
      const int expected[8] = {0, 0, 32, 96, 159, 223, 255, 255};
      for (int x = 0; x < 8; ++x) {
        const uint32_t e = 0xFF000000u | expected[x] * 0x010101u;
        EXPECT_TRUE(Near(e, Pixel(100 + x, 100), 2)) << x;
      }
    }
  }
}

TEST_F(GlTest, CullModesOnOneClockwiseTriangle) {
  for (auto [cull, drawn] : {std::pair{2, false}, {3, true}, {1, true}}) {
    Background(TVec4(0, 0, 0, 1));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->Begin2d();
    Renderer()->SetCullMode(cull);
    // Clockwise on the screen: right along the top, then down-left.
    TVertex v[3];
    const float points[3][2] = {{300, 300}, {340, 300}, {300, 340}};
    for (int i = 0; i < 3; ++i) {
      v[i].x = points[i][0];
      v[i].y = points[i][1];
      v[i].z = 0.1f;
      v[i].diffuse = 0xFFFFFFFF;
    }
    Renderer()->SetTexture(nullptr);
    Renderer()->DrawVertices(4, TVertexData(v, 3));
    Renderer()->End2d();
    Renderer()->EndDraw(false);
    EXPECT_EQ(drawn ? 0xFFFFFFFFu : 0xFF000000u, Pixel(305, 305)) << "cull " << cull;
  }
}

TEST_F(GlTest, ViewportWithClip) {
  Background(TVec4(0, 0, 0, 1));
  ASSERT_TRUE(Renderer()->BeginDraw(false));
  Renderer()->PushViewport(TRect{100, 100, 400, 400});
  Renderer()->PushClipRect(TRect{150, 160, 250, 270});
  Renderer()->FillRect(TRect{0, 0, 1000, 1000}, TVec4(1, 1, 1, 1));
  Renderer()->PopClipRect();
  Renderer()->PopViewport();
  Renderer()->EndDraw(false);
  const struct {
    int x, y;
    bool white;
  } probes[] = {{150, 160, true}, {249, 269, true}, {200, 200, true}, {149, 200, false}, {250, 200, false},
                {200, 159, false}, {200, 270, false}, {120, 120, false}, {399, 399, false}};
  for (const auto& p : probes)
    EXPECT_EQ(p.white ? 0xFFFFFFFFu : 0xFF000000u, Pixel(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(GlTest, RenderTargetModes) {
  auto source = Texture(1, 1, {kHalf});
  struct Case {
    int mode;
    uint32_t drawn;
    int drawn_alpha;  // -1: opaque
    uint32_t untouched;
  };
  // The target starts as 0x40102030 over a black back buffer.
  const uint32_t start = 0x40102030;
  const uint32_t over_black = Blend(0, kHalf, 128.0 / 255, 0xFF000000);
  const uint32_t over_start = Blend(0, kHalf, 128.0 / 255, start);
  const Case cases[] = {
      {0, over_black, 255, 0xFF000000},
      {1, over_black, 64, 0x00000000},  // the blended fourth byte stays: 0.5 x 0.5
      {2, over_start, 255, 0xFF102030},
      {3, over_start, 255, 0xFF102030},
      {4, 0x102030, 128, 0x00102030},  // alpha only: the colour stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto target = FilledRenderTarget(16, start);
    ASSERT_TRUE(target);
    Background(TVec4(0, 0, 0, 0));
    ASSERT_TRUE(Renderer()->BeginRenderTarget(target, c.mode));
    Renderer()->Begin2d();
    Quad(source, 0, 0, 8, 16);
    Renderer()->End2d();
    Renderer()->EndRenderTarget();
    const uint32_t drawn = TexturePixel(target, 2, 2);
    const uint32_t untouched = TexturePixel(target, 12, 2);
    EXPECT_TRUE(Near(c.drawn, drawn)) << std::hex << drawn;
    EXPECT_NEAR(c.drawn_alpha, static_cast<int>(drawn >> 24), 1) << std::hex << drawn;
    EXPECT_EQ(c.untouched, untouched) << std::hex << untouched;
  }
}

// Drawing into an alpha render target (mode 4) writes coverage: the stages
// replicate an alpha into the colour, the blend adds it to what is there or
// replaces it, and the target's alpha takes the result. The coverage is the
// texel's alpha, or full with the new subtraction in mode 3, times the
// vertex's alpha with the new render blend; the same whether the texture
// was bound before the blend mode was set or after.
TEST_F(GlTest, AlphaRenderTargetBlendModes) {
  auto base = Texture(1, 1, {0x40FFFFFF});  // coverage 64 everywhere first
  auto source = Texture(2, 1, {kHalf, kClear});
  constexpr uint32_t kVertex = 0x80FFFFFF;  // vertex alpha 128
  // The coverage at a texel of alpha texel_alpha over dst (both 0 to 1).
  auto coverage = [](int mode, bool new_subtractive, bool new_render_blend, double texel_alpha, double dst) {
    const double c = (mode == 3 && new_subtractive ? 1.0 : texel_alpha) * (new_render_blend ? 128.0 / 255 : 1.0);
    double out = c;
    if (mode == 0 || mode == 2 || (mode == 3 && new_subtractive)) out = c + dst;
    if (mode == 4) out = c * dst;
    return static_cast<int>(std::lround(std::min(out, 1.0) * 255));
  };
  const uint32_t start = 0x40102030;
  const std::pair<bool, bool> options[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (int case_index = 0; case_index < 5 * 4 * 2; ++case_index) {
    const int mode = case_index / 8;
    const auto [new_subtractive, new_render_blend] = options[case_index / 2 % 4];
    const bool unbound_first = case_index % 2 == 1;
    SCOPED_TRACE(::testing::PrintToString(ModeCase{mode, new_subtractive, new_render_blend}) +
                 (unbound_first ? ", mode set with no texture bound" : ""));
    Renderer()->SetOption("new_subtractive", new_subtractive ? "1" : "0");
    Renderer()->SetOption("new_render_blend", new_render_blend ? "1" : "0");
    auto target = FilledRenderTarget(16, start);
    ASSERT_TRUE(target);
    ASSERT_TRUE(Renderer()->BeginRenderTarget(target, 4));
    Renderer()->Begin2d();
    Renderer()->SetTextureFilter(0);
    Quad(base, 0, 0, 16, 16);
    if (unbound_first) Renderer()->SetTexture(nullptr);
    Renderer()->SetBlendMode(mode);
    Quad(source, 0, 0, 16, 16, TVec2(0, 0), TVec2(-1, -1), kVertex);
    Renderer()->End2d();
    Renderer()->EndRenderTarget();
    const uint32_t half = TexturePixel(target, 2, 2);
    const uint32_t clear = TexturePixel(target, 12, 2);
    const double dst = 64.0 / 255;
    EXPECT_NEAR(static_cast<int>(half >> 24), coverage(mode, new_subtractive, new_render_blend, 128.0 / 255, dst), 2)
        << "alpha-128 texel";
    EXPECT_NEAR(static_cast<int>(clear >> 24), coverage(mode, new_subtractive, new_render_blend, 0, dst), 2)
        << "alpha-0 texel";
    EXPECT_EQ(half & 0xFFFFFF, start & 0xFFFFFF) << "the colour stays";
  }
}

TEST_F(GlTest, AfterCalibrationACheckerboardAtWholePixelsMatchesItsTexels) {
  Handler()->CalibrateTexelOffset();
  EXPECT_FLOAT_EQ(-0.5f, Data().texel_offset);
  std::vector<uint32_t> board(8 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) board[y * 8 + x] = (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000;
  auto texture = Texture(8, 8, board, false);
  Background(TVec4(0, 0, 1, 1));
  ASSERT_TRUE(Renderer()->BeginDraw(false));
  Renderer()->Begin2d();  // linear filtering
  Quad(texture, 40, 30, 8, 8);
  Renderer()->End2d();
  Renderer()->EndDraw(false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(board[y * 8 + x], Pixel(40 + x, 30 + y)) << x << "," << y;
  EXPECT_EQ(0xFF0000FFu, Pixel(39, 30));
  EXPECT_EQ(0xFF0000FFu, Pixel(48, 37));
}

TEST_F(GlTest, ConsecutiveDrawsAreGatheredInOrder) {
  auto red = Texture(1, 1, {0xFFFF0000});
  auto green = Texture(1, 1, {0xFF00FF00});
  Background(TVec4(0, 0, 0, 1));
  ASSERT_TRUE(Renderer()->BeginDraw(false));
  Renderer()->Begin2d();
  const uint64_t before = gl_->GlDrawCalls();
  for (int i = 0; i < 200; ++i) Quad(red, static_cast<float>(i % 20) * 10, static_cast<float>(i / 20) * 10, 8, 8);
  EXPECT_EQ(before, gl_->GlDrawCalls());  // gathered, not drawn yet
  Quad(green, 4, 4, 8, 8);  // a new texture: the red ones are kept as one draw
  Quad(red, 8, 8, 8, 8);
  Renderer()->End2d();
  Renderer()->EndDraw(false);
  EXPECT_EQ(before, gl_->GlDrawCalls()) << "kept until the frame is shown or read";
  EXPECT_EQ(0xFFFF0000u, Pixel(2, 2));
  EXPECT_EQ(before + 3, gl_->GlDrawCalls());
  EXPECT_EQ(0xFF00FF00u, Pixel(6, 6));   // green over the first red
  EXPECT_EQ(0xFFFF0000u, Pixel(10, 10)); // red over green
  EXPECT_EQ(0xFFFF0000u, Pixel(195, 95));
}

TEST_F(GlTest, SixteenBitBackBuffer) {
  Data().low_memory_video = true;
  Handler()->SetDisplay(800, 600, true, true, false, false);
  ASSERT_TRUE(Data().display_valid);
  ASSERT_EQ(TString("1"), Renderer()->GetOption("16bitmode"));
  Renderer()->PushClipRect(TRect{0, 0, 800, 600});
  Background(TVec4(1, 0.5f, 0.25f, 1));
  // The fill's value is the channel masks scaled: 0xF800 | 0x03E0 | 0x0007.
  EXPECT_EQ(0xFFF87C38u, Pixel(5, 5));
  auto texture = Texture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, false);
  ASSERT_TRUE(Renderer()->BeginDraw(false));
  Renderer()->Begin2d();
  Renderer()->SetTextureFilter(0);
  Quad(texture, 10, 10, 2, 2);
  Renderer()->End2d();
  Renderer()->EndDraw(false);
  EXPECT_EQ(0xFFF80000u, Pixel(10, 10));
  EXPECT_EQ(0xFF00FC00u, Pixel(11, 10));
  EXPECT_EQ(0xFF0000F8u, Pixel(10, 11));
  EXPECT_EQ(0xFFF8FCF8u, Pixel(11, 11));
}

TEST_F(GlTest, FullScreenPresentWithBars) {
  gl_->Window()->KeepHidden(false);
  gl_->CapturePresents(true);
  Handler()->SetDisplay(800, 400, true, false, false, false);
  ASSERT_TRUE(Data().display_valid);
  ASSERT_TRUE(Handler()->IsFullscreen());
  Renderer()->PushClipRect(TRect{0, 0, 800, 400});
  // The window system resizes the window in its own time; the program's
  // event pump lets it, frame after frame.
  for (int frame = 0; frame < 8; ++frame) {
    gl_->PumpWindowEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->FillRect(TRect{0, 0, 800, 400}, TVec4(1, 0, 0, 1));
    Renderer()->FillRect(TRect{0, 0, 10, 10}, TVec4(0, 1, 0, 1));
    Renderer()->EndDraw(true);
  }
  int w = 0;
  int h = 0;
  const std::vector<uint32_t>& shown = gl_->LastPresent(&w, &h);
  ASSERT_GT(w, 0);
  // Fitted into the window as it is (a bare X server, without a window
  // manager, never makes it full screen) with its aspect kept, centred, the
  // rest black.
  const double scale = std::min(w / 800.0, h / 400.0);
  const int pw = static_cast<int>(std::lround(800 * scale));
  const int ph = static_cast<int>(std::lround(400 * scale));
  const DxRect expected{(w - pw) / 2, (h - ph) / 2, (w - pw) / 2 + pw, (h - ph) / 2 + ph};
  EXPECT_EQ(expected, gl_->Window()->GetPresentRect());
  auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * w + x] | 0xFF000000u; };
  EXPECT_EQ(0xFFFF0000u, at(w / 2, h / 2));
  EXPECT_EQ(0xFF00FF00u, at(expected.left + 2, expected.top + 2));  // the picture's top-left is at the top
  if (expected.top > 0) {
    EXPECT_EQ(0xFF000000u, at(w / 2, expected.top / 2));
    EXPECT_EQ(0xFF000000u, at(w / 2, (expected.bottom + h) / 2));
  }
  if (expected.left > 0) {
    EXPECT_EQ(0xFF000000u, at(expected.left / 2, h / 2));
  }
}

}  // namespace
