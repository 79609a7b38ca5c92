// The decode benchmark's pictures: 1024 x 1024 in each image format, ramps
// with fine noise so that they compress like photographs rather than flat
// drawings.
#include <png.h>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/fixture_pattern.h"
#include "tools/assetgen/image_encoders.h"

namespace {

// Computes one noisy 1024 by 1024 picture and stores it as PNG, JPEG and JPEG 2000. Channel gives
// each sample from its position alone, so the formats start from equal colours and every run
// repeats them. The writers differ in sample order: rows for PNG, one interleaved list for JPEG,
// one plane per component for JPEG 2000.
constexpr fixture::Pattern kBench{1024, 1024};

uint8_t Noisy(uint8_t value, int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
  // Flips only the low three bits, so a value moves by at most 7 and cannot wrap: 200 with noise 5
  // becomes 205.
  return static_cast<uint8_t>(value ^ ((h >> 13) & 7));
}

uint8_t Channel(int c, int x, int y) {
  switch (c) {
    case 0:
      return Noisy(kBench.Red(x, y), x, y);
    case 1:
      return Noisy(kBench.Green(x, y), y, x);
    // Swapped or shifted coordinates keep the channels from sharing one noise pattern.
    case 2:
      return Noisy(kBench.Blue(x, y), x + 1, y);
    default:
      // Alpha stays within 224 to 255: x = 5, y = 3 gives 255 - 6 = 249.
      return static_cast<uint8_t>(255 - (x ^ y) % 32);
  }
}

bool WriteBenchPng(const std::string& path) {
  PngImage image;
  image.width = image.height = 1024;
  image.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  for (int y = 0; y < 1024; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < 1024; ++x)
      for (int c = 0; c < 4; ++c) row.push_back(Channel(c, x, y));
    image.rows.push_back(std::move(row));
  }
  return WritePngImage(path, image);
}

bool WriteBenchJpeg(const std::string& path) {
  JpegImage image;
  image.width = image.height = 1024;
  image.quality = 90;
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x)
      for (int c = 0; c < 3; ++c) image.samples.push_back(Channel(c, x, y));
  return WriteJpegImage(path, image);
}

bool WriteBenchJp2(const std::string& path) {
  Jp2Image image;
  image.width = image.height = 1024;
  image.lossy_rate = 20;
  // Three components only, so the alpha of Channel is left out, as in the JPEG.
  for (int c = 0; c < 3; ++c) {
    Jp2Component component;
    for (int y = 0; y < 1024; ++y)
      for (int x = 0; x < 1024; ++x) component.samples.push_back(Channel(c, x, y));
    image.components.push_back(std::move(component));
  }
  return WriteJp2Image(path, image);
}

KESTRANE_GENERATED_FIXTURE("bench/photo1024.png", WriteBenchPng);
KESTRANE_GENERATED_FIXTURE("bench/photo1024.jpg", WriteBenchJpeg);
KESTRANE_GENERATED_FIXTURE("bench/photo1024.jp2", WriteBenchJp2);

}  // namespace
