// The JPEG decoder: colour, grey and progressive files within a tolerance
// of the picture, the zero border, files cut short, and files the decoder
// must refuse without ending the process.
#include "engine/render/jpeg_decoder.h"

#include <string>

#include "decoded_pixels.h"
#include "engine/render/tests/render_test_support.h"
#include "tools/assetgen/fixture_pattern.h"

namespace {

using fixture::kImage;

// Quality 95 with halved chroma on smooth ramps stays this close.
constexpr int kJpegTolerance = 10;

class JpegDecoderTest : public RenderTest {};

TEST_F(JpegDecoderTest, ColourGreyAndProgressiveFilesDecodeOpaqueWithAZeroBorder) {
  const ExpectedPixel colour = [](int x, int y) {
    return Bgra{kImage.Blue(x, y), kImage.Green(x, y), kImage.Red(x, y), 255};
  };
  const ExpectedPixel grey = [](int x, int y) {
    const int g = kImage.Grey(x, y);
    return Bgra{g, g, g, 255};
  };
  const struct {
    const char* file;
    ExpectedPixel pixel;
  } cases[] = {{"color.jpg", colour}, {"progressive.jpg", colour}, {"gray.jpg", grey}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TDecodedImage image;
    ASSERT_TRUE(DecodeJpegFile(TString("fixtures/jpeg_decoder/") + c.file, kMaxTextureSide, &image));
    ExpectPatternSize(image);
    EXPECT_FALSE(image.has_alpha);
    ExpectSquare(image, c.pixel, kJpegTolerance, Zero);
    if (std::string(c.file) == "gray.jpg") {  // each sample exactly in the three colours
      const Bgra p = PixelAt(image, 20, 10);
      EXPECT_TRUE(p.b == p.g && p.g == p.r) << Describe(p);
    }
  }
  EXPECT_EQ(LogText(), "");
}

TEST_F(JpegDecoderTest, AFileCutInsideItsImageDataLoadsWithTheWarning) {
  TDecodedImage image;
  ASSERT_TRUE(DecodeJpegFile("fixtures/jpeg_decoder/cut_in_data.jpg", kMaxTextureSide, &image));
  EXPECT_EQ(image.width, 64u);
  EXPECT_EQ(image.height, 48u);
  EXPECT_TRUE(LogContains("Premature end of JPEG file")) << LogText();
  EXPECT_EQ(PixelAt(image, 0, 0).a, 255);
}

TEST_F(JpegDecoderTest, RefusedFilesFailAndFreeEverything) {
  const std::string colour = FixtureBytes("jpeg_decoder/color.jpg");
  AddMemoryFile("empty.jpg", "");
  AddMemoryFile("soi_only.jpg", colour.substr(0, 2));
  AddMemoryFile("garbage.jpg", std::string(300, '\x5A'));
  // The frame header's height and width (big-endian, after FF C0, the
  // length and the precision) raised to 60000.
  std::string huge = colour;
  const size_t frame = huge.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  huge[frame + 5] = huge[frame + 7] = '\xEA';
  huge[frame + 6] = huge[frame + 8] = '\x60';
  AddMemoryFile("huge.jpg", huge);
  for (const char* name :
       {"fixtures/jpeg_decoder/cmyk.jpg", "fixtures/jpeg_decoder/cut_before_data.jpg", "fixtures/png_decoder/rgb8.png",
        "fixtures/jpeg_decoder/missing.jpg", "empty.jpg", "soi_only.jpg", "garbage.jpg", "huge.jpg"}) {
    SCOPED_TRACE(name);
    TDecodedImage image;
    EXPECT_FALSE(DecodeJpegFile(name, kMaxSlowTextureSide, &image));
    EXPECT_EQ(image.pixels, nullptr);
  }
}

TEST_F(JpegDecoderTest, TheLimitIsCheckedFromTheHeader) {
  TDecodedImage image;
  EXPECT_FALSE(DecodeJpegFile("fixtures/jpeg_decoder/cut_in_data.jpg", 32, &image));  // 64 x 48 needs 64
  EXPECT_TRUE(DecodeJpegFile("fixtures/jpeg_decoder/cut_in_data.jpg", 64, &image));
}

}  // namespace
