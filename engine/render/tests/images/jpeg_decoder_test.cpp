// The JPEG decoder: colour, grey and progressive files within a tolerance
// of the picture, the zero border, files cut short, and files the decoder
// must refuse without ending the process.
#include "engine/render/jpeg_decoder.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <string>
#include <vector>

#include "decoded_pixels.h"
#include "engine/render/tests/render_test_support.h"
#include "tools/assetgen/fixture_pattern.h"

namespace {

using fixture::kImage;

// Quality 95 with halved chroma on smooth ramps stays this close.
constexpr int kJpegTolerance = 10;

class JpegDecoderTest : public RenderTest {};

// Smooth ramps: red across, green down, blue constant.
Bgra Ramp(int x, int y, int width, int height) {
  return {128, y * 255 / (height - 1), x * 255 / (width - 1), 255};
}

// A progressive RGB JPEG of the ramps, made with the library, chroma at
// full resolution as high-quality photographs keep it.
std::string ProgressiveJpeg(int width, int height) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &bytes, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
  jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      const Bgra p = Ramp(x, y, width, height);
      row[x * 3] = static_cast<JSAMPLE>(p.r);
      row[x * 3 + 1] = static_cast<JSAMPLE>(p.g);
      row[x * 3 + 2] = static_cast<JSAMPLE>(p.b);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string file(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  return file;
}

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

// A progressive file holds every coefficient of the image until its last
// scan: a large one needs more memory than a single-scan file.
TEST_F(JpegDecoderTest, ALargeProgressiveFileDecodes) {
  constexpr int kWidth = 2048;
  constexpr int kHeight = 1536;
  AddMemoryFile("large_progressive.jpg", ProgressiveJpeg(kWidth, kHeight));
  TDecodedImage image;
  ASSERT_TRUE(DecodeJpegFile("large_progressive.jpg", kMaxSlowTextureSide, &image)) << LogText();
  EXPECT_EQ(image.width, static_cast<uint32_t>(kWidth));
  EXPECT_EQ(image.height, static_cast<uint32_t>(kHeight));
  EXPECT_EQ(image.side, 2048u);
  for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1},
                             {1000, 700}, {kWidth / 2, kHeight / 2}}) {
    const Bgra want = Ramp(x, y, kWidth, kHeight);
    const Bgra got = PixelAt(image, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    EXPECT_NEAR(got.r, want.r, kJpegTolerance) << x << "," << y;
    EXPECT_NEAR(got.g, want.g, kJpegTolerance) << x << "," << y;
    EXPECT_NEAR(got.b, want.b, kJpegTolerance) << x << "," << y;
    EXPECT_EQ(got.a, 255);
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
