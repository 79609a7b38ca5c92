// The drawing back end on the fake: blend factors and texture stages,
// vertex lists, the 2D projection, perspective, viewports, frames, render
// targets and the texel-offset calibration's choice.
#include <cmath>
#include <filesystem>

#include "engine/platform/dx_pixel_format.h"
#include "engine/render/tests/display_test_support.h"

namespace {

constexpr uint32_t S = 0x99;  // a stage value set before the call: "left as it was"

class DrawingTest : public OpenDisplayTest {
 public:
  FakeDxDevice& Device() { return *host.dx.device(); }
  void Options(bool new_subtractive, bool new_render_blend) {
    Renderer()->SetOption("new_subtractive", new_subtractive ? "1" : "0");
    Renderer()->SetOption("new_render_blend", new_render_blend ? "1" : "0");
  }
  void AlphaTarget(bool on) {
    Data().render_target_mode = on ? 4 : 0;
    Data().render_target_texture = on ? host.MakeTexture(kTextureRenderTarget) : nullptr;
  }
  void Sentinels() {
    for (DxTextureStageState s : {D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_COLOROP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAOP})
      Device().SetTextureStageState(0, s, S);
    Device().SetRenderState(D3DRENDERSTATE_SRCBLEND, S);
    Device().SetRenderState(D3DRENDERSTATE_DESTBLEND, S);
  }
  std::shared_ptr<TTexture> Texture(uint32_t w, uint32_t h, uint8_t flags = 0) {
    auto t = host.MakeTexture(flags);
    EXPECT_TRUE(DxData(t)->Create(w, h, false));
    return t;
  }
};

struct StageRow {
  int mode;
  bool new_subtractive;
  bool new_render_blend;
  bool textured;
  uint32_t color_arg1, color_arg2, color_op, alpha_arg1, alpha_op;
};

constexpr uint32_t TEX = D3DTA_TEXTURE, CUR = D3DTA_CURRENT, TF = D3DTA_TFACTOR;
constexpr uint32_t TEX_A = D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, DIF_A = D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE;
constexpr uint32_t MOD = D3DTOP_MODULATE, SEL = D3DTOP_SELECTARG1;

// Sets the row's options, texture and target up, calls SetBlendMode and
// compares the stage.
void CheckStageRows(DrawingTest& t, const StageRow* rows, size_t count, bool alpha_target) {
  auto texture = t.Texture(8, 8);
  for (size_t i = 0; i < count; ++i) {
    const StageRow& r = rows[i];
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " ns " << r.new_subtractive << " nrb "
                                    << r.new_render_blend << " tex " << r.textured);
    t.Options(r.new_subtractive, r.new_render_blend);
    t.AlphaTarget(false);
    t.Renderer()->SetTexture(r.textured ? texture : nullptr);
    t.AlphaTarget(alpha_target);
    t.Sentinels();
    t.Renderer()->SetBlendMode(r.mode);
    EXPECT_EQ(r.color_arg1, t.Device().StageState(D3DTSS_COLORARG1));
    EXPECT_EQ(r.color_arg2, t.Device().StageState(D3DTSS_COLORARG2));
    EXPECT_EQ(r.color_op, t.Device().StageState(D3DTSS_COLOROP));
    EXPECT_EQ(r.alpha_arg1, t.Device().StageState(D3DTSS_ALPHAARG1));
    EXPECT_EQ(r.alpha_op, t.Device().StageState(D3DTSS_ALPHAOP));
    EXPECT_EQ(0xFFFFFFFFu, t.Device().RenderState(D3DRENDERSTATE_TEXTUREFACTOR));
  }
  t.AlphaTarget(false);
}

TEST_F(DrawingTest, StagesOnTheBackBuffer) {
  const StageRow rows[] = {
      // Colour is texture x current; alpha is the texture's, or white for
      // opaque and for the new subtraction.
      {0, false, false, false, TEX, S, MOD, TEX, MOD},  {0, true, true, false, TEX, CUR, MOD, TEX, MOD},
      {1, false, false, false, TEX, S, MOD, TF, SEL},   {1, false, true, false, TEX, CUR, MOD, TF, SEL},
      {2, true, false, false, TEX, S, MOD, TEX, MOD},   {2, false, true, false, TEX, CUR, MOD, TEX, MOD},
      {3, false, false, false, TEX, S, MOD, TEX, MOD},  {3, true, false, false, TEX, S, MOD, TF, SEL},
      {3, true, true, false, TEX, CUR, MOD, TF, SEL},   {3, false, true, false, TEX, CUR, MOD, TEX, MOD},
      {4, false, false, false, TEX, S, MOD, TEX, MOD},  {4, true, true, false, TEX, CUR, MOD, TEX, MOD},
      {0, false, false, true, TEX, S, MOD, TEX, MOD},   {3, true, false, true, TEX, S, MOD, TF, SEL},
  };
  CheckStageRows(*this, rows, std::size(rows), false);
}

TEST_F(DrawingTest, StagesInAnAlphaRenderTarget) {
  const StageRow rows[] = {
      // Alpha is replicated into colour; the alpha channel is the white factor.
      {0, false, false, true, TEX_A, S, SEL, TF, SEL},   {0, false, true, true, TEX_A, DIF_A, MOD, TF, SEL},
      {0, true, false, true, TEX_A, S, SEL, TF, SEL},    {0, true, true, true, TEX_A, DIF_A, MOD, TF, SEL},
      {0, false, false, false, DIF_A, S, SEL, TF, SEL},  {0, false, true, false, DIF_A, S, SEL, TF, SEL},
      {2, true, true, false, DIF_A, S, SEL, TF, SEL},    {4, false, true, true, TEX_A, DIF_A, MOD, TF, SEL},
      {3, false, false, true, TEX_A, S, SEL, TF, SEL},   {3, false, true, false, DIF_A, S, SEL, TF, SEL},
      // The new subtraction writes the white factor, times the vertex alpha
      // with the new render blend (set, never left from the draw before).
      {3, true, false, true, TF, S, SEL, TF, SEL},       {3, true, true, true, TF, DIF_A, MOD, TF, SEL},
      {3, true, false, false, TF, S, SEL, TF, SEL},      {3, true, true, false, TF, DIF_A, MOD, TF, SEL},
  };
  CheckStageRows(*this, rows, std::size(rows), true);
}

TEST_F(DrawingTest, BlendFactors) {
  struct Row {
    int mode;
    bool new_subtractive;
    bool alpha_target;
    uint32_t source, dest, enable;
  };
  const Row rows[] = {
      {0, false, false, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 1},
      {1, false, false, S, S, 0},
      {2, false, false, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 1},
      {3, false, false, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, 1},
      {3, true, false, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, 1},
      {4, false, false, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 1},
      {0, false, true, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 1},
      {3, false, true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 1},
      {3, true, true, D3DBLEND_ONE, D3DBLEND_ONE, 1},
      {2, false, true, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 1},
      {4, true, true, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 1},
      {5, false, false, S, S, 0x77},  // beyond 4: only the stages
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " ns " << r.new_subtractive << " target "
                                    << r.alpha_target);
    Options(r.new_subtractive, false);
    AlphaTarget(r.alpha_target);
    Sentinels();
    Device().SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0x77);
    Renderer()->SetBlendMode(r.mode);
    EXPECT_EQ(r.source, Device().RenderState(D3DRENDERSTATE_SRCBLEND));
    EXPECT_EQ(r.dest, Device().RenderState(D3DRENDERSTATE_DESTBLEND));
    EXPECT_EQ(r.enable, Device().RenderState(D3DRENDERSTATE_ALPHABLENDENABLE));
    EXPECT_EQ(r.mode, Data().blend_mode);
  }
  AlphaTarget(false);
}

TEST_F(DrawingTest, BracketsSetTheirDeviceState) {
  Renderer()->BeginDraw(false);
  Renderer()->Begin3d();
  EXPECT_EQ(1u, Device().RenderState(D3DRENDERSTATE_ZENABLE));
  EXPECT_EQ(1u, Device().RenderState(D3DRENDERSTATE_SPECULARENABLE));
  EXPECT_EQ(D3DCULL_CCW, Device().RenderState(D3DRENDERSTATE_CULLMODE));
  EXPECT_EQ(D3DTADDRESS_WRAP, Device().StageState(D3DTSS_ADDRESSU));
  Renderer()->End3d();
  Renderer()->Begin2d();
  EXPECT_EQ(0u, Device().RenderState(D3DRENDERSTATE_ZENABLE));
  EXPECT_EQ(0u, Device().RenderState(D3DRENDERSTATE_ZWRITEENABLE));
  EXPECT_EQ(0u, Device().RenderState(D3DRENDERSTATE_CLIPPING));
  EXPECT_EQ(D3DCULL_NONE, Device().RenderState(D3DRENDERSTATE_CULLMODE));
  EXPECT_EQ(D3DTADDRESS_CLAMP, Device().StageState(D3DTSS_ADDRESSV));
  EXPECT_EQ(D3DTFG_LINEAR, Device().StageState(D3DTSS_MAGFILTER));
  Renderer()->SetTextureFilter(0);
  EXPECT_EQ(D3DTFG_POINT, Device().StageState(D3DTSS_MAGFILTER));
  Renderer()->SetTextureFilter(7);
  EXPECT_EQ(D3DTFG_POINT, Device().StageState(D3DTSS_MAGFILTER));
  Renderer()->SetTextureAddressMode(2, 9);
  EXPECT_EQ(D3DTADDRESS_MIRROR, Device().StageState(D3DTSS_ADDRESSU));
  EXPECT_EQ(D3DTADDRESS_CLAMP, Device().StageState(D3DTSS_ADDRESSV));
  Renderer()->SetCullMode(2);
  EXPECT_EQ(D3DCULL_CW, Device().RenderState(D3DRENDERSTATE_CULLMODE));
  Renderer()->SetShadeMode(1);
  EXPECT_EQ(D3DSHADE_FLAT, Device().RenderState(D3DRENDERSTATE_SHADEMODE));
  auto texture = Texture(8, 8);
  Renderer()->SetTexture(texture);
  Renderer()->End2d();
  EXPECT_EQ(nullptr, Renderer()->GetTexture());
  // A device without specular Gouraud keeps specular off in 3D.
  Data().no_specular_gouraud = true;
  Renderer()->Begin3d();
  EXPECT_EQ(0u, Device().RenderState(D3DRENDERSTATE_SPECULARENABLE));
}

// [SECTION] Vertex lists

TEST_F(DrawingTest, BrokenIndexedVerticesDrawThroughTheIdentityList) {
  SetConfig("brokenindexedverts", "1");
  std::vector<TVertex> many(70000);
  for (size_t i = 0; i < many.size(); ++i) many[i].x = static_cast<float>(i);
  Renderer()->BeginDraw(false);
  Renderer()->Begin2d();
  Renderer()->DrawVertices(4, TVertexData(many.data(), 70000));
  ASSERT_EQ(1u, Device().draws.size());
  const FakeDraw& d = Device().draws[0];
  EXPECT_EQ(65535u, d.index_count);
  EXPECT_EQ(65535u, d.vertex_count);
  EXPECT_EQ(65535u, Data().identity_indices.size());
  EXPECT_EQ(65534u, d.indices.back());
  // A short list uses the list it has; the list only grows.
  Renderer()->DrawVertices(4, TVertexData(many.data(), 3));
  EXPECT_EQ(65535u, Data().identity_indices.size());
  EXPECT_EQ(3u, Device().draws.back().index_count);

  // Software de-indexing draws the vertices in index order without indices.
  Handler()->set_software_deindexing(true);
  Renderer()->DrawVertices(5, TVertexData(many.data(), 70000));
  const FakeDraw& s = Device().draws.back();
  EXPECT_EQ(0u, s.index_count);
  EXPECT_EQ(65535u, s.vertex_count);
  EXPECT_EQ(65534.0f, reinterpret_cast<const TVertex*>(s.vertices.data())[65534].x);
}

TEST_F(DrawingTest, IdentityListGrowsByDoubling) {
  SetConfig("brokenindexedverts", "1");
  std::vector<TVertex> v(300);
  Renderer()->BeginDraw(false);
  Renderer()->Begin2d();
  for (auto [count, capacity] : {std::pair{1, 1}, {3, 4}, {4, 4}, {5, 8}, {300, 512}}) {
    Renderer()->DrawVertices(4, TVertexData(v.data(), count));
    EXPECT_EQ(static_cast<size_t>(capacity), Data().identity_indices.size()) << count;
  }
}

TEST_F(DrawingTest, DrawFailures) {
  TVertex quad[4];
  Renderer()->BeginDraw(false);
  Renderer()->Begin2d();
  host.dx.script.Fail("DrawPrimitive", DDERR_OUTOFVIDEOMEMORY);
  Renderer()->DrawVertices(6, TVertexData(quad, 4));
  EXPECT_TRUE(Traced("DrawVertices out of video memory"));
  EXPECT_TRUE(Traced("OutOfVideoMemory triggered!"));
  EXPECT_TRUE(Data().low_memory_video);
  TearDown();
  std::filesystem::remove(Folder() + "/common/display.xml");
  SetUp();
  Renderer()->BeginDraw(false);
  Renderer()->Begin2d();
  host.dx.script.Fail("DrawPrimitive", DDERR_GENERIC);
  Renderer()->DrawVertices(6, TVertexData(quad, 4));
  EXPECT_TRUE(Traced("DX Error:  (0x80004005), File .\\dxdisplayhandler, Line"));
  EXPECT_TRUE(Data().directx_broken);
  EXPECT_FALSE(Data().low_memory_video);
  // Nothing is drawn while broken.
  Renderer()->DrawVertices(6, TVertexData(quad, 4));
  EXPECT_EQ(0u, Device().draws.size());
}

TEST_F(DrawingTest, VertexKindsChooseFormatAndLighting) {
  TVertex quad[4];
  TNormalVertex lit[3];
  Renderer()->BeginDraw(false);
  Renderer()->Begin3d();
  Renderer()->DrawVertices(4, TVertexData(5, lit, 3));
  EXPECT_EQ(D3DFVF_VERTEX, Device().draws.back().fvf);
  EXPECT_EQ(1u, Device().RenderState(D3DRENDERSTATE_LIGHTING));
  Renderer()->DrawVertices(6, TVertexData(quad, 4, true));
  EXPECT_EQ(D3DFVF_TLVERTEX, Device().draws.back().fvf);
  EXPECT_EQ(0u, Device().RenderState(D3DRENDERSTATE_LIGHTING));
  Renderer()->DrawVertices(6, TVertexData(1, quad, 4));
  EXPECT_EQ(D3DFVF_LVERTEX, Device().draws.back().fvf);
}

// [SECTION] Projections and viewports

// Where the device's projection puts a 2D point, in normalised coordinates.
TVec2 Project(const DxMatrix& m, float x, float y) {
  const float px = x * m.m[0][0] + y * m.m[1][0] + 0.1f * m.m[2][0] + m.m[3][0];
  const float py = x * m.m[0][1] + y * m.m[1][1] + 0.1f * m.m[2][1] + m.m[3][1];
  return TVec2(px, py);
}

TEST_F(DrawingTest, TwoDProjectionSubtractsTheTexelOffsetAndFollowsTheClip) {
  TVertex quad[4];
  Renderer()->BeginDraw(false);
  Renderer()->Begin2d();
  Renderer()->DrawVertices(6, TVertexData(quad, 4));
  DxMatrix p = Device().Transform(D3DTRANSFORMSTATE_PROJECTION);
  // Offset -0.5: pixel 0.5 is the left edge, 800.5 the right; y points down.
  EXPECT_FLOAT_EQ(-1.0f, Project(p, 0.5f, 0.5f).x);
  EXPECT_FLOAT_EQ(1.0f, Project(p, 0.5f, 0.5f).y);
  EXPECT_FLOAT_EQ(1.0f, Project(p, 800.5f, 600.5f).x);
  EXPECT_FLOAT_EQ(-1.0f, Project(p, 800.5f, 600.5f).y);
  EXPECT_EQ(0.0f, p.m[2][0]);
  EXPECT_EQ(1.0f, p.m[2][2]);  // z passes through
  // A clip rectangle inside the viewport: the visible part maps to the device
  // viewport, which is that part.
  Renderer()->PushViewport(TRect{100, 100, 500, 400});
  Renderer()->PushClipRect(TRect{200, 150, 300, 250});
  Renderer()->DrawVertices(6, TVertexData(quad, 4));
  p = Device().Transform(D3DTRANSFORMSTATE_PROJECTION);
  EXPECT_FLOAT_EQ(-1.0f, Project(p, 100.5f, 50.5f).x);
  EXPECT_FLOAT_EQ(1.0f, Project(p, 200.5f, 150.5f).x);
  EXPECT_FLOAT_EQ(-1.0f, Project(p, 200.5f, 150.5f).y);
  EXPECT_EQ((DxViewport{200, 150, 100, 100, 0, 1}), Device().Viewport());
  // Unchanged state reuses the projection.
  Device().SetTransform(D3DTRANSFORMSTATE_PROJECTION, DxMatrix{});
  Renderer()->DrawVertices(6, TVertexData(quad, 4));
  EXPECT_EQ(DxMatrix{}, Device().Transform(D3DTRANSFORMSTATE_PROJECTION));
}

TEST_F(DrawingTest, PerspectiveKeepsItsValueForAnEmptyView) {
  const DxMatrix start = Device().Transform(D3DTRANSFORMSTATE_PROJECTION);
  EXPECT_NE(DxMatrix{}, start);  // set by the display set-up
  // Aspect 0 becomes height / width.
  EXPECT_FLOAT_EQ(0.75f * start.m[1][1], start.m[0][0]);
  Renderer()->PushClipRect(TRect{900, 700, 950, 750});  // outside the surface
  Handler()->SetPerspective(0.1f, 1000.0f, 1.0f, 0.0f);
  EXPECT_EQ(start, Device().Transform(D3DTRANSFORMSTATE_PROJECTION));
  Renderer()->PushClipRect(TRect{0, 0, 800, 300});
  Handler()->SetPerspective(0.1f, 1000.0f, 1.0f, 0.0f);
  const DxMatrix half = Device().Transform(D3DTRANSFORMSTATE_PROJECTION);
  EXPECT_NE(start, half);
  EXPECT_FALSE(std::isnan(half.m[0][0]));
  // The top half: the lens moves up by half a view.
  EXPECT_FLOAT_EQ(-1.0f, half.m[2][1]);
  EXPECT_FLOAT_EQ(static_cast<float>(1.0 / std::tan(std::atan(std::tan(0.5) * 0.5))), half.m[1][1]);
}

TEST_F(DrawingTest, DeviceViewportIsClampedToTheSurface) {
  struct Case {
    TRect viewport;
    DxViewport device;
  };
  const Case cases[] = {
      {{0, 0, 800, 600}, {0, 0, 800, 600, 0, 1}},      {{-50, -20, 100, 100}, {0, 0, 100, 100, 0, 1}},
      {{700, 500, 900, 700}, {700, 500, 100, 100, 0, 1}}, {{900, 700, 1000, 800}, {799, 599, 1, 1, 0, 1}},
      {{300, 300, 200, 200}, {300, 300, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    Renderer()->PushViewport(c.viewport);
    EXPECT_EQ(c.device, Device().Viewport()) << c.viewport.left << "," << c.viewport.top;
    Renderer()->PopViewport();
  }
  // Embedded, the scale applies and the display's size bounds it.
  host.embedded = true;
  host.viewport_scale = 1.5f;
  Renderer()->PushViewport(TRect{700, 0, 800, 10});
  EXPECT_EQ((DxViewport{1050, 0, 150, 15, 0, 1}), Device().Viewport());
}

TEST_F(DrawingTest, ViewportStackMistakesAreTraced) {
  Renderer()->PopViewport();
  EXPECT_TRUE(Traced("PopViewport called without a matching PushViewport"));
  EXPECT_EQ((TRect{0, 0, 800, 600}), Renderer()->GetViewport());
  host.dx.script.Fail("SetViewport", DDERR_INVALIDPARAMS);
  Renderer()->PushViewport(TRect{1, 2, 3, 4});
  EXPECT_TRUE(Traced("Bad viewport: 1, 2, 3, 4"));
  EXPECT_EQ((TRect{0, 0, 800, 600}), Renderer()->GetViewport());
}

// The handler keeps the texture last handed in with its surface object: a
// texture given again binds the surface it holds now, and a texture made
// after the last one went (most often at its address) binds its own.
TEST_F(DrawingTest, TextureGivenAgainBindsItsSurfaceOfNow) {
  auto surface = [this](const std::shared_ptr<TTexture>& t) { return Handler()->SurfaceOf(t.get()); };
  ASSERT_TRUE(Renderer()->BeginDraw(false));
  ASSERT_TRUE(Renderer()->Begin2d());
  auto a = Texture(8, 8);
  Renderer()->SetTexture(a);
  const std::shared_ptr<IDxSurface> first = surface(a);
  ASSERT_TRUE(DxData(a)->Create(16, 16, false));
  ASSERT_NE(first, surface(a));
  Renderer()->SetTexture(a);
  EXPECT_EQ(surface(a), Device().Texture());
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    Renderer()->SetTexture(nullptr);
    EXPECT_EQ(nullptr, Device().Texture());
    a.reset();
    a = Texture(8, 8);
    Renderer()->SetTexture(a);
    EXPECT_EQ(surface(a), Device().Texture());
  }
  // A simple texture is never bound.
  auto simple = Texture(8, 8, kTextureSimple);
  Renderer()->SetTexture(simple);
  EXPECT_EQ(nullptr, Renderer()->GetTexture());
  EXPECT_EQ(nullptr, Device().Texture());
  Renderer()->SetTexture(a);
  EXPECT_EQ(surface(a), Device().Texture());
}

// The handler leaves out device calls that would set what the device already
// has: the device still ends with every change, a failed call is made again,
// and a rebuilt display is given everything anew.
TEST_F(DrawingTest, RepeatedDeviceStateFollowsEveryChange) {
  auto a = Texture(8, 8);
  auto b = Texture(8, 8);
  auto surface = [this](const std::shared_ptr<TTexture>& t) { return Handler()->SurfaceOf(t.get()); };
  TVertex quad[4];
  auto draw_2d_quad = [&] { Renderer()->DrawVertices(6, TVertexData(quad, 4, true)); };
  ASSERT_TRUE(Renderer()->BeginDraw(false));
  ASSERT_TRUE(Renderer()->Begin2d());
  for (const auto* t : {&a, &a, &b, &a, &b, &b}) {
    Renderer()->SetTexture(*t);
    EXPECT_EQ(surface(*t), Device().Texture());
  }
  // The stages follow the mode and the options under the same texture.
  Renderer()->SetBlendMode(kBlendOpaque);
  Renderer()->SetTexture(b);
  EXPECT_EQ(TF, Device().StageState(D3DTSS_ALPHAARG1));
  Renderer()->SetBlendMode(kBlendAlpha);
  Renderer()->SetTexture(b);
  EXPECT_EQ(TEX, Device().StageState(D3DTSS_ALPHAARG1));
  Options(false, true);
  Renderer()->SetTexture(b);
  EXPECT_EQ(CUR, Device().StageState(D3DTSS_COLORARG2));
  AlphaTarget(true);
  Renderer()->SetTexture(b);
  EXPECT_EQ(TEX_A, Device().StageState(D3DTSS_COLORARG1));
  AlphaTarget(false);
  Renderer()->SetTexture(b);
  EXPECT_EQ(TEX, Device().StageState(D3DTSS_COLORARG1));
  // A failed binding, or a failed stage, is made again.
  host.dx.script.Fail("SetTexture", DDERR_INVALIDPARAMS, 1);
  Renderer()->SetTexture(a);
  EXPECT_EQ(surface(b), Device().Texture());
  Renderer()->SetTexture(a);
  EXPECT_EQ(surface(a), Device().Texture());
  host.dx.script.Fail("SetTextureStageState", DDERR_INVALIDPARAMS, 1);
  Renderer()->SetTexture(b);
  Sentinels();
  Renderer()->SetTexture(b);
  EXPECT_EQ(TEX, Device().StageState(D3DTSS_COLORARG1));
  EXPECT_EQ(MOD, Device().StageState(D3DTSS_ALPHAOP));
  // Viewports pushed and popped back to the same rectangle, and a failed one.
  const DxViewport whole{0, 0, 800, 600, 0, 1};
  const DxViewport inner{10, 10, 90, 90, 0, 1};
  Renderer()->PushViewport(TRect{10, 10, 100, 100});
  Renderer()->PushViewport(TRect{10, 10, 100, 100});
  EXPECT_EQ(inner, Device().Viewport());
  Renderer()->PopViewport();
  EXPECT_EQ(inner, Device().Viewport());
  Renderer()->PopViewport();
  EXPECT_EQ(whole, Device().Viewport());
  host.dx.script.Fail("SetViewport", DDERR_INVALIDPARAMS, 1);
  Renderer()->PushViewport(TRect{10, 10, 100, 100});
  EXPECT_EQ(whole, Device().Viewport());
  Renderer()->PopViewport();
  EXPECT_EQ(whole, Device().Viewport());
  Renderer()->PushViewport(TRect{10, 10, 100, 100});
  EXPECT_EQ(inner, Device().Viewport());
  Renderer()->PopViewport();
  // The last state before the display is made again: inner, unlit.
  Renderer()->PushViewport(TRect{10, 10, 100, 100});
  draw_2d_quad();
  EXPECT_EQ(0u, Device().RenderState(D3DRENDERSTATE_LIGHTING));
  Renderer()->End2d();
  Renderer()->EndDraw(false);
  // A new device starts lit, with no texture and its own viewport.
  OpenWindow(640, 480);
  ASSERT_NE(nullptr, host.dx.device());
  EXPECT_EQ(1u, Device().RenderState(D3DRENDERSTATE_LIGHTING));
  ASSERT_TRUE(Renderer()->BeginDraw(false));
  ASSERT_TRUE(Renderer()->Begin2d());
  Renderer()->SetTexture(b);
  EXPECT_NE(nullptr, Device().Texture());
  EXPECT_EQ(surface(b), Device().Texture());
  draw_2d_quad();
  EXPECT_EQ(0u, Device().RenderState(D3DRENDERSTATE_LIGHTING));
  Renderer()->PushViewport(TRect{10, 10, 100, 100});
  EXPECT_EQ(inner, Device().Viewport());
  Renderer()->PopViewport();
  Renderer()->PopViewport();
  Renderer()->End2d();
  Renderer()->EndDraw(false);
}

// [SECTION] Frames

TEST_F(DrawingTest, BeginDrawRefusals) {
  host.dx.script.Fail("primary.IsLost", DDERR_SURFACELOST);
  EXPECT_FALSE(Renderer()->BeginDraw(false));
  EXPECT_TRUE(Data().directx_broken);
  Data().directx_broken = false;
  host.foreground = false;
  host.dx.script.Fail("primary.IsLost", DDERR_SURFACELOST);
  EXPECT_FALSE(Renderer()->BeginDraw(false));
  EXPECT_FALSE(Data().directx_broken);  // a background window is not broken
  host.dx.script.Fail("back.IsLost", DDERR_SURFACELOST);
  EXPECT_FALSE(Renderer()->BeginDraw(false));
  host.dx.script.Fail("primary.GetFlipStatus", DDERR_WASSTILLDRAWING);
  EXPECT_FALSE(Renderer()->BeginDraw(false));
  host.dx.script.Fail("BeginScene", DDERR_GENERIC);
  EXPECT_FALSE(Renderer()->BeginDraw(false));
  EXPECT_FALSE(Data().in_scene);
  EXPECT_EQ(0u, Data().working_count);
  EXPECT_TRUE(Renderer()->BeginDraw(false));
  EXPECT_EQ(1u, Data().working_count);
  EXPECT_TRUE(host.dx.script.Logged("Clear 2"));
}

TEST_F(DrawingTest, SurfaceLossAtTheSceneRestores) {
  for (int i = 0; i < 3; ++i) {
    Renderer()->BeginDraw(false);
    Renderer()->EndDraw(false);
  }
  host.dx.script.Fail("BeginScene", DDERR_SURFACELOST);
  EXPECT_TRUE(Renderer()->BeginDraw(false));
  EXPECT_TRUE(Traced("TRenderer::BeginDraw: DDERR_SURFACELOST on BeginScene"));
  EXPECT_EQ(1, host.dx.script.Count("RestoreAllSurfaces"));
  host.dx.script.Fail("Blt", DDERR_SURFACELOST);  // the present's blit
  Renderer()->EndDraw(true);
  EXPECT_TRUE(Traced("TPlatform::EndDraw: DDERR_SURFACELOST on UpdateFrame or EndScene"));
  host.dx.script.Fail("EndScene", D3DERR_SCENE_NOT_IN_SCENE);
  Renderer()->BeginDraw(false);
  Renderer()->EndDraw(true);
  EXPECT_TRUE(Data().directx_broken);
}

TEST_F(DrawingTest, SuspendedWindowManagerSkipsThePresent) {
  Renderer()->BeginDraw(false);
  host.suspended = true;
  host.dx.script.log.clear();
  Renderer()->EndDraw(true);
  EXPECT_FALSE(host.dx.script.Logged("Blt primary"));
}

// [SECTION] Render targets

void Paint(IDxSurface* s, const DxRect& r, uint32_t argb) {
  DxSurfaceDesc d;
  s->GetSurfaceDesc(&d);
  DxBltFx fx;
  fx.fill_color = DxPackPixel(d.format, argb);
  s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx);
}

uint32_t Pixel(IDxSurface* s, int x, int y) {
  DxSurfaceDesc d;
  DxRect r{x, y, x + 1, y + 1};
  s->Lock(&r, &d, DDLOCK_READONLY);
  uint32_t v = DxUnpackPixel(d.format, DxReadPixel(static_cast<uint8_t*>(d.surface), DxBytesPerPixel(d.format)));
  s->Unlock(&r);
  return v;
}

TEST_F(DrawingTest, RenderTargetModes) {
  IDxSurface* back = host.dx.back_buffer().get();
  struct Case {
    int mode;
    uint32_t back_at_start;  // what the back buffer holds at (2, 2) once the target is open
    uint32_t texture_after;  // the texture's pixel (2, 2) afterwards
  };
  // The texture starts as 0x40102030; the back buffer holds 0x00A0B0C0 and
  // the "drawing" paints (2, 2) 0x5566778A. The back buffer has no alpha
  // channel: its fourth byte (0 here) is copied as it is.
  const Case cases[] = {
      {0, 0x00A0B0C0, 0xFF66778A},  // drawn over the back buffer, made opaque
      {1, 0x00A0B0C0, 0x0066778A},  // the copied fourth byte stays
      {2, 0x40102030, 0xFF66778A},  // starts from the texture's picture
      {3, 0x40102030, 0xFF66778A},
      {4, 0x00000000, 0x8A102030},  // the red channel becomes alpha
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto texture = host.CreateRenderTarget(16, 16, true);
    ASSERT_TRUE(texture);
    IDxSurface* surface = DxData(texture)->Surface().get();
    Paint(surface, DxRect{0, 0, 16, 16}, 0x40102030);
    Paint(back, DxRect{0, 0, 800, 600}, 0x00A0B0C0);
    Renderer()->PushClipRect(TRect{0, 0, 800, 600});
    ASSERT_TRUE(Renderer()->BeginRenderTarget(texture, c.mode));
    EXPECT_EQ((TRect{0, 0, 16, 16}), Renderer()->GetViewport());
    EXPECT_EQ(1.0f, host.viewport_scale);
    EXPECT_EQ(c.back_at_start & 0x00FFFFFFu, Pixel(back, 2, 2) & 0x00FFFFFFu);
    Paint(back, DxRect{2, 2, 3, 3}, 0x5566778A);
    Renderer()->EndRenderTarget();
    EXPECT_EQ(c.texture_after, Pixel(surface, 2, 2));
    EXPECT_EQ((TRect{0, 0, 800, 600}), Renderer()->GetViewport());
    EXPECT_EQ(nullptr, Data().render_target_texture);
    EXPECT_FALSE(Renderer()->IsDrawing());
  }
}

TEST_F(DrawingTest, RenderTargetFailures) {
  auto texture = host.MakeTexture(kTextureRenderTarget);  // no surface
  EXPECT_FALSE(Renderer()->BeginRenderTarget(texture, 0));
  EXPECT_TRUE(Data().directx_broken);
  TearDown();
  SetUp();
  host.viewport_scale = 2.0f;
  auto target = host.CreateRenderTarget(16, 16, false);
  host.dx.script.Fail("back.Blt", DDERR_GENERIC);
  EXPECT_FALSE(Renderer()->BeginRenderTarget(target, 2));
  EXPECT_TRUE(Traced("BeginRenderTarget failed because of the above DX error."));
  EXPECT_EQ((TRect{0, 0, 800, 600}), Renderer()->GetViewport());
  EXPECT_EQ(2.0f, host.viewport_scale);
  EXPECT_EQ(nullptr, Data().render_target_texture);
  host.dx.script.Fail("BeginScene", DDERR_GENERIC);
  EXPECT_FALSE(Renderer()->BeginRenderTarget(target, 0));
  EXPECT_EQ(2.0f, host.viewport_scale);
  EXPECT_TRUE(Data().viewport_stack.empty());
}

TEST_F(DrawingTest, SixteenBitBackBufferIsCopiedByConversion) {
  Data().low_memory_video = true;
  Handler()->SetDisplay(800, 600, true, true, false, false);
  ASSERT_TRUE(Data().display_valid);
  ASSERT_EQ(16, Data().display_bit_depth);
  IDxSurface* back = host.dx.back_buffer().get();
  auto texture = host.CreateRenderTarget(8, 8, false);
  ASSERT_TRUE(texture);
  ASSERT_TRUE(Renderer()->BeginRenderTarget(texture, 0));
  Paint(back, DxRect{0, 0, 8, 8}, 0xFFFF8040);
  Renderer()->EndRenderTarget();
  EXPECT_EQ(0xFFF88040u, Pixel(DxData(texture)->Surface().get(), 1, 1));
}

// [SECTION] Calibration

TEST_F(DrawingTest, CalibrationKeepsTheFirstOffsetWithBlackCorners) {
  // The fake draws nothing: the back buffer as painted here stands for what
  // each square's drawing left.
  IDxSurface* back = host.dx.back_buffer().get();
  Paint(back, DxRect{0, 0, 800, 600}, 0xFFFFFFFF);
  Paint(back, DxRect{48, 0, 49, 1}, 0xFF000000);  // square 3's corners
  Paint(back, DxRect{63, 15, 64, 16}, 0xFF000000);
  Paint(back, DxRect{80, 0, 81, 1}, 0xFF000000);  // square 5's too: later, not taken
  Paint(back, DxRect{95, 15, 96, 16}, 0xFF000000);
  Paint(back, DxRect{16, 0, 17, 1}, 0xFF000000);  // square 1: one corner only
  Handler()->CalibrateTexelOffset();
  EXPECT_FLOAT_EQ(-0.2f, Data().texel_offset);
  EXPECT_TRUE(Data().texel_offset_calibrated);
  EXPECT_EQ(10u, Device().draws.size());
  // The screen is cleared to black afterwards.
  EXPECT_EQ(0xFF000000u, Pixel(back, 400, 300) | 0xFF000000u);
  EXPECT_EQ(0u, Pixel(back, 400, 300) & 0x00FFFFFFu);
  // Once only.
  Handler()->CalibrateTexelOffset();
  EXPECT_EQ(10u, Device().draws.size());
}

TEST_F(DrawingTest, CalibrationWithoutAMatchKeepsMinusHalf) {
  Paint(host.dx.back_buffer().get(), DxRect{0, 0, 800, 600}, 0xFFFF0000);
  Handler()->CalibrateTexelOffset();
  EXPECT_FLOAT_EQ(-0.5f, Data().texel_offset);
}

}  // namespace
