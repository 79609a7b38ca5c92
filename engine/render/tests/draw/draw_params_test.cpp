// The drawing record: its construction and the composition of a child with
// its parent.
#include "engine/render/draw_params.h"

#include <gtest/gtest.h>

namespace {

// Compares with float tolerance, as the points come out of matrix arithmetic.
void ExpectPoint(const TVec2& expected, const TVec2& actual) {
  EXPECT_FLOAT_EQ(expected.x, actual.x);
  EXPECT_FLOAT_EQ(expected.y, actual.y);
}

TEST(DrawParams, ConstructionScalesOnlyAwayFromOneAndTranslates) {
  const TDrawParams plain(TVec2(100, 50), 0.5f, 1.0f, kDrawFlipVertical);
  // A scale of 1 leaves the point alone and the position is added: 3 + 100 = 103 and 4 + 50 = 54.
  ExpectPoint(TVec2(103, 54), plain.matrix.Transform(TVec2(3, 4)));
  EXPECT_FLOAT_EQ(0.5f, plain.alpha);
  EXPECT_EQ(kDrawFlipVertical, plain.flags);
  EXPECT_EQ(kDrawKeepBlendMode, plain.blend_mode);
  EXPECT_EQ(TRect{}, plain.source_rect);
  ExpectPoint(TVec2(0, 0), plain.pivot);
  EXPECT_FLOAT_EQ(1.0f, plain.colour.x);
  EXPECT_FLOAT_EQ(1.0f, plain.colour.w);

  const TDrawParams scaled(TVec2(10, 20), 1.0f, 2.0f, 0);
  // Scaling comes before the move: 3 * 2 + 10 = 16 and 4 * 2 + 20 = 28.
  ExpectPoint(TVec2(16, 28), scaled.matrix.Transform(TVec2(3, 4)));
  // The scale applies to x and y and leaves the third diagonal element at 1.
  EXPECT_FLOAT_EQ(1.0f, scaled.matrix.At(2, 2));
}

TEST(DrawParams, ComposeAppliesTheChildFirstThenTheParent) {
  // The parent gets a pivot and a source rectangle flag of its own so that either would show if it
  // leaked into the result.
  TDrawParams parent(TVec2(100, 0), 0.5f, 2.0f, kDrawFlipHorizontal | kDrawSourceRectValid);
  parent.blend_mode = 2;
  parent.pivot = TVec2(7, 7);
  TDrawParams child(TVec2(10, 5), 0.5f, 1.0f, kDrawFlipHorizontal | kDrawFlipVertical | kDrawPivotValid);
  child.pivot = TVec2(1, 2);
  child.colour = TVec4(0.25f, 0.5f, 0.75f, 1.0f);
  child.source_rect = TRect{1, 2, 3, 4};

  TDrawParams out(TVec2(), 1.0f, 1.0f, 0);
  TDrawParams::Compose(child, out, parent);
  // (1, 1) moved by the child to (11, 6), then scaled by 2 and moved by 100.
  ExpectPoint(TVec2(122, 12), out.matrix.Transform(TVec2(1, 1)));
  // Alphas multiply: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(0.25f, out.alpha);
  // Flips combine by exclusive or; the child's other bits stay, the
  // parent's do not come in.
  EXPECT_EQ(kDrawFlipVertical | kDrawPivotValid, out.flags);
  // The child still has the default kDrawKeepBlendMode, so the parent's mode is taken. Below, the
  // child's own 4 wins over the parent's 2.
  EXPECT_EQ(2, out.blend_mode);
  ExpectPoint(TVec2(1, 2), out.pivot);
  EXPECT_FLOAT_EQ(0.25f, out.colour.x);
  EXPECT_EQ((TRect{1, 2, 3, 4}), out.source_rect);

  child.blend_mode = 4;
  TDrawParams::Compose(child, out, parent);
  EXPECT_EQ(4, out.blend_mode);
}

// The output may be the same object as the child or the parent, so Compose must not read a field
// of an input after overwriting it.
TEST(DrawParams, ComposeMayWriteOverEitherInput) {
  const TDrawParams parent(TVec2(5, 5), 0.5f, 3.0f, 0);
  const TDrawParams child(TVec2(1, 0), 0.5f, 1.0f, 0);
  TDrawParams expected(TVec2(), 1.0f, 1.0f, 0);
  TDrawParams::Compose(child, expected, parent);

  TDrawParams in_child = child;
  TDrawParams::Compose(in_child, in_child, parent);
  TDrawParams in_parent = parent;
  TDrawParams::Compose(child, in_parent, in_parent);
  // Both results are checked by moving a point: (2, 3) goes to (3, 3) by the child and to 3 * 3 +
  // 5 = 14 on both axes by the parent.
  for (const TDrawParams* got : {&in_child, &in_parent}) {
    ExpectPoint(expected.matrix.Transform(TVec2(2, 3)), got->matrix.Transform(TVec2(2, 3)));
    EXPECT_FLOAT_EQ(expected.alpha, got->alpha);
  }
}

}  // namespace
