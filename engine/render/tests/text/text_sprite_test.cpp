// Text sprites: the anchor the flags give, the text drawn about it at the
// combined scale and angle (sprite render mode), and the empty bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/foundation/config.h"
#include "engine/render/renderer.h"
#include "engine/render/tests/text/layout_test_support.h"
#include "engine/render/text_sprite.h"

namespace {

// The lit pixels' bounds, inclusive, read back from the span lines.
struct SpanBounds {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  bool Empty() const { return right < left; }
};

class TextSpriteTest : public LayoutTest {
 protected:
  TextSpriteTest() : device_(8, 8, 0), scope_(&device_) {}
  void TearDown() override {
    TRenderer::Destroy();
    LayoutTest::TearDown();
  }

  static std::shared_ptr<TTextSprite> Make(const char* text, uint32_t w, uint32_t h, int32_t flags) {
    auto sprite = TTextSprite::Create(w, h, flags, TString(kBoxFontName), 20, TVec4(1.0f, 1.0f, 1.0f, 1.0f), 0);
    sprite->SetText(TString(text));
    return sprite;
  }
  // The sprite drawn under a parent at the position, turned and scaled.
  SpanBounds Drawn(const TSpritePtr& sprite, TVec2 position, float scale = 1.0f, float angle = 0.0f) {
    TDrawParams parent(position, 1.0f, 1.0f, 0);
    parent.matrix.Rotate(angle);
    parent.matrix.Scale(scale);
    device_.lines.clear();
    sprite->Draw(parent, -1);
    SpanBounds b;
    const TSpanOffsets& o = TQmMiniVecDraw::Instance()->GetOffsets();
    for (size_t i = 0; i + 1 < device_.lines.size(); i += 2) {
      const float row = device_.lines[i].y - o.row;
      b.left = std::min(b.left, device_.lines[i].x - o.start);
      b.right = std::max(b.right, device_.lines[i + 1].x - o.end - 1.0f);
      b.top = std::min(b.top, row);
      b.bottom = std::max(b.bottom, row);
    }
    return b;
  }

  CpuTextDevice device_;
  TextDeviceScope scope_;
};

TEST_F(TextSpriteTest, TheFlagsPlaceTheAnchorAndSetSizeMovesIt) {
  struct Case {
    int32_t flags;
    TVec2 anchor;
  };
  const Case cases[] = {{0, TVec2(0, 0)},         {kTextCenter, TVec2(50, 0)},
                        {kTextRight, TVec2(100, 0)}, {kTextCenterVertical, TVec2(0, 20)},
                        {kTextBottom, TVec2(0, 40)}, {kTextCenter | kTextCenterVertical, TVec2(50, 20)},
                        {kTextRight | kTextBottom, TVec2(100, 40)}};
  for (const Case& c : cases) {
    auto sprite = Make("AB", 100, 40, c.flags);
    EXPECT_EQ(sprite->GetAnchor().x, c.anchor.x) << c.flags;
    EXPECT_EQ(sprite->GetAnchor().y, c.anchor.y) << c.flags;
    EXPECT_EQ(sprite->GetLayout().GetFlags(), c.flags);
  }
  auto sprite = Make("AB", 100, 40, 0);
  sprite->SetFlags(kTextRight);
  sprite->SetSize(60, 30);
  EXPECT_EQ(sprite->GetAnchor().x, 60.0f);
  EXPECT_EQ(sprite->GetLayout().GetWidth(), 60);
  EXPECT_EQ(sprite->GetLayout().GetHeight(), 30);
  EXPECT_TRUE(sprite->GetLayout().IsSpriteRenderMode());
  EXPECT_STREQ(sprite->GetClassName(), "TTextSprite");
  EXPECT_TRUE(sprite->IsKindOf(TTextSprite::ClassId()));
  EXPECT_TRUE(sprite->IsKindOf(TSprite::ClassId()));
}

TEST_F(TextSpriteTest, CreateTakesTheStyleAndKeepsDefaultsForEmptyArguments) {
  auto plain = TTextSprite::Create(80, 20, 0, TString(), 14, TVec4(0.0f, 1.0f, 0.0f, 1.0f), 3);
  EXPECT_EQ(plain->GetLayout().GetFont(), TString(kDefaultFontName));
  EXPECT_EQ(plain->GetLayout().GetFontSize(), 14);
  EXPECT_EQ(plain->GetLayout().GetColor().y, 1.0f);
  EXPECT_EQ(plain->GetLayer(), 3);
  plain->SetFont(TString());
  EXPECT_EQ(plain->GetLayout().GetFont(), TString(kDefaultFontName));
}

// Sprite render mode: whatever the flags, scaling the sprite scales its text
// about the anchor, which stays at the sprite's position.
TEST_F(TextSpriteTest, TheTextScalesAboutTheAnchorForEveryAlignment) {
  const TVec2 at(300.0f, 200.0f);
  const int32_t all_flags[] = {0,           kTextCenter, kTextRight, kTextCenterVertical,
                               kTextBottom, kTextCenter | kTextCenterVertical, kTextRight | kTextBottom};
  for (int32_t flags : all_flags) {
    auto sprite = Make("AWA<br>WA", 120, 400, flags);
    const SpanBounds one = Drawn(sprite, at);
    ASSERT_FALSE(one.Empty()) << flags;
    for (float scale : {0.5f, 2.0f, 3.0f}) {
      const SpanBounds b = Drawn(sprite, at, scale);
      const float slack = 1.5f + scale;
      EXPECT_NEAR(b.left, at.x + (one.left - at.x) * scale, slack) << flags << " x" << scale;
      EXPECT_NEAR(b.top, at.y + (one.top - at.y) * scale, slack) << flags << " x" << scale;
      EXPECT_NEAR(b.right + 1, at.x + (one.right + 1 - at.x) * scale, slack) << flags << " x" << scale;
      EXPECT_NEAR(b.bottom + 1, at.y + (one.bottom + 1 - at.y) * scale, slack) << flags << " x" << scale;
    }
  }
  // Centred both ways, the text's centre is the sprite's position.
  const SpanBounds centred = Drawn(Make("WWW", 120, 100, kTextCenter | kTextCenterVertical), at);
  EXPECT_NEAR((centred.left + centred.right + 1) / 2, at.x, 1.5f);
  // Flags 0: the block's top-left corner (with the line's 1-pixel margin).
  const SpanBounds corner = Drawn(Make("W", 120, 100, 0), at);
  EXPECT_NEAR(corner.left, at.x + 1, 1.0f);
  EXPECT_GE(corner.top, at.y);
  EXPECT_LE(corner.top, at.y + 20);
}

TEST_F(TextSpriteTest, ATurnedParentTurnsTheTextAboutTheAnchor) {
  const TVec2 at(300.0f, 200.0f);
  auto sprite = Make("WWWA", 120, 100, kTextCenter | kTextCenterVertical);
  const SpanBounds flat = Drawn(sprite, at);
  const SpanBounds turned = Drawn(sprite, at, 1.0f, std::numbers::pi_v<float> / 2);
  ASSERT_FALSE(turned.Empty());
  // (x, y) turns to (at.x - (y - at.y), at.y + (x - at.x)).
  EXPECT_NEAR(turned.left, at.x - (flat.bottom + 1 - at.y), 2.0f);
  EXPECT_NEAR(turned.right + 1, at.x - (flat.top - at.y), 2.0f);
  EXPECT_NEAR(turned.top, at.y + (flat.left - at.x), 2.0f);
  EXPECT_NEAR(turned.bottom + 1, at.y + (flat.right + 1 - at.x), 2.0f);
  // Back to flat: the layout's rotation follows the matrix again.
  const SpanBounds again = Drawn(sprite, at);
  EXPECT_EQ(again.left, flat.left);
  EXPECT_EQ(again.bottom, flat.bottom);
}

// Lines end at (font size + top) x scale; those past the sprite's height
// are left out.
TEST_F(TextSpriteTest, TheHeightLeavesOutLinesEndingBelowIt) {
  struct Case {
    uint32_t height;
    float scale;
    int rows;  // lines drawn
  };
  const Case cases[] = {{100, 1.0f, 3}, {20, 1.0f, 1}, {19, 1.0f, 0}, {45, 1.0f, 2}, {45, 0.5f, 3}, {45, 2.0f, 1}};
  for (const Case& c : cases) {
    auto sprite = Make("A<br>A<br>A", 100, c.height, 0);
    const int line_height = sprite->GetLayout().GetLines()[0].height;
    const SpanBounds b = Drawn(sprite, TVec2(50, 50), c.scale);
    const int rows = b.Empty() ? 0 : static_cast<int>(std::lround((b.bottom - 50) / (line_height * c.scale) + 0.5f));
    EXPECT_EQ(rows, c.rows) << c.height << " x" << c.scale;
  }
}

TEST_F(TextSpriteTest, WithoutChildrenItMeasuresEmptyAndIsNeverHit) {
  SetConfig("hittestchildren", "1");
  auto sprite = Make("WWWW", 100, 40, kTextCenter | kTextCenterVertical);
  TDrawParams parent(TVec2(100, 100), 1.0f, 1.0f, 0);
  EXPECT_EQ(sprite->GetRect(parent, -1), kEmptySpriteRect);
  for (TPoint p : {TPoint{100, 100}, TPoint{0, 0}, TPoint{60, 85}, TPoint{-10000000, -10000000}}) {
    EXPECT_FALSE(sprite->HitTest(p, parent, -1, -1)) << p.x << "," << p.y;
    EXPECT_FALSE(sprite->HitTest(p, parent, 0, -1)) << p.x << "," << p.y;
  }
  // A text child adds no rectangle either: text blocks take no part.
  ASSERT_TRUE(sprite->AddChild(Make("A", 10, 10, 0)));
  EXPECT_EQ(sprite->GetRect(parent, -1), kEmptySpriteRect);
  EXPECT_FALSE(sprite->HitTest(TPoint{100, 100}, parent, -1, -1));
}

}  // namespace
