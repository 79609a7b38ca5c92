#pragma once
// Reading and comparing pixels of decoded squares in the tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/render/decoded_image.h"
#include "tools/assetgen/fixture_pattern.h"

struct Bgra {
  int b, g, r, a;
};

inline Bgra PixelAt(const TDecodedImage& image, uint32_t x, uint32_t y) {
  const uint8_t* p = image.Row(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

inline std::string Describe(const Bgra& p) {
  return "b" + std::to_string(p.b) + " g" + std::to_string(p.g) + " r" + std::to_string(p.r) + " a" +
         std::to_string(p.a);
}

using ExpectedPixel = std::function<Bgra(int x, int y)>;

// Checks the image area against expected (each channel within tolerance)
// and everything else of the square against outside, which gets the
// nearest image pixel's expectation; stops at the first mismatch.
inline void ExpectSquare(const TDecodedImage& image, const ExpectedPixel& expected, int tolerance,
                         const std::function<Bgra(int x, int y)>& outside) {
  for (uint32_t y = 0; y < image.side; ++y) {
    for (uint32_t x = 0; x < image.side; ++x) {
      const bool inside = x < image.width && y < image.height;
      const Bgra want = inside ? expected(static_cast<int>(x), static_cast<int>(y))
                               : outside(static_cast<int>(x), static_cast<int>(y));
      const Bgra got = PixelAt(image, x, y);
      if (std::abs(got.b - want.b) > tolerance || std::abs(got.g - want.g) > tolerance ||
          std::abs(got.r - want.r) > tolerance || std::abs(got.a - want.a) > tolerance) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ")" << (inside ? "" : " outside the image") << ": got "
                      << Describe(got) << ", want " << Describe(want);
        return;
      }
    }
  }
}

inline Bgra Zero(int, int) { return {0, 0, 0, 0}; }

// A pixel of the colour pattern the fixtures are drawn from.
inline Bgra PatternColour(int x, int y, int alpha = 255) {
  const auto& image = fixture::kImage;
  return {image.Blue(x, y), image.Green(x, y), image.Red(x, y), alpha};
}

// The size of the pattern fixtures (fixture::kImage).
inline void ExpectPatternSize(const TDecodedImage& image) {
  EXPECT_EQ(image.width, 37u);
  EXPECT_EQ(image.height, 23u);
  EXPECT_EQ(image.side, 64u);
}
