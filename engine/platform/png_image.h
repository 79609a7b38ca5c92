#pragma once
// Decoding a PNG file held in memory into 8-bit RGBA pixels (libpng).
#include <cstddef>
#include <cstdint>
#include <vector>

struct TRgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // rows top to bottom, 4 bytes per pixel: R, G, B, A
};

// Images wider or higher than this are refused.
inline constexpr int kMaxPngSide = 8192;

// False (and an empty image) when the data is not a PNG the decoder reads.
bool DecodePngRgba(const void* data, size_t size, TRgbaImage& image);
