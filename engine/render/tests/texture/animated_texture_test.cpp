// TAnimatedTexture on the fake display: fetching (key, file forms, image
// overrides, failures) and drawing the current frame about its
// registration point, flipped, transformed, cut and faded.
#include "engine/render/animated_texture.h"

#include <list>
#include <string>

#include "engine/render/model.h"

#include "engine/render/tests/texture/texture_support.h"

namespace {

// The strip fixture: four frames of a 136 x 24 strip (surface 256 x 32).
// f1 (0, 0, 32, 24) reg (16, 24); f2 (32, 0, 32, 24) reg inherited,
// translated by (3, 4), alpha 0.5; f3 (64, 0, 32, 24) reg (10, 0); f4
// (96, 0, 40, 24) reg inherited from f3, scaled by 2.
constexpr const char* kStrip = "fixtures/anim_xml_reader/strip";

class AnimatedTextureTest : public TextureTest {
 public:
  // A one-frame animation file over the strip, written in memory.
  void AddAnimation(const std::string& name, const std::string& frame, const std::string& image = "strip.png") {
    files_.push_back("<sequence><img name=\"" + image + "\"/><framelist>" + frame + "</framelist></sequence>");
    RegisterMemoryFile(name.c_str(), files_.back().data(), files_.back().size());
    Alias("mem/strip.png", "anim_xml_reader/strip.png");
  }
  std::list<std::string> files_;
};

constexpr float U = 1.0f / 256, V = 1.0f / 32;

TEST_F(AnimatedTextureTest, GetLoadsCachesAndKeysByImageAndMask) {
  TAnimatedTexturePtr a = TAnimatedTexture::Get(kStrip);
  ASSERT_NE(nullptr, a);
  EXPECT_STREQ("TAnimatedTexture", a->GetClassName());
  EXPECT_TRUE(a->IsKindOf(TAnimatedTexture::ClassId()) && a->IsKindOf(TTexture::ClassId()) &&
              a->IsKindOf(TAsset::ClassId()));
  EXPECT_FALSE(a->IsKindOf(TModel::ClassId()));
  EXPECT_EQ(4, a->GetFrameCount());
  EXPECT_STREQ("fixtures/anim_xml_reader/", a->GetFolder().CStr());
  EXPECT_STREQ("function DoAnim() delay(100); frames{4,3,2,1}; end", a->GetScript().CStr());
  EXPECT_TRUE(a->HasAlpha());
  EXPECT_FALSE(a->GetData()->HasFlag(kTextureAutoAlpha));
  EXPECT_STREQ("fixtures/anim_xml_reader/strip.png", a->GetData()->image_name.CStr());
  EXPECT_EQ(a, TAnimatedTexture::Get(kStrip));
  EXPECT_EQ(a, std::static_pointer_cast<TAnimatedTexture>(assets.Find(TString(kStrip) + "::")));

  // An image override is part of the key: a second texture.
  TAnimatedTexturePtr b = TAnimatedTexture::Get(kStrip, "strip.png");
  ASSERT_NE(nullptr, b);
  EXPECT_NE(a, b);
  EXPECT_EQ(b, std::static_pointer_cast<TAnimatedTexture>(assets.Find(TString(kStrip) + ":strip.png:")));

  // The chunked form, found by its extension.
  TAnimatedTexturePtr anm = TAnimatedTexture::Get("fixtures/anm_reader/strip_v2.anm");
  ASSERT_NE(nullptr, anm);
  EXPECT_EQ(a->GetFrameCount(), anm->GetFrameCount());
}

TEST_F(AnimatedTextureTest, FailuresGiveNothing) {
  AddAnimation("mem/nostrip.xml", "<frame w=\"4\" h=\"4\"/>", "none.png");
  AddAnimation("mem/noframes.xml", "");
  for (const char* name : {"missing", "mem/nostrip", "mem/noframes.xml"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(nullptr, TAnimatedTexture::Get(name));
  }
}

TEST_F(AnimatedTextureTest, FramesAndSizes) {
  TAnimatedTexturePtr a = TAnimatedTexture::Get(kStrip);
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(0, a->GetCurrentFrame());
  EXPECT_EQ(32, a->GetWidth());
  a->SelectFrame(3);
  EXPECT_EQ(40, a->GetWidth());
  EXPECT_EQ(24, a->GetHeight());
  EXPECT_EQ((TRect{-10, 0, 30, 24}), a->GetFrameBounds(3));
  EXPECT_EQ((TRect{96, 0, 136, 24}), a->GetFrameSourceRect(3));
  EXPECT_EQ((TRect{-16, -24, 30, 24}), a->GetBounds());
  int32_t x = 0, y = 0;
  EXPECT_TRUE(a->GetAnchor("hand", &x, &y));
  EXPECT_EQ(11, x);
  a->SelectFrame(4);  // outside: unchanged
  EXPECT_EQ(3, a->GetCurrentFrame());
  a->SelectFrame(-1);
  EXPECT_EQ(0, a->GetWidth());
  EXPECT_EQ(0, a->GetHeight());
  EXPECT_FALSE(a->GetAnchor("hand", &x, &y));
}

TEST_F(AnimatedTextureTest, DrawPlacesTheFrameAboutItsRegistrationPoint) {
  TAnimatedTexturePtr a = TAnimatedTexture::Get(kStrip);
  ASSERT_NE(nullptr, a);
  Begin2d();
  struct Row {
    const char* what;
    int frame;
    int32_t flags;
    TRect source;
    float quad[4][4];
  };
  const Row rows[] = {
      {"f1 at its registration point", 0, 0, {}, {{84, 26, 0, 0}, {116, 26, 32 * U, 0}, {116, 50, 32 * U, 24 * V}, {84, 50, 0, 24 * V}}},
      {"f1 flipped: the pivot flips with it", 0, kDrawFlipHorizontal, {},
       {{116, 26, 0, 0}, {84, 26, 32 * U, 0}, {84, 50, 32 * U, 24 * V}, {116, 50, 0, 24 * V}}},
      {"f1 flipped upside down", 0, kDrawFlipVertical, {},
       {{84, 74, 0, 0}, {116, 74, 32 * U, 0}, {116, 50, 32 * U, 24 * V}, {84, 50, 0, 24 * V}}},
      {"f2: inherited registration point, translated", 1, 0, {},
       {{87, 30, 32 * U, 0}, {119, 30, 64 * U, 0}, {119, 54, 64 * U, 24 * V}, {87, 54, 32 * U, 24 * V}}},
      // f4 is 40 wide with regx 10 from f3: flipped, it pivots on x = 30,
      // and its transform doubles it before the placement.
      {"f4 flipped pivots on 30", 3, kDrawFlipHorizontal, {},
       {{120, 50, 96 * U, 0}, {40, 50, 136 * U, 0}, {40, 98, 136 * U, 24 * V}, {120, 98, 96 * U, 24 * V}}},
      {"a source rectangle is relative to the frame and cut to it", 0, kDrawSourceRectValid, {4, 2, 100, 100},
       {{84, 26, 4 * U, 2 * V}, {112, 26, 32 * U, 2 * V}, {112, 48, 32 * U, 24 * V}, {84, 48, 4 * U, 24 * V}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    a->SelectFrame(r.frame);
    TDrawParams p(TVec2(100, 50), 1.0f, 1.0f, r.flags);
    p.source_rect = r.source;
    const size_t before = DrawCount();
    a->Draw(p);
    ASSERT_EQ(before + 1, DrawCount());
    ExpectQuad(r.quad);
  }

  // A pivot given by the caller wins over the registration point.
  a->SelectFrame(0);
  TDrawParams p(TVec2(100, 50), 1.0f, 1.0f, kDrawPivotValid);
  p.pivot = TVec2(0, 0);
  a->Draw(p);
  EXPECT_FLOAT_EQ(100, LastQuad()[0].x);
  EXPECT_FLOAT_EQ(50, LastQuad()[0].y);

  // DrawAt goes through the same path, with the frame's alpha times the
  // caller's: f2 has 0.5.
  a->SelectFrame(1);
  a->DrawAt(100, 50, 0.5f, 1.0f, 0.0f, 0);
  EXPECT_EQ(63u, LastQuad()[0].diffuse >> 24);
  EXPECT_FLOAT_EQ(87, LastQuad()[0].x);
}

TEST_F(AnimatedTextureTest, DrawsNothingWithoutAFrameOrThroughASimpleSurface) {
  AddAnimation("mem/flat.xml", "<frame x=\"0\" y=\"0\" w=\"0\" h=\"8\"/>");
  TAnimatedTexturePtr flat = TAnimatedTexture::Get("mem/flat");
  TAnimatedTexturePtr a = TAnimatedTexture::Get(kStrip);
  ASSERT_NE(nullptr, flat);
  ASSERT_NE(nullptr, a);
  Begin2d();
  const TDrawParams p(TVec2(10, 10), 1.0f, 1.0f, 0);
  flat->Draw(p);  // a frame of width 0
  a->SelectFrame(-1);
  a->Draw(p);
  a->SelectFrame(0);
  a->GetData()->flags |= kTextureSimple;
  a->Draw(p);
  a->DrawAt(1, 1, 1, 1, 0, 0);
  EXPECT_EQ(0u, DrawCount());
  a->GetData()->flags &= static_cast<uint8_t>(~kTextureSimple);
  a->Draw(p);
  EXPECT_EQ(1u, DrawCount());
}

TEST_F(AnimatedTextureTest, RestoreReloadsTheStrip) {
  TAnimatedTexturePtr a = TAnimatedTexture::Get(kStrip);
  ASSERT_NE(nullptr, a);
  assets.ReleaseAll();
  EXPECT_EQ(nullptr, DxData(a)->Surface());
  assets.RestoreAll();
  EXPECT_NE(nullptr, DxData(a)->Surface());
  EXPECT_EQ(136u, a->GetData()->image_width);
}

}  // namespace
