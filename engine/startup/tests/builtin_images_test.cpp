// The pictures built into the program decode, and the cursor's key colour
// and hot spot are where the engine expects them.
#include <gtest/gtest.h>

#include "engine/platform/png_image.h"
#include "engine/startup/builtin_images.h"

namespace {

// True only for an exact match of all four bytes, opaque alpha included.
bool IsMagenta(const TRgbaImage& image, int x, int y) {
  // Pixels lie row by row, four bytes each: in a picture 32 wide, (1, 2) starts at byte 4 * (2 *
  // 32 + 1) = 260.
  const uint8_t* p = &image.pixels[static_cast<size_t>(4 * (y * image.width + x))];
  return p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF && p[3] == 0xFF;
}

TEST(BuiltinImages, SystemCursorIsAnArrowOnMagentaWithItsTipAtTheHotSpot) {
  TRgbaImage cursor;
  // Asserted, not expected, because the loops below index the pixels by this size.
  ASSERT_TRUE(DecodePngRgba(SystemCursorPng().data, SystemCursorPng().size, cursor));
  ASSERT_EQ(cursor.width, 32);
  ASSERT_EQ(cursor.height, 32);
  int keyed = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const uint8_t* p = &cursor.pixels[static_cast<size_t>(4 * (y * 32 + x))];
      ASSERT_EQ(p[3], 0xFF) << "opaque: the key colour stands for transparency";
      // Every pixel is the key or clearly not it: no blends at the edges.
      if (IsMagenta(cursor, x, y)) {
        ++keyed;
      } else {
        // Catches a blend such as D0 20 D0, which is near the key but would not match it and so
        // would show as a pink fringe.
        EXPECT_FALSE(p[0] > 0xC0 && p[1] < 0x40 && p[2] > 0xC0) << x << "," << y;
      }
    }
  }
  // More than 512 of the 1024 pixels must be key.
  EXPECT_GT(keyed, 32 * 32 / 2);
  EXPECT_FALSE(IsMagenta(cursor, kSystemCursorHotSpotX, kSystemCursorHotSpotY));
  // The left, upper and diagonal neighbours are all key, so the hot spot is a corner of the arrow.
  // It must be at least 1 both ways for these lookups to stay inside the picture.
  EXPECT_TRUE(IsMagenta(cursor, kSystemCursorHotSpotX - 1, kSystemCursorHotSpotY));
  EXPECT_TRUE(IsMagenta(cursor, kSystemCursorHotSpotX, kSystemCursorHotSpotY - 1));
  EXPECT_TRUE(IsMagenta(cursor, kSystemCursorHotSpotX - 1, kSystemCursorHotSpotY - 1));
}

TEST(BuiltinImages, WindowIconDecodes) {
  TRgbaImage icon;
  ASSERT_TRUE(DecodePngRgba(WindowIconPng().data, WindowIconPng().size, icon));
  EXPECT_EQ(icon.width, 64);
  EXPECT_EQ(icon.height, 64);
  // Byte 3 is the alpha of pixel (0, 0).
  EXPECT_EQ(icon.pixels[3], 0) << "transparent corner";
  // Alpha of pixel (32, 32): 4 * (32 * 64 + 32) + 3 = 8323.
  EXPECT_EQ(icon.pixels[static_cast<size_t>(4 * (32 * 64 + 32) + 3)], 0xFF) << "opaque middle";
}

TEST(PngDecoding, RefusesWhatIsNoPng) {
  TRgbaImage image;
  // The eight signature bytes are right, so the refusal has to come from the missing chunks behind
  // them.
  const unsigned char junk[] = "\x89PNG\r\n\x1a\n but nothing after";
  EXPECT_FALSE(DecodePngRgba(junk, sizeof junk, image));
  EXPECT_FALSE(DecodePngRgba(nullptr, 0, image));
  EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
