/*
 * Decodes in libpng's two simplified steps: the header comes first, so the side limits are checked
 * before the pixel buffer is allocated.
 */
#include "engine/platform/png_image.h"

#include <png.h>

#include <cstring>

bool DecodePngRgba(const void* data, size_t size, TRgbaImage& image) {
  image = TRgbaImage();
  png_image png;
  memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!data || !png_image_begin_read_from_memory(&png, data, size)) return false;
  if (png.width == 0 || png.height == 0 || png.width > kMaxPngSide || png.height > kMaxPngSide) {
    png_image_free(&png);
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which depends on it: 2x3 pixels at four bytes make 24.
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels = std::move(pixels);
  return true;
}
