// Loading a texture's image: option words, extension probing, masks and the
// automatic ".mask.png", alpha from the file, and the size rules, as one
// table of file layouts and requests.
#include "engine/render/texture_image_load.h"

#include <string>
#include <utility>
#include <vector>

#include "decoded_pixels.h"
#include "engine/foundation/config.h"
#include "engine/render/tests/render_test_support.h"
#include "tools/assetgen/fixture_pattern.h"

namespace {

using fixture::kImage;
using Files = std::vector<std::pair<const char*, const char*>>;  // virtual name, fixture

// One row describes the files present, the request and the expected outcome. Rows that fail to
// load expect empty names, zero sizes and flags equal to the ones passed in.
struct LoadCase {
  const char* why;
  // The virtual name and its extension are chosen freely, apart from the fixture's real format:
  // one row offers a PNG fixture as pic.gif to show that the extension decides whether it is
  // accepted.
  Files files;
  const char* name;
  // An empty string names no mask; only then do the rows with automerge on expect a ".mask.png"
  // file to be picked up.
  const char* mask;
  uint8_t flags_in;
  bool automerge;
  bool loads;
  uint8_t flags_out;
  // This is the name after probing, with the option words still attached: "pic?mipmap" is expected
  // to come back as "pic.jpg?mipmap".
  const char* image_name;
  const char* mask_name;
  uint32_t side;
  // The height is rounded up to a power of two by itself, while the side follows the longer edge:
  // 300 x 200 gives a side of 512 and a height of 256, and 1025 x 10 gives 2048 and 16.
  uint32_t surface_height;  // with a device that does not need square textures
};

// With this bit set the file decides about alpha, so kAlpha is added or removed to match it.
// Without the bit the caller's kAlpha stands. A merged automatic mask turns kAuto into plain
// kAlpha.
constexpr uint8_t kAuto = kTextureAutoAlpha;
constexpr uint8_t kAlpha = kTextureAlpha;

// These paths are relative to the fixtures folder, as Alias takes them, unlike the full
// "fixtures/" paths passed to the decoders.
const char* const kRgba = "png_decoder/rgba8.png";
const char* const kRgb = "png_decoder/rgb8.png";
const char* const kJpeg = "jpeg_decoder/color.jpg";
const char* const kMask = "png_decoder/mask.png";
const char* const kSmallMask = "png_decoder/mask_small.png";

// clang-format off
const LoadCase kCases[] = {
    {"alpha decided by the file", {{"a.png", kRgba}}, "a.png", "", kAuto, false, true, kAuto | kAlpha, "a.png", "", 64,
     32},
    {"no alpha in the file", {{"a.png", kRgb}}, "a.png", "", kAuto | kAlpha, false, true, kAuto, "a.png", "", 64, 32},
    {"alpha fixed by the caller", {{"a.png", kRgb}}, "a.png", "", kAlpha, false, true, kAlpha, "a.png", "", 64, 32},
    {"option words", {{"a.png", kRgba}}, "a.png?alpha,mipmap", "", kAuto, false, true,
     kAlpha | kTextureMipmap, "a.png?alpha,mipmap", "", 64, 32},
    {"the last question mark splits", {{"a?b.png", kRgb}}, "a?b.png?simple", "", 0, false, true, kTextureSimple,
     "a?b.png?simple", "", 64, 32},
    {"probing finds .png first", {{"pic.png", kRgb}, {"pic.jpg", kJpeg}}, "pic", "", 0, false, true, 0, "pic.png", "",
     64, 32},
    {"probing keeps the options", {{"pic.jpg", kJpeg}}, "pic?mipmap", "", 0, false, true, kTextureMipmap,
     "pic.jpg?mipmap", "", 64, 32},
    {"probing reaches .jp2", {{"pic.jp2", "jp2_decoder/rgba.jp2"}}, "pic", "", kAuto, false, true, kAuto | kAlpha,
     "pic.jp2", "", 64, 32},
    {"nothing to probe", {}, "pic", "", 0, false, false, 0, "", "", 0, 0},
    {"a missing name with an extension", {{"pic.jpg", kJpeg}}, "pic.png", "", 0, false, false, 0, "", "", 0, 0},
    {"an existing file of no image kind", {{"pic.gif", kRgb}}, "pic.gif", "", 0, false, false, 0, "", "", 0, 0},
    {"a failed decode", {{"pic.png", "png_decoder/bad_crc.png"}}, "pic.png", "", 0, false, false, 0, "", "", 0, 0},
    {"a named mask", {{"a.png", kRgb}, {"m.png", kMask}}, "a.png", "m.png", kAlpha, false, true, kAlpha, "a.png",
     "m.png", 64, 32},
    {"a mask without extension takes .jpg, then .png", {{"a.png", kRgb}, {"m.png", kMask}}, "a.png", "m", kAlpha,
     false, true, kAlpha, "a.png", "m.png", 64, 32},
    {"a missing mask with an extension", {{"a.png", kRgb}}, "a.png", "m.png", kAlpha, false, false, kAlpha, "", "", 0,
     0},
    {"a mask that fails to decode", {{"a.png", kRgb}, {"m.png", "png_decoder/bad_garbage.png"}}, "a.png", "m.png",
     kAlpha, false, false, kAlpha, "", "", 0, 0},
    {"a mask of another kind has no effect", {{"a.png", kRgb}, {"m.gif", kMask}}, "a.png", "m.gif", kAlpha, false,
     true, kAlpha, "a.png", "m.gif", 64, 32},
    {"automergemask takes pic.mask.png", {{"pic.jpg", kJpeg}, {"pic.mask.png", kMask}}, "pic.jpg", "", kAuto, true,
     true, kAlpha, "pic.jpg", "pic.mask.png", 64, 32},
    {"automergemask off", {{"pic.jpg", kJpeg}, {"pic.mask.png", kMask}}, "pic.jpg", "", kAuto, false, true, kAuto,
     "pic.jpg", "", 64, 32},
    {"automergemask, mask of another side", {{"pic.jpg", kJpeg}, {"pic.mask.png", kSmallMask}}, "pic.jpg", "", kAuto,
     true, true, kAlpha, "pic.jpg", "pic.mask.png", 64, 32},
    {"300 x 200", {{"s.png", "png_decoder/size300x200.png"}}, "s.png", "", 0, false, true, 0, "s.png", "", 512, 256},
    {"1024 is allowed", {{"s.png", "png_decoder/size1024x1024.png"}}, "s.png", "", 0, false, true, 0, "s.png", "",
     1024, 1024},
    {"1025 fails", {{"s.png", "png_decoder/size1025x10.png"}}, "s.png", "", 0, false, false, 0, "", "", 0, 0},
    {"1025 loads slow, and simple", {{"s.png", "png_decoder/size1025x10.png"}}, "s.png?slow", "", 0, false, true,
     kTextureSlow | kTextureSimple, "s.png?slow", "", 2048, 16},
};
// clang-format on

class TextureImageLoadTest : public RenderTest {};

TEST_F(TextureImageLoadTest, RequestsGiveNamesFlagsAndSizes) {
  for (const LoadCase& c : kCases) {
    SCOPED_TRACE(c.why);
    // Names left from an earlier row would change the result: "nothing to probe" needs pic.png,
    // pic.jpg and pic.jp2 from the rows before it to be gone.
    ClearVirtualFiles();
    for (const auto& [name, fixture] : c.files) Alias(name, fixture);
    // The setting is written for both values, so a row never inherits it from the one before.
    SetConfig("automergemask", c.automerge ? "1" : "0");
    // The loader updates the flags through the pointer, so it gets a copy and the constant table
    // stays intact.
    uint8_t flags = c.flags_in;
    TTextureImage loaded;
    ASSERT_EQ(LoadTextureImage(c.name, c.mask, false, &flags, &loaded), c.loads);
    EXPECT_EQ(flags, c.flags_out);
    // The result object is new for each row, so the empty names expected after a failure cannot be
    // hidden by an earlier success.
    EXPECT_STREQ(loaded.image_name.CStr(), c.image_name);
    EXPECT_STREQ(loaded.mask_name.CStr(), c.mask_name);
    EXPECT_EQ(loaded.image.side, c.side);
    EXPECT_EQ(loaded.surface_height, c.surface_height);
  }
}

TEST_F(TextureImageLoadTest, ASquareDeviceGetsSquareSurfacesExceptForSimpleTextures) {
  Alias("s.png", "png_decoder/size300x200.png");
  // Both requests read the same 300 x 200 picture with a device that needs square textures. The
  // plain one gets the full side of 512 as its height; the "simple" option word keeps the 256 that
  // 200 rounds up to.
  for (const auto& [name, height] : {std::pair{"s.png", 512u}, std::pair{"s.png?simple", 256u}}) {
    // Starting from 0 each time keeps option bits written back by one request out of the next.
    uint8_t flags = 0;
    TTextureImage loaded;
    ASSERT_TRUE(LoadTextureImage(name, "", true, &flags, &loaded));
    EXPECT_EQ(loaded.surface_height, height) << name;
  }
}

// The mask's red byte becomes alpha over the whole square; the other bytes
// stay the image's.
TEST_F(TextureImageLoadTest, AMaskOfTheSameSideGivesTheAlpha) {
  Alias("a.png", kRgb);
  Alias("m.png", kMask);
  // Passing kAlpha without kAuto keeps the alpha request in force even though the RGB file has no
  // alpha of its own.
  uint8_t flags = kAlpha;
  TTextureImage loaded;
  ASSERT_TRUE(LoadTextureImage("a.png", "m.png", false, &flags, &loaded));
  ExpectSquare(
      loaded.image,
      [](int x, int y) {
        // Image and mask are drawn from the same pattern, so the alpha expected at a pixel is the
        // mask's red at the same coordinates. The image alone would give 255 everywhere.
        return Bgra{kImage.Blue(x, y), kImage.Green(x, y), kImage.Red(x, y), kImage.Alpha(x, y)};
      },
      0, Zero);

  Alias("m.png", kSmallMask);  // another square side: ignored, the image stays opaque
  // The load must still succeed: a mask of an unsuitable size is no error, unlike one that is
  // missing or cannot be decoded.
  ASSERT_TRUE(LoadTextureImage("a.png", "m.png", false, &flags, &loaded));
  EXPECT_EQ(PixelAt(loaded.image, 5, 5).a, 255);
}

}  // namespace
