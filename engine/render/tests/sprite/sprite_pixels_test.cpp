// Sprite trees drawn on OpenGL and read back: layer order, alpha, the half
// turn of two flips, depth; and hit tests through the shared alpha target.
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/tests/gl/gl_test_support.h"
#include "engine/render/texture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

class SpritePixelsTest : public GlTest {
 protected:
  std::shared_ptr<TTexture> Solid(uint32_t w, uint32_t h, uint32_t colour) {
    return Texture(w, h, std::vector<uint32_t>(w * h, colour));
  }
  // A sprite at the position (its picture centred there).
  static TSpritePtr At(int32_t layer, std::shared_ptr<TTexture> texture, float x, float y, float alpha = 1.0f,
                       float scale = 1.0f, int32_t flags = 0) {
    TSpritePtr s = TSprite::Create(layer, std::move(texture));
    s->GetDrawParams() = TDrawParams(TVec2(x, y), alpha, scale, flags);
    return s;
  }
  void DrawFrame(TSprite& root, int32_t depth = -1) {
    Background(TVec4(0, 0, 0, 1));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->Begin2d();
    Renderer()->SetTextureFilter(0);
    root.Draw(TDrawParams(TVec2(0, 0), 1.0f, 1.0f, 0), depth);
    Renderer()->End2d();
    Renderer()->EndDraw(false);
  }
};

TEST_F(SpritePixelsTest, ChildrenBehindAndInFrontWithAlpha) {
  // A red parent centred on (100, 100); green behind it to the right, blue
  // in front to the left, half-transparent white in front below.
  TSpritePtr parent = At(0, Solid(20, 20, kRed), 100, 100);
  parent->AddChild(At(1, Solid(20, 20, kWhite), 0, 10, 0.5f));
  parent->AddChild(At(0, Solid(20, 20, kBlue), -10, 0));
  parent->AddChild(At(-1, Solid(20, 20, kGreen), 10, 0));
  DrawFrame(*parent);
  struct Spot {
    int x, y;
    uint32_t colour;
  };
  const Spot spots[] = {
      {105, 93, kRed},           // the parent over the child behind it
      {115, 93, kGreen},         // the child behind, uncovered
      {95, 93, kBlue},           // the child in front, over the parent
      {85, 93, kBlue},           //
      {105, 105, 0xFFFF8080},    // half white over red
      {95, 105, 0xFF8080FF},     // half white over blue (layer 1 after 0)
      {100, 115, 0xFF808080},    // half white over black
      {120, 115, kBlack},        // nothing
  };
  for (const Spot& s : spots) EXPECT_TRUE(Near(s.colour, Pixel(s.x, s.y), 2)) << s.x << "," << s.y;

  // Depth 0 draws the parent's picture alone.
  DrawFrame(*parent, 0);
  EXPECT_TRUE(Near(kRed, Pixel(95, 93)));
  EXPECT_TRUE(Near(kBlack, Pixel(115, 93)));
  // An invisible parent hides its subtree.
  parent->SetVisible(false);
  DrawFrame(*parent);
  EXPECT_TRUE(Near(kBlack, Pixel(95, 93)));
}

TEST_F(SpritePixelsTest, BothFlipsTurnThePictureHalfWayAboutItsCentre) {
  auto quadrants = Texture(2, 2, {kRed, kGreen, kBlue, kWhite});
  // Both flips on one sprite, and split between parent and child (they
  // combine by exclusive or); a parent alpha of 0.5 halves the child.
  TSpritePtr own = At(0, quadrants, 100, 100, 1.0f, 10.0f, kDrawFlipHorizontal | kDrawFlipVertical);
  TSpritePtr split = At(0, nullptr, 200, 100, 1.0f, 1.0f, kDrawFlipHorizontal);
  split->AddChild(At(0, quadrants, 0, 0, 1.0f, 10.0f, kDrawFlipVertical));
  TSpritePtr halved = At(0, nullptr, 300, 100, 0.5f);
  halved->AddChild(At(0, quadrants, 0, 0, 1.0f, 10.0f, 0));
  TSpritePtr root = TSprite::Create(0);
  root->AddChild(own);
  root->AddChild(split);
  root->AddChild(halved);
  DrawFrame(*root);
  for (int x : {100, 200}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Near(kWhite, Pixel(x - 5, 95)));
    EXPECT_TRUE(Near(kBlue, Pixel(x + 5, 95)));
    EXPECT_TRUE(Near(kGreen, Pixel(x - 5, 105)));
    EXPECT_TRUE(Near(kRed, Pixel(x + 5, 105)));
  }
  EXPECT_TRUE(Near(0xFF800000, Pixel(295, 95), 2));
  EXPECT_TRUE(Near(0xFF808080, Pixel(305, 105), 2));
}

// A 16 x 16 picture: the left half drawn with the given alpha, the right
// half fully transparent.
std::vector<uint32_t> HalfCovered(uint32_t left_alpha) {
  std::vector<uint32_t> pixels(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels[y * 16 + x] = x < 8 ? (left_alpha << 24) | 0x00FFFFFF : 0x00FFFFFF;
  return pixels;
}

TEST_F(SpritePixelsTest, HitTestsReadTheDrawnAlphaAgainstTheThreshold) {
  // Centred on (50, 50): x 42..49 covered, 50..57 transparent.
  TSpritePtr s = At(0, Texture(16, 16, HalfCovered(0x80)), 50, 50);
  const TDrawParams origin(TVec2(0, 0), 1.0f, 1.0f, 0);
  struct Case {
    TPoint point;
    int32_t threshold;
    bool hit;
  };
  const Case cases[] = {
      {{44, 50}, -1, true},  {{54, 50}, -1, true},  // inside the rectangle is enough
      {{44, 50}, 1, true},   {{54, 50}, 1, false},  // the drawn alpha decides
      {{44, 50}, 120, true}, {{44, 50}, 140, false},
      {{41, 50}, -1, false}, {{58, 50}, -1, false}, {{50, 58}, -1, false},  // right and bottom exclusive
      {{42, 42}, 1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.hit, s->HitTest(c.point, origin, c.threshold, -1))
        << c.point.x << "," << c.point.y << " threshold " << c.threshold;
  // The parent's parameters place the sprite; a child counts with depth.
  TSpritePtr parent = At(0, nullptr, 0, 0);
  parent->AddChild(At(0, Texture(16, 16, HalfCovered(0xFF)), 100, 0));
  const TDrawParams moved(TVec2(10, 20), 1.0f, 1.0f, 0);
  SetConfig("hittestchildren", "1");
  EXPECT_TRUE(parent->HitTest(TPoint{104, 20}, moved, 255, -1));
  EXPECT_FALSE(parent->HitTest(TPoint{112, 20}, moved, 1, -1));
  EXPECT_FALSE(parent->HitTest(TPoint{104, 20}, moved, 1, 0));
  SetConfig("hittestchildren", "0");
  EXPECT_FALSE(parent->HitTest(TPoint{104, 20}, moved, -1, -1));
  // The target stays usable across tests; drawing afterwards still works.
  DrawFrame(*s);
  EXPECT_TRUE(Near(0xFF808080, Pixel(44, 50), 2));
}

TEST_F(SpritePixelsTest, SixteenBitModeLowersThresholdsAbove240) {
  TSpritePtr s = At(0, Texture(16, 16, HalfCovered(0xF0)), 50, 50);
  const TDrawParams origin(TVec2(0, 0), 1.0f, 1.0f, 0);
  struct Case {
    bool sixteen_bit;
    int32_t threshold;
    bool hit;
  };
  const Case cases[] = {
      {false, 240, true}, {false, 241, false}, {false, 255, false},
      {true, 255, true},  {true, 241, true},   {true, 240, true},
  };
  for (const Case& c : cases) {
    Data().low_memory_video = c.sixteen_bit;
    ASSERT_EQ(TString(c.sixteen_bit ? "1" : "0"), Renderer()->GetOption("16bitmode"));
    EXPECT_EQ(c.hit, s->HitTest(TPoint{44, 50}, origin, c.threshold, -1))
        << (c.sixteen_bit ? "16 bits, " : "32 bits, ") << c.threshold;
  }
  // Below 241 nothing changes: 200 stays 200 against an alpha of 0xC0.
  TSpritePtr lower = At(0, Texture(16, 16, HalfCovered(0xC0)), 50, 50);
  for (bool sixteen_bit : {false, true}) {
    Data().low_memory_video = sixteen_bit;
    EXPECT_FALSE(lower->HitTest(TPoint{44, 50}, origin, 200, -1));
    EXPECT_TRUE(lower->HitTest(TPoint{44, 50}, origin, 192, -1));
  }
  Data().low_memory_video = false;
}

}  // namespace
