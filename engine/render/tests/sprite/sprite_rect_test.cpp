// Sprite bounds on the fake display: the quad's corners through the
// composed parameters, truncated, united with the children's.
#include "engine/render/sprite.h"
#include "engine/render/tests/display_test_support.h"
#include "engine/render/texture.h"

namespace {

// Adds a window to the display fixture and a helper for blank textures. The bounds depend on the
// picture's size alone, so the texels are never filled in.
class SpriteRectTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenWindow();
  }
  std::shared_ptr<TTexture> Picture(uint32_t w, uint32_t h) {
    auto t = host.MakeTexture(kTextureAlpha);
    // A non-fatal check, because ASSERT_ macros can't be used in a function that returns a value.
    EXPECT_TRUE(DxData(t)->Create(w, h, true));
    return t;
  }
};

TEST_F(SpriteRectTest, RectangleTable) {
  const TDrawParams origin(TVec2(0, 0), 1.0f, 1.0f, 0);
  struct Case {
    const char* what;
    TDrawParams params;
    TRect rect;
  };
  // With a valid pivot, that point of the picture lands on the position instead of the centre: 100
  // - 10 = 90 and 50 - 4 = 46 give the left and top.
  TDrawParams pivot(TVec2(100, 50), 1.0f, 1.0f, kDrawPivotValid);
  pivot.pivot = TVec2(10, 4);
  // The source rectangle replaces the picture's size: 10 by 20, still centred, so 100 ± 5 and 50 ±
  // 10.
  TDrawParams source(TVec2(100, 50), 1.0f, 1.0f, kDrawSourceRectValid);
  source.source_rect = TRect{4, 4, 14, 24};
  // A quarter turn swaps the half extents 32 and 16, giving 100 ± 16 across and 50 ± 32 down.
  TDrawParams turned(TVec2(100, 50), 1.0f, 1.0f, 0);
  turned.matrix.Rotate(3.14159265f / 2);
  // The last case tells truncation from rounding down: -0.5 - 32 = -32.5 becomes -32, not -33, and
  // 10.7 - 16 = -5.3 becomes -5.
  const Case cases[] = {
      {"centred", TDrawParams(TVec2(100, 50), 1.0f, 1.0f, 0), TRect{68, 34, 132, 66}},
      {"flips change nothing", TDrawParams(TVec2(100, 50), 1.0f, 1.0f, 3), TRect{68, 34, 132, 66}},
      {"scaled", TDrawParams(TVec2(100, 50), 1.0f, 2.0f, 0), TRect{36, 18, 164, 82}},
      {"pivot", pivot, TRect{90, 46, 154, 78}},
      {"source rectangle", source, TRect{95, 40, 105, 60}},
      {"quarter turn", turned, TRect{84, 18, 116, 82}},
      {"truncated toward zero", TDrawParams(TVec2(-0.5f, 10.7f), 1.0f, 1.0f, 0), TRect{-32, -5, 31, 26}},
  };
  auto texture = Picture(64, 32);
  for (const Case& c : cases) {
    TSpritePtr s = TSprite::Create(0, texture);
    s->GetDrawParams() = c.params;
    const TRect r = s->GetRect(origin, -1);
    EXPECT_EQ(c.rect, r) << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST_F(SpriteRectTest, ChildrenWidenTheRectangleUpToTheDepth) {
  auto texture = Picture(64, 32);
  TSpritePtr root = TSprite::Create(0, texture);
  root->GetDrawParams() = TDrawParams(TVec2(100, 50), 1.0f, 1.0f, 0);
  TSpritePtr child = TSprite::Create(-1, texture);
  child->GetDrawParams() = TDrawParams(TVec2(100, 0), 1.0f, 1.0f, 0);  // relative to the root
  TSpritePtr grandchild = TSprite::Create(0);                           // no picture: adds nothing
  grandchild->GetDrawParams() = TDrawParams(TVec2(0, 300), 1.0f, 1.0f, 0);
  // Its centre adds up through the chain to (200, 350), so the 2 by 2 picture ends at y = 351.
  TSpritePtr great = TSprite::Create(0, Picture(2, 2));
  grandchild->AddChild(great);
  child->AddChild(grandchild);
  root->AddChild(child);
  const TDrawParams parent(TVec2(0, 0), 1.0f, 1.0f, 0);
  // Depth counts the levels below the root. Level 1 widens the right edge to 200 + 32 = 232, level
  // 2 has no picture, and level 3 moves only the bottom; -1 sets no limit.
  EXPECT_EQ((TRect{68, 34, 132, 66}), root->GetRect(parent, 0));
  EXPECT_EQ((TRect{68, 34, 232, 66}), root->GetRect(parent, 1));
  EXPECT_EQ((TRect{68, 34, 232, 66}), root->GetRect(parent, 2));
  EXPECT_EQ((TRect{68, 34, 232, 351}), root->GetRect(parent, 3));
  EXPECT_EQ(root->GetRect(parent, 3), root->GetRect(parent, -1));
  // The parent's parameters move everything.
  EXPECT_EQ((TRect{78, 54, 242, 371}), root->GetRect(TDrawParams(TVec2(10, 20), 1.0f, 1.0f, 0), -1));
}

}  // namespace
