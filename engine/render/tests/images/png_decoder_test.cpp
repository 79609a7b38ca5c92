// The PNG decoder against every fixture: sizes, square side, alpha report
// and every pixel of the square; size limits; damaged files.
#include "engine/render/png_decoder.h"

#include <cmath>
#include <vector>

#include "decoded_pixels.h"
#include "engine/render/tests/render_test_support.h"
#include "tools/assetgen/fixture_pattern.h"

namespace {

using fixture::kImage;

// Alpha defaults to 255, so callers name it only for files that carry transparency. The 16-bit
// fixtures expect the same 8-bit values as the 8-bit ones.
Bgra Grey(int value, int alpha = 255) { return {value, value, value, alpha}; }

// Low bit depths are widened to 8 bits by repeating the sample's bits.
ExpectedPixel LowDepthGrey(int depth) {
  // The division is exact for depths 1, 2 and 4, giving factors of 255, 85 and 17, so the largest
  // sample always widens to 255.
  const int widen = 255 / ((1 << depth) - 1);
  // The shift keeps the top bits of the 8-bit pattern value: at depth 2, a grey of 100 becomes 1
  // and then 85, and 200 becomes 3 and then 255. The capture is by value because the function is
  // called after LowDepthGrey has returned.
  return [=](int x, int y) { return Grey((kImage.Grey(x, y) >> (8 - depth)) * widen); };
}

// Expects the colour of the palette entry that the pattern picks at each pixel. The entry count
// must match the fixture's bit depth, 2 to the power of the depth, because both the index and the
// alpha depend on it.
ExpectedPixel PaletteColour(int entries, bool transparency) {
  return [=](int x, int y) {
    const int i = fixture::PaletteIndex(x, y, entries);
    return Bgra{fixture::PaletteBlue(i), fixture::PaletteGreen(i), fixture::PaletteRed(i),
                transparency ? fixture::PaletteAlpha(i, entries) : 255};
  };
}

// A file gamma of 1.0 shown on a 2.2 screen.
int Corrected(int value) { return static_cast<int>(std::lround(255.0 * std::pow(value / 255.0, 1.0 / 2.2))); }

// The has_alpha flag is checked apart from the pixels' own alpha: gray8_trns.png holds pixels of
// alpha 0 and still expects false. A tolerance of 0 demands exact bytes.
struct PngCase {
  const char* file;
  bool has_alpha;
  ExpectedPixel pixel;
  int tolerance;
};

class PngDecoderTest : public RenderTest {};

TEST_F(PngDecoderTest, EveryColourTypeAndDepthFillsTheSquare) {
  const PngCase cases[] = {
      {"gray1.png", false, LowDepthGrey(1), 0},
      {"gray2.png", false, LowDepthGrey(2), 0},
      {"gray4.png", false, LowDepthGrey(4), 0},
      {"gray8.png", false, [](int x, int y) { return Grey(kImage.Grey(x, y)); }, 0},
      {"gray16.png", false, [](int x, int y) { return Grey(kImage.Grey(x, y)); }, 0},
      // tRNS makes the key colour transparent, yet grey and RGB images do
      // not report alpha.
      {"gray8_trns.png", false,
       [](int x, int y) { return Grey(kImage.Grey(x, y), kImage.Grey(x, y) == kImage.Grey(0, 0) ? 0 : 255); }, 0},
      {"rgb8.png", false, [](int x, int y) { return PatternColour(x, y); }, 0},
      {"rgb16.png", false, [](int x, int y) { return PatternColour(x, y); }, 0},
      {"rgb8_trns.png", false, [](int x, int y) { return PatternColour(x, y, x == 0 && y == 0 ? 0 : 255); }, 0},
      {"rgb8_gamma.png", false,
       [](int x, int y) {
         // Gamma applies to the three colour bytes and leaves alpha alone. A value of 128 becomes
         // 186, while 0 and 255 stay put; the tolerance of 1 leaves room for a different rounding
         // in the decoder.
         return Bgra{Corrected(kImage.Blue(x, y)), Corrected(kImage.Green(x, y)), Corrected(kImage.Red(x, y)), 255};
       },
       1},
      {"palette1.png", false, PaletteColour(2, false), 0},
      {"palette2.png", false, PaletteColour(4, false), 0},
      {"palette4.png", false, PaletteColour(16, false), 0},
      {"palette8.png", false, PaletteColour(256, false), 0},
      {"palette8_trns.png", true, PaletteColour(256, true), 0},  // a palette with tRNS reports alpha
      {"gray_alpha8.png", true, [](int x, int y) { return Grey(kImage.Grey(x, y), kImage.Alpha(x, y)); }, 0},
      {"gray_alpha16.png", true, [](int x, int y) { return Grey(kImage.Grey(x, y), kImage.Alpha(x, y)); }, 0},
      {"rgba8.png", true, [](int x, int y) { return PatternColour(x, y, kImage.Alpha(x, y)); }, 0},
      {"rgba16.png", true, [](int x, int y) { return PatternColour(x, y, kImage.Alpha(x, y)); }, 0},
      {"rgba8_interlaced.png", true, [](int x, int y) { return PatternColour(x, y, kImage.Alpha(x, y)); }, 0},
      {"mask.png", false,
       [](int x, int y) {
         // Only the red byte carries the mask's values, and it is the third field of Bgra. Masks
         // merged in the texture loading tests rely on this layout.
         return Bgra{0, 0, kImage.Alpha(x, y), 255};
       },
       0},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.file);
    TDecodedImage image;
    // A failed decode ends the whole test here, since there would be no pixels to compare, so the
    // rows after it do not run.
    ASSERT_TRUE(DecodePngFile(TString("fixtures/png_decoder/") + c.file, kMaxTextureSide, &image));
    ExpectPatternSize(image);
    EXPECT_EQ(image.has_alpha, c.has_alpha);
    ExpectSquare(image, c.pixel, c.tolerance, Zero);
  }
}

TEST_F(PngDecoderTest, SquareSidesAndSizeLimits) {
  struct SizeCase {
    const char* file;
    uint32_t limit;
    bool decodes;
    // In the rows that decode, this is the smallest power of two that holds the longer edge: 300
    // gives 512 and 1025 gives 2048, while 1024 stays as it is. A refused file expects 0.
    uint32_t side;
  } cases[] = {
      {"size1x1.png", kMaxTextureSide, true, 1},
      {"size300x200.png", kMaxTextureSide, true, 512},
      {"size1024x1024.png", kMaxTextureSide, true, 1024},  // 1024 is allowed
      {"size1025x10.png", kMaxTextureSide, false, 0},
      {"size1025x10.png", kMaxSlowTextureSide, true, 2048},
      {"size300x200.png", 256, false, 0},
      {"bad_huge_header.png", kMaxSlowTextureSide, false, 0},  // refused before any buffer
  };
  for (const SizeCase& c : cases) {
    // The trace includes the limit because the same file appears in several rows with different
    // limits and outcomes.
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.limit));
    TDecodedImage image;
    EXPECT_EQ(DecodePngFile(TString("fixtures/png_decoder/") + c.file, c.limit, &image), c.decodes);
    EXPECT_EQ(image.side, c.side);
    EXPECT_EQ(image.pixels != nullptr, c.decodes);
  }
}

TEST_F(PngDecoderTest, DamagedAndForeignFilesFail) {
  AddMemoryFile("empty.png", "");
  // These eight bytes are the complete PNG signature, with no chunk after them, so the file passes
  // for a PNG but has no header to read.
  AddMemoryFile("signature_only.png", std::string("\x89PNG\r\n\x1a\n", 8));
  std::vector<std::string> names = {"fixtures/png_decoder/bad_truncated.png",
                                    "fixtures/png_decoder/bad_crc.png",
                                    "fixtures/png_decoder/bad_garbage.png",
                                    "fixtures/jpeg_decoder/color.jpg",
                                    "fixtures/png_decoder/missing.png",
                                    "empty.png",
                                    "signature_only.png"};
  // Cut inside the header, inside the image data and inside the end chunk.
  const std::string rgba = FixtureBytes("png_decoder/rgba8.png");
  // A length of 9 keeps the signature and one byte of the header chunk. 33 is 8 for the signature
  // plus 25 for the whole header chunk, so nothing follows the header. The end chunk takes 12
  // bytes, so removing 13 also takes the last byte of the chunk before it, and removing 1 damages
  // only the end chunk's checksum.
  for (size_t length : {size_t{9}, size_t{33}, size_t{60}, rgba.size() - 13, rgba.size() - 1}) {
    names.push_back("cut" + std::to_string(length) + ".png");
    AddMemoryFile(names.back(), rgba.substr(0, length));
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TDecodedImage image;
    // The larger of the two limits is passed so that a refusal comes from the damage and not from
    // the picture's size.
    EXPECT_FALSE(DecodePngFile(name.c_str(), kMaxSlowTextureSide, &image));
    EXPECT_EQ(image.pixels, nullptr);
  }
}

}  // namespace
