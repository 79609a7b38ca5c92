// Image windows: size from the picture (or a picture stretched over the
// window), the opaque flag, autoscale, the quad they draw and the fill of
// one colour.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/tests/support/widget_test_support.h"

namespace {

constexpr const char* kOpaque = "fixtures/image_window/opaque_200x100.png";
constexpr const char* kSeeThrough = "fixtures/image_window/alpha_200x100.png";

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class ImageWindowTest : public WidgetTest {
 protected:
  TImage* Image(const std::string& table) { return Build(new TImage(true), table); }
};

TEST_F(ImageWindowTest, SizeComesFromThePictureRoundedAndTurned) {
  struct Case {
    std::string table;
    int32_t width, height;
    bool has_texture;
  };
  const std::string opaque = Quoted(kOpaque);
  const Case cases[] = {
      {"{ image = " + opaque + ", scale = 0.5, w = 300, h = 300 }", 100, 50, true},
      {"{ image = " + opaque + ", scale = 0.5, rotate = true, w = 300, h = 300 }", 50, 100, true},
      {"{ image = " + opaque + " }", 200, 100, true},
      // 66.67 and 33.33: rounding adds a half and truncates.
      {"{ image = " + opaque + ", scale = 1/3 }", 67, 33, true},
      {"{ image = " + opaque + ", scale = 1/128 }", 2, 1, true},
      {"{ image = " + opaque + ", scale = 0.5, w = 300, h = 30, stretch = true }", 300, 30, true},
      // A mask without an image loads nothing; "w" and "h" give the size.
      {"{ mask = " + opaque + ", w = 30, h = 40 }", 30, 40, false},
      {"{ image = 'fixtures/image_window/missing.png', w = 30, h = 40 }", 30, 40, false},
      // Script numbers that are no sizes: NaN as 0, huge held.
      {"{ image = " + opaque + ", scale = 0/0 }", 0, 0, true},
      {"{ image = " + opaque + ", scale = 1e300 }", INT32_MAX, INT32_MAX, true},
  };
  for (const Case& c : cases) {
    TImage* image = Image(c.table);
    EXPECT_EQ(image->GetWidth(), c.width) << c.table;
    EXPECT_EQ(image->GetHeight(), c.height) << c.table;
    EXPECT_EQ(image->GetTexture() != nullptr, c.has_texture) << c.table;
  }
}

TEST_F(ImageWindowTest, TurningResizesFromThePictureEachTime) {
  TImage* image = Image("{ image = " + Quoted(kOpaque) + ", scale = 0.5 }");
  for (bool on : {true, true, false, true, false}) {
    image->SetRotate(on);
    EXPECT_EQ(image->GetWidth(), on ? 50 : 100);
    EXPECT_EQ(image->GetHeight(), on ? 100 : 50);
  }
  // Without a picture the turn keeps the layout's size.
  TImage* empty = Image("{ w = 30, h = 40 }");
  empty->SetRotate(true);
  EXPECT_EQ(empty->GetWidth(), 30);
  EXPECT_EQ(empty->GetHeight(), 40);
}

TEST_F(ImageWindowTest, OpaqueFlagFollowsAlphaAndPicture) {
  struct Case {
    const char* picture;
    bool alpha_key;
    bool opaque_at_start;
    bool opaque_after_alpha_one;
  };
  const Case cases[] = {
      // Without "alpha" the window is opaque even over see-through pixels;
      // SetAlpha(1) then asks the picture.
      {kSeeThrough, false, true, false},
      {kOpaque, false, true, true},
      {kOpaque, true, false, false},  // fetched with alpha: the texture has alpha
      {kSeeThrough, true, false, false},
  };
  for (const Case& c : cases) {
    const std::string table =
        std::string("{ image = ") + Quoted(c.picture) + (c.alpha_key ? ", alpha = true }" : " }");
    TImage* image = Image(table);
    EXPECT_EQ((image->GetFlags() & kWindowOpaque) != 0, c.opaque_at_start) << table;
    image->SetAlpha(0.5f);
    EXPECT_EQ(image->GetFlags() & kWindowOpaque, 0u) << table;
    image->SetAlpha(1.0f);
    EXPECT_EQ((image->GetFlags() & kWindowOpaque) != 0, c.opaque_after_alpha_one) << table;
    EXPECT_EQ(image->GetFlags() & 0xFF, uint32_t{kWindowStatic}) << "class bits untouched: " << table;
  }
  TImage* empty = Image("{ w = 10, h = 10 }");
  EXPECT_NE(empty->GetFlags() & kWindowOpaque, 0u) << "every image window starts opaque";
  empty->SetAlpha(1.0f);
  EXPECT_EQ(empty->GetFlags() & kWindowOpaque, 0u) << "nothing to cover with";
}

TEST_F(ImageWindowTest, AutoscaleFitsTheDisplay) {
  struct Case {
    std::string table;
    float scale;
  };
  const Case cases[] = {
      // 800 x 600: the vertical factor 1.5 enlarges.
      {"{ image = 'fixtures/image_window/square_400.png', autoscale = true }", 1.5f},
      // The vertical factor 0.375 does not: the horizontal 0.5 holds.
      {"{ image = 'fixtures/image_window/square_1600.png?slow', autoscale = true }", 0.5f},
      {"{ image = 'fixtures/image_window/square_400.png', autoscale = true, scale = 2 }", 2.0f},
      {"{ image = 'fixtures/image_window/square_400.png' }", 1.0f},
  };
  for (const Case& c : cases) {
    TImage* image = Image(c.table);
    ASSERT_TRUE(image->GetTexture()) << c.table;
    EXPECT_FLOAT_EQ(image->GetScale(), c.scale) << c.table;
    const int32_t side = static_cast<int32_t>(std::lround(image->GetTexture()->GetWidth() * c.scale));
    EXPECT_EQ(image->GetWidth(), side) << c.table;
  }
}

TEST_F(ImageWindowTest, FlipsAndTheQuarterTurnKeepTheQuadInsideTheWindow) {
  struct Case {
    std::string keys;
    // Where the picture's top-left corner (texture coordinates 0, 0) lands.
    float corner_x, corner_y;
  };
  const Case cases[] = {
      {"", 0, 0},
      {", hflip = true", 100, 0},
      {", vflip = true", 0, 50},
      {", hflip = true, vflip = true", 100, 50},
      {", rotate = true", 50, 0},
      // Stretched over the window, the scale left aside.
      {", stretch = true, w = 300, h = 30", 0, 0},
      {", stretch = true, w = 300, h = 30, vflip = true", 0, 30},
  };
  for (const Case& c : cases) {
    TImage* image = Image("{ image = " + Quoted(kOpaque) + ", scale = 0.5" + c.keys + " }");
    image->SetPosition(0, 0);
    const auto draws = DrawOf(image);
    ASSERT_EQ(draws.size(), 1u) << c.keys;
    const std::vector<TVertex>& quad = draws[0].vertices;
    ASSERT_EQ(quad.size(), 4u) << c.keys;
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const TVertex& v : quad) {
      left = std::min(left, v.x);
      right = std::max(right, v.x);
      top = std::min(top, v.y);
      bottom = std::max(bottom, v.y);
      if (v.u == 0.0f && v.v == 0.0f) {
        EXPECT_NEAR(v.x, c.corner_x, 1e-3) << c.keys;
        EXPECT_NEAR(v.y, c.corner_y, 1e-3) << c.keys;
      }
    }
    EXPECT_NEAR(left, 0.0f, 1e-3) << c.keys;
    EXPECT_NEAR(top, 0.0f, 1e-3) << c.keys;
    EXPECT_NEAR(right, static_cast<float>(image->GetWidth()), 1e-3) << c.keys;
    EXPECT_NEAR(bottom, static_cast<float>(image->GetHeight()), 1e-3) << c.keys;
  }
}

TEST_F(ImageWindowTest, AlphaReachesTheQuadAndNoPictureDrawsNothing) {
  TImage* image = Image("{ image = " + Quoted(kOpaque) + " }");
  image->SetAlpha(0.5f);
  const auto draws = DrawOf(image);
  ASSERT_EQ(draws.size(), 1u);
  for (const TVertex& v : draws[0].vertices) EXPECT_EQ(v.diffuse >> 24, 127u);
  EXPECT_TRUE(DrawOf(Image("{ w = 20, h = 20 }")).empty());
}

// A fully transparent picture (a fade at rest, over the whole screen) costs
// a whole screen of blending for no pixel: it is not drawn, and shows again
// as soon as it has any alpha.
TEST_F(ImageWindowTest, AFullyTransparentPictureIsNotDrawn) {
  TImage* image = Image("{ image = " + Quoted(kOpaque) + " }");
  image->SetAlpha(0.0f);
  EXPECT_TRUE(DrawOf(image).empty());
  image->SetAlpha(1.0f / 255.0f);
  EXPECT_EQ(DrawOf(image).size(), 1u);
}

// A window of one colour ("fill", no picture): opaque, its rectangle is
// cleared and nothing is drawn (no fragment shaded); see-through, it is a
// quad of the colour without a texture.
TEST_F(ImageWindowTest, AFillIsClearedWhenOpaqueAndBlendedOtherwise) {
  struct Case {
    const char* fill;
    float alpha;
    bool opaque;
    uint32_t quad_diffuse;  // 0: no quad, the rectangle cleared
  };
  const Case cases[] = {
      {"{1, 1, 1}", 1.0f, true, 0},
      {"{0.2, 0.4, 0.6, 1}", 1.0f, true, 0},
      {"{1, 1, 1}", 0.5f, false, 0x7FFFFFFFu},
      {"{0, 0, 0, 0.5}", 1.0f, false, 0x7F000000u},
  };
  const FakeDxScript& calls = display_->platform.dx.script;
  for (const Case& c : cases) {
    const std::string table = std::string("{ x = 30, y = 40, w = 200, h = 100, fill = ") + c.fill + " }";
    SCOPED_TRACE(table + " at " + std::to_string(c.alpha));
    TImage* image = Image(table);
    EXPECT_EQ(image->GetWidth(), 200);
    image->SetAlpha(c.alpha);
    EXPECT_EQ((image->GetFlags() & kWindowOpaque) != 0, c.opaque);
    const int clears = calls.Count("Clear 1");
    const int logged = static_cast<int>(calls.log.size());
    const auto draws = DrawOf(image);
    if (c.quad_diffuse == 0) {
      EXPECT_TRUE(draws.empty());
      ASSERT_EQ(calls.Count("Clear 1"), clears + 1);
      const int clear = calls.Find("Clear 1", logged);
      ASSERT_GE(clear, logged);
      EXPECT_EQ(calls.log[static_cast<size_t>(clear)].substr(0, 24), "Clear 1 30,40,200,100 ff")
          << "the window's rectangle, opaque";
    } else {
      EXPECT_EQ(calls.Count("Clear 1"), clears);
      ASSERT_EQ(draws.size(), 1u);
      for (const TVertex& v : draws[0].vertices) EXPECT_EQ(v.diffuse, c.quad_diffuse);
    }
  }
  TImage* image = Image("{ w = 200, h = 100, fill = {1, 1, 1} }");
  image->SetAlpha(0.0f);
  EXPECT_TRUE(DrawOf(image).empty());
}

}  // namespace
