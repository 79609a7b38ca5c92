#pragma once
// TDecodedImage: a picture as the image decoders hand it to texture surfaces.
//
// The pixels fill a square of side S, the smallest power of two not below
// the larger of width and height (1 for a 1 x 1 image), 4 bytes per pixel in
// the order blue, green, red, alpha (0xAARRGGBB read little-endian), rows top
// to bottom at a stride of S * 4 bytes, the image in the top-left corner.
#include <cstddef>
#include <cstdint>
#include <memory>

// The largest square side a texture may have, and the largest one a "slow"
// texture may have. Decoders are given the limit and refuse a larger image
// from its header, before any pixel buffer exists.
inline constexpr uint32_t kMaxTextureSide = 1024;
inline constexpr uint32_t kMaxSlowTextureSide = 4096;

struct TDecodedImage {
  std::unique_ptr<uint8_t[]> pixels;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t side = 0;
  bool has_alpha = false;

  size_t Stride() const { return static_cast<size_t>(side) * 4; }
  uint8_t* Row(uint32_t y) const { return pixels.get() + y * Stride(); }
};

// The square side for an image; 0 when it exceeds max_side or a dimension
// is 0.
uint32_t SquareSide(uint32_t width, uint32_t height, uint32_t max_side);

// Sets the sizes and allocates the zero-filled square; false (nothing
// allocated) when SquareSide refuses the size or memory runs out.
bool AllocateSquare(uint32_t width, uint32_t height, uint32_t max_side, TDecodedImage* image);
