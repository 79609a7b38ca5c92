/*
 * Checks vector, matrix and colour arithmetic against values worked out by hand. Matrices follow
 * the row-vector convention: a point is multiplied from the left, translation sits in the last
 * row, and in a product the first operand acts first. The multiply test goes further and compares
 * results bit for bit with a plain scalar loop, so a faster Multiply must keep the same rounding
 * and order of additions.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "engine/foundation/color.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/vector.h"

namespace {

constexpr float kPi = 3.14159265358979f;

TEST(VectorTest, Arithmetic) {
  TVec2 a(1, 2);
  TVec2 b(3, 5);
  EXPECT_EQ(TVec2(4, 7), a + b);
  EXPECT_EQ(TVec2(-2, -3), a - b);
  EXPECT_EQ(TVec2(-1, -2), -a);
  EXPECT_EQ(TVec2(2, 4), a * 2.0f);
  EXPECT_EQ(TVec2(2, 4), 2.0f * a);
  EXPECT_EQ(TVec2(1.5f, 2.5f), b / 2.0f);
  EXPECT_FLOAT_EQ(13.0f, a.Dot(b));
  a += b;
  a -= TVec2(1, 1);
  a *= 2;
  a /= 4;
  // (1,2) becomes (4,7), then (3,6), then (6,12), and a quarter of that is (1.5,3).
  EXPECT_EQ(TVec2(1.5f, 3.0f), a);
  EXPECT_TRUE(TVec2(1, 2) != TVec2(1, 3));

  TVec3 v(TVec2(1, 2), 2);
  EXPECT_FLOAT_EQ(3.0f, v.Length());
  v += TVec3(1, 1, 1);
  v *= 2;
  TVec3 w = v + 0.5f * TVec3(2, 2, 2);
  EXPECT_FLOAT_EQ(5.0f, w.x);
  EXPECT_FLOAT_EQ(7.0f, w.y);
  EXPECT_FLOAT_EQ(7.0f, w.z);
  TVec4 zero;
  EXPECT_EQ(0.0f, zero.x + zero.y + zero.z + zero.w);
}

TEST(VectorTest, Normalize) {
  TVec2 zero;
  // A zero length must not be divided by: the vector stays zero instead of turning into NaN.
  zero.Normalize();
  EXPECT_EQ(TVec2(0, 0), zero);
  TVec2 v(3, 4);
  v.Normalize();
  EXPECT_FLOAT_EQ(0.6f, v.x);
  EXPECT_FLOAT_EQ(0.8f, v.y);
}

TEST(MatrixTest, RotationTurnsXTowardY) {
  TMat3 r;
  TMat3::MakeRotation(r, kPi / 2);
  TVec2 p = TMat3::Transform(TVec2(1, 0), r);
  EXPECT_NEAR(0.0f, p.x, 1e-6f);
  EXPECT_NEAR(1.0f, p.y, 1e-6f);
}

TEST(MatrixTest, RotateAndScaleKeepTranslation) {
  TMat3 m(1, 0, 0, 0, 1, 0, 7, -3, 1);
  m.Rotate(0.7f);
  EXPECT_EQ(7.0f, m.At(2, 0));
  EXPECT_EQ(-3.0f, m.At(2, 1));
  // Scaling works on the upper two rows; scaling the last row as well would give 14 and -9 for the
  // translation.
  m.Scale(2, 3);
  EXPECT_EQ(7.0f, m.At(2, 0));
  EXPECT_EQ(-3.0f, m.At(2, 1));
  EXPECT_EQ(0.0f, m.At(0, 2));
  EXPECT_NEAR(2.0f, TVec2(m.At(0, 0), m.At(1, 0)).Length(), 1e-5f);  // column 0 scaled by sx
  TMat3 u;
  u.Scale(4);
  EXPECT_EQ(TVec2(4, 8), u.Transform(TVec2(1, 2)));
}

TEST(MatrixTest, MultiplyAppliesAFirst) {
  TMat3 translate(1, 0, 0, 0, 1, 0, 5, 0, 1);
  TMat3 scale(2, 0, 0, 0, 2, 0, 0, 0, 1);
  TMat3 out;
  TMat3::Multiply(out, translate, scale);
  // (1,0) moves to (6,0) and doubles to (12,0); the other order would give (7,0).
  EXPECT_EQ(TVec2(12, 0), TMat3::Transform(TVec2(1, 0), out));
  // Writing cells straight into the output would feed changed values of the left operand into
  // later sums.
  TMat3::Multiply(translate, translate, scale);  // aliased output
  EXPECT_EQ(TVec2(12, 0), TMat3::Transform(TVec2(1, 0), translate));
}

// The product's every cell has the bits of the sums written out one by one
// (from 0, then k = 0, 1, 2), signed zeros and infinities included:
// sprites' pictures are placed by it and compared pixel for pixel.
TEST(MatrixTest, MultiplyKeepsTheScalarSumsBits) {
  // 3e38 overflows to infinity in a product or sum with its like, and 1e-40 is subnormal, so
  // flushing small values to zero would show.
  const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 3e38f, -3e38f, 1e-40f,
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  uint32_t seed = 12345;
  const auto next = [&seed, &specials] {
    seed = seed * 1664525u + 1013904223u;
    // Top four bits below 5 pick a special value, so about 5 draws in 16.
    if ((seed >> 28) < 5) return specials[(seed >> 8) % std::size(specials)];
    // 24 bits centred on zero and divided by 4096 give -2048 up to just under 2048, all exact in a
    // float.
    return static_cast<float>(static_cast<int32_t>(seed >> 8) - (1 << 23)) / 4096.0f;
  };
  // A NaN's payload is the processor's choice: any NaN stands for one.
  const auto bits = [](float v) { return std::isnan(v) ? 0x7FC00000u : std::bit_cast<uint32_t>(v); };
  for (int round = 0; round < 2000; ++round) {
    TMat3 a, b;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        a.At(i, j) = next();
        b.At(i, j) = next();
      }
    TMat3 out;
    TMat3::Multiply(out, a, b);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // volatile has each partial sum stored as a float, so the loop keeps its order. Starting
        // at 0.0f also fixes signs: 0.0 plus -0.0 is +0.0.
        volatile float sum = 0.0f;
        for (int k = 0; k < 3; ++k) sum = sum + a.At(i, k) * b.At(k, j);
        ASSERT_EQ(bits(sum), bits(out.At(i, j))) << "round " << round << " cell " << i << j;
      }
    // Aliased output on either side gives the same bits.
    TMat3 left = a, right = b;
    TMat3::Multiply(left, left, b);
    TMat3::Multiply(right, a, right);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        ASSERT_EQ(bits(out.At(i, j)), bits(left.At(i, j)));
        ASSERT_EQ(bits(out.At(i, j)), bits(right.At(i, j)));
      }
  }
}

TEST(MatrixTest, Mat4MultiplyAndScale) {
  TMat4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  TMat4 id;
  TMat4 out;
  TMat4::Multiply(out, a, id);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(a.At(i, j), out.At(i, j));
  TMat4::Multiply(out, a, a);
  EXPECT_EQ(90.0f, out.At(0, 0));  // 1*1 + 2*5 + 3*9 + 4*13
  a.Scale(2, 3, 4);
  EXPECT_EQ(2.0f, a.At(0, 0));
  EXPECT_EQ(6.0f, a.At(0, 1));
  EXPECT_EQ(12.0f, a.At(0, 2));
  EXPECT_EQ(4.0f, a.At(0, 3));
}

TEST(MatrixTest, PerspectiveTable) {
  struct Case {
    float ox, oy, m20, m21;
  } cases[] = {{1, 0, -10000, 0}, {0.5f, 0.5f, -1, 1}, {-1, -1, -10000, -10000}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    TMat4 m;
    m.Perspective(1, 101, kPi / 2, 0.75f, TVec2(c.ox, c.oy));
    EXPECT_FLOAT_EQ(c.m20, m.At(2, 0)) << c.ox;
    EXPECT_FLOAT_EQ(c.m21, m.At(2, 1)) << c.oy;
    EXPECT_NEAR(1.0f, m.At(1, 1), 1e-6f);
    EXPECT_NEAR(0.75f, m.At(0, 0), 1e-6f);
    // 101 / (101 - 1) is 1.01. With -1.01 in the last row and w equal to z, depth 1 maps to 0 and
    // depth 101 to (102.01 - 1.01) / 101 = 1.
    EXPECT_FLOAT_EQ(1.01f, m.At(2, 2));
    EXPECT_EQ(1.0f, m.At(2, 3));
    EXPECT_FLOAT_EQ(-1.01f, m.At(3, 2));
    EXPECT_EQ(0.0f, m.At(3, 3));
  }
}

TEST(MatrixTest, OrthoOffCenterMapsTheBox) {
  TMat4 m;
  m.OrthoOffCenter(0, 800, 600, 0, 0, 1);
  // (0, 0) is the top left corner: x -1, y 1.
  EXPECT_FLOAT_EQ(-1.0f, m.At(3, 0));
  EXPECT_FLOAT_EQ(1.0f, m.At(3, 1));
  EXPECT_FLOAT_EQ(800 * m.At(0, 0) + m.At(3, 0), 1.0f);
  EXPECT_FLOAT_EQ(600 * m.At(1, 1) + m.At(3, 1), -1.0f);
}

TEST(ColorTest, PackingAndChannels) {
  TColor c(TVec4(1, 0.5f, 0, 1));
  EXPECT_EQ(0xFF, c.GetAlpha());
  EXPECT_EQ(0xFF, c.GetRed());
  // 0.5 * 255 is 127.5, cut to 127 rather than rounded up.
  EXPECT_EQ(0x7F, c.GetGreen());
  EXPECT_EQ(0, c.GetBlue());
  c.SetRed(0x1FF);
  EXPECT_EQ(0xFF, c.GetRed());
  EXPECT_EQ(0x7F, c.GetGreen());
  c.SetBlue(0x12);
  c.SetAlpha(0x80);
  c.SetGreen(0);
  EXPECT_EQ(0x80FF0012u, c.Get());
  // Arguments run red, green, blue, alpha and keep their low byte; alpha lands on top.
  EXPECT_EQ(0x04010203u, TColor(0x101, 0x102, 0x103, 0x104).Get());
  EXPECT_EQ(0u, TColor().Get());
  TColor raw;
  raw.Set(0xAABBCCDD);
  EXPECT_EQ(0xBB, raw.GetRed());
  // Out-of-range floats are clamped rather than wrapped.
  EXPECT_EQ(0xFF000000u, TColor(TVec4(-3, 0, 0, 7)).Get());
}

}  // namespace
