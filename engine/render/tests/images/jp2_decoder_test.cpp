// The JPEG 2000 decoder: every component layout of the fixtures, JP2 files
// and bare code streams, the replicated border, and refused headers.
#include "engine/render/jp2_decoder.h"

#include <algorithm>
#include <string>

#include "decoded_pixels.h"
#include "engine/render/tests/render_test_support.h"
#include "tools/assetgen/fixture_pattern.h"

namespace {

using fixture::kImage;

Bgra Grey(int x, int y, int alpha) {
  const int g = kImage.Grey(x, y);
  return {g, g, g, alpha};
}

// Rows continue with their last pixel, and the last row repeats below.
std::function<Bgra(int, int)> Replicated(const ExpectedPixel& pixel) {
  return [pixel](int x, int y) { return pixel(std::min(x, kImage.width - 1), std::min(y, kImage.height - 1)); };
}

class Jp2DecoderTest : public RenderTest {};

TEST_F(Jp2DecoderTest, ComponentsBecomePixelsWithAReplicatedBorder) {
  const struct {
    const char* file;
    bool has_alpha;
    ExpectedPixel pixel;
  } cases[] = {
      {"rgb.jp2", false, [](int x, int y) { return PatternColour(x, y, 255); }},
      {"rgba.jp2", true, [](int x, int y) { return PatternColour(x, y, kImage.Alpha(x, y)); }},
      {"gray.jp2", false, [](int x, int y) { return Grey(x, y, 255); }},
      {"gray_alpha.jp2", true, [](int x, int y) { return Grey(x, y, kImage.Alpha(x, y)); }},
      {"gray12.jp2", false, [](int x, int y) { return Grey(x, y, 255); }},  // 12 bits shifted right by 4
      {"signed.j2k", false, [](int x, int y) { return Grey(x, y, 255); }},  // offset by 128
      {"rgb.j2k", false, [](int x, int y) { return PatternColour(x, y, 255); }},
      {"rgba.j2k", true, [](int x, int y) { return PatternColour(x, y, kImage.Alpha(x, y)); }},  // alpha by count
      // Subsampled green and blue are unreadable: their bytes stay 0.
      {"subsampled.jp2", false,
       [](int x, int y) {
         return Bgra{0, 0, kImage.Red(x, y), 255};
       }},
      // An unreadable grey component leaves the whole square 0.
      {"gray_subsampled.jp2", false,
       [](int, int) {
         return Bgra{0, 0, 0, 0};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TDecodedImage image;
    ASSERT_TRUE(DecodeJp2File(TString("fixtures/jp2_decoder/") + c.file, kMaxTextureSide, &image));
    ExpectPatternSize(image);
    EXPECT_EQ(image.has_alpha, c.has_alpha);
    ExpectSquare(image, c.pixel, 0, Replicated(c.pixel));
  }
}

// The code stream's SIZ segment: Xsiz at byte 8, Ysiz at 12, the first
// component's Ssiz (signedness and precision - 1) at 42.
TEST_F(Jp2DecoderTest, RefusedFilesFail) {
  const std::string stream = FixtureBytes("jp2_decoder/rgb.j2k");
  const std::string file = FixtureBytes("jp2_decoder/rgb.jp2");
  ASSERT_GT(stream.size(), 43u);
  std::string precision17 = stream;
  precision17[42] = 16;
  AddMemoryFile("precision17.j2k", precision17);
  std::string no_components = stream;
  no_components[40] = no_components[41] = 0;  // Csiz
  AddMemoryFile("no_components.j2k", no_components);
  std::string huge = stream;
  huge[8] = huge[12] = '\x01';  // 16 million pixels a side
  AddMemoryFile("huge.j2k", huge);
  AddMemoryFile("cut_header.j2k", stream.substr(0, 40));
  AddMemoryFile("cut_file.jp2", file.substr(0, 60));
  AddMemoryFile("signature_only.jp2", file.substr(0, 12));
  AddMemoryFile("empty.jp2", "");
  AddMemoryFile("garbage.jp2", std::string(500, '\x33'));
  for (const char* name : {"precision17.j2k", "no_components.j2k", "fixtures/jp2_decoder/five_components.j2k",
                           "huge.j2k", "cut_header.j2k", "cut_file.jp2", "signature_only.jp2", "empty.jp2",
                           "garbage.jp2", "fixtures/png_decoder/rgb8.png", "fixtures/jp2_decoder/missing.jp2"}) {
    SCOPED_TRACE(name);
    TDecodedImage image;
    EXPECT_FALSE(DecodeJp2File(name, kMaxSlowTextureSide, &image));
    EXPECT_EQ(image.pixels, nullptr);
  }
  TDecodedImage image;
  EXPECT_FALSE(DecodeJp2File("fixtures/jp2_decoder/rgb.jp2", 32, &image));  // square side 64
}

}  // namespace
