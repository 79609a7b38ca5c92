/*
 * Works out the power-of-two square that holds an image and allocates it, setting the sizes only
 * once the memory is there.
 */
#include "engine/render/decoded_image.h"

#include <new>

uint32_t SquareSide(uint32_t width, uint32_t height, uint32_t max_side) {
  const uint32_t larger = width > height ? width : height;
  if (width == 0 || height == 0 || larger > max_side) return 0;
  uint32_t side = 1;
  while (side < larger) side <<= 1;
  // Rounding up can pass a limit that is no power of two: 600 under 1000 gives 1024, refused.
  return side <= max_side ? side : 0;
}

bool AllocateSquare(uint32_t width, uint32_t height, uint32_t max_side, TDecodedImage* image) {
  const uint32_t side = SquareSide(width, height, max_side);
  if (side == 0) return false;
  // In size_t: a 65536-pixel square overflows 32 bits.
  const size_t bytes = static_cast<size_t>(side) * side * 4;
  image->pixels.reset(new (std::nothrow) uint8_t[bytes]());
  if (!image->pixels) return false;
  image->width = width;
  image->height = height;
  image->side = side;
  return true;
}
