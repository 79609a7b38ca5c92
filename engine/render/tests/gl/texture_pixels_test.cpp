// Textures and animated textures loaded from files and drawn on OpenGL:
// what reaches the back buffer for flips, alpha and frame selection, and
// the texel a live texture of each kind draws beneath a frame drawn unseen.
#include <list>
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/platform/gl_dx_objects.h"
#include "engine/render/animated_texture.h"
#include "engine/render/tests/gl/gl_test_support.h"
#include "engine/render/texture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

class GlTextureTest : public GlTest {
 public:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    // 8 x 8 in four quadrants: red, green over blue, white.
    TestImage quads{8, 8, std::vector<uint32_t>(64)};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) quads.pixels[y * 8 + x] = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
    host.AddImage("quads.png", quads);
    Background(TVec4(0, 0, 0, 1));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->Begin2d();
    Renderer()->SetTextureFilter(0);
  }
  void Finish() {
    Renderer()->End2d();
    Renderer()->EndDraw(false);
  }
  // The colours of the four quadrants of a 32 x 32 quad centred on (x, y).
  std::vector<uint32_t> Quadrants(int x, int y) {
    return {Pixel(x - 8, y - 8), Pixel(x + 8, y - 8), Pixel(x - 8, y + 8), Pixel(x + 8, y + 8)};
  }

  TAssetManager assets;
};

TEST_F(GlTextureTest, FlipsTurnThePicture) {
  TTexturePtr t = TTexture::Get("quads.png");
  ASSERT_NE(nullptr, t);
  struct Row {
    int32_t flags;
    std::vector<uint32_t> quadrants;
  };
  const Row rows[] = {
      {0, {kRed, kGreen, kBlue, kWhite}},
      {kDrawFlipHorizontal, {kGreen, kRed, kWhite, kBlue}},
      {kDrawFlipVertical, {kBlue, kWhite, kRed, kGreen}},
      {kDrawFlipHorizontal | kDrawFlipVertical, {kWhite, kBlue, kGreen, kRed}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) t->DrawAt(100 + 50 * i, 100, 1.0f, 4.0f, 0.0f, rows[i].flags);
  Finish();
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].flags);
    EXPECT_EQ(rows[i].quadrants, Quadrants(100 + 50 * i, 100));
  }
  EXPECT_EQ(0xFF000000u, Pixel(100 - 17, 100)) << "nothing outside the quad";
}

TEST_F(GlTextureTest, AlphaAndColourScaleTheDrawnPixels) {
  TTexturePtr t = TTexture::Get("quads.png");
  ASSERT_NE(nullptr, t);
  TDrawParams p(TVec2(100, 100), 0.5f, 4.0f, 0);
  t->Draw(p);
  p.matrix.row[2] = TVec3(TVec2(200, 100), 1.0f);
  p.alpha = 1.0f;
  p.colour = TVec4(0.5f, 2.0f, 0.0f, 1.0f);  // red halved, green held at 1
  t->Draw(p);
  // A simple texture draws nothing.
  TTexturePtr simple = TTexture::GetSimple("quads.png");
  ASSERT_NE(nullptr, simple);
  simple->DrawAt(300, 100, 1.0f, 4.0f, 0.0f, 0);
  Finish();
  EXPECT_TRUE(Near(0xFF800000, Pixel(92, 92), 2));
  EXPECT_TRUE(Near(0xFF808080, Pixel(108, 108), 2));
  EXPECT_TRUE(Near(0xFF800000, Pixel(192, 92), 2));
  EXPECT_TRUE(Near(0xFF00FF00, Pixel(208, 92), 2));
  EXPECT_TRUE(Near(0xFF80FF00, Pixel(208, 108), 2));
  EXPECT_EQ(0xFF000000u, Pixel(300, 100));
}

TEST_F(GlTextureTest, AnAnimatedTextureDrawsItsCurrentFrame) {
  // Two 4 x 8 frames of the quads picture: the left column and the right.
  const std::string xml =
      "<sequence><img name=\"quads.png\"/><framelist>"
      "<frame x=\"0\" y=\"0\" w=\"4\" h=\"8\" regx=\"0\" regy=\"0\"/>"
      "<frame x=\"4\" y=\"0\" w=\"4\" h=\"8\"/>"
      "</framelist></sequence>";
  RegisterMemoryFile("quads.xml", xml.data(), xml.size());
  TAnimatedTexturePtr a = TAnimatedTexture::Get("quads");
  ASSERT_NE(nullptr, a);
  a->SelectFrame(0);
  a->DrawAt(100, 100, 1.0f, 1.0f, 0.0f, 0);
  a->SelectFrame(1);
  a->DrawAt(200, 100, 1.0f, 1.0f, 0.0f, 0);
  Finish();
  // Drawn from the registration point (0, 0) to the right and down.
  EXPECT_EQ(kRed, Pixel(101, 101));
  EXPECT_EQ(kBlue, Pixel(102, 106));
  EXPECT_EQ(0xFF000000u, Pixel(105, 101));
  EXPECT_EQ(kGreen, Pixel(201, 101));
  EXPECT_EQ(kWhite, Pixel(202, 106));
  EXPECT_EQ(0xFF000000u, Pixel(199, 101));
}

// One live texture of each kind (alpha, mipmaps, sides a power of two or
// not) draws one texel at its size in the top-left pixel, in key order; a
// mipmapped one is not drawn smaller, so makes no chain; outside a frame
// nothing is drawn.
TEST_F(GlTextureTest, OneLiveTextureOfEachKindDrawsOneTexelInTheCorner) {
  host.AddImage("wide.png", TestImage{10, 2, std::vector<uint32_t>(20, kBlue)});
  host.AddImage("zz_same_kind.png", TestImage{4, 4, std::vector<uint32_t>(16, kWhite)});
  TTexturePtr plain = TTexture::Get("quads.png");
  TTexturePtr mipmapped = TTexture::Get("quads.png", kTextureGetMipmap);
  TTexturePtr wide = TTexture::Get("wide.png");
  TTexturePtr same_kind = TTexture::Get("zz_same_kind.png");
  ASSERT_TRUE(plain && mipmapped && wide && same_kind);
  Renderer()->End2d();
  const uint64_t before = gl_->GlDrawCalls();
  TTexture::DrawOneOfEachKind();
  Renderer()->EndDraw(false);
  Renderer()->FinishDrawing();
  EXPECT_EQ(gl_->GlDrawCalls() - before, 3u) << "one draw a kind";
  EXPECT_EQ(kBlue, Pixel(0, 0));
  EXPECT_EQ(0xFF000000u, Pixel(1, 0));
  EXPECT_EQ(0xFF000000u, Pixel(0, 1));
  auto* surface = dynamic_cast<GlTextureSurface*>(DxData(mipmapped)->Surface().get());
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->MipmapsUnasked());

  const uint64_t outside = gl_->GlDrawCalls();
  TTexture::DrawOneOfEachKind();
  Renderer()->FinishDrawing();
  EXPECT_EQ(outside, gl_->GlDrawCalls());
}

}  // namespace
