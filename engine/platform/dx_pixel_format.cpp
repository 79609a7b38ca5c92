/*
 * Translates between format names, channel masks and pixel values. DxFormatFor and
 * DxTextureFormatOf map names to masks and back, and the pack and unpack functions move each
 * channel by the bit count and position of its mask. DxReadPixel and DxWritePixel handle the
 * bytes, so a conversion reads, unpacks, packs and writes.
 */
#include "engine/platform/dx_pixel_format.h"

#include <bit>

DxPixelFormat DxFormatFor(DxTextureFormat format) {
  auto rgb = [](uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return DxPixelFormat{DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0u), bits, r, g, b, a};
  };
  switch (format) {
    case DxTextureFormat::kR8G8B8: return rgb(24, 0xFF0000, 0xFF00, 0xFF, 0);
    case DxTextureFormat::kA8R8G8B8: return rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
    case DxTextureFormat::kX8R8G8B8: return rgb(32, 0xFF0000, 0xFF00, 0xFF, 0);
    case DxTextureFormat::kR5G6B5: return rgb(16, 0xF800, 0x07E0, 0x001F, 0);
    case DxTextureFormat::kX1R5G5B5: return rgb(16, 0x7C00, 0x03E0, 0x001F, 0);
    case DxTextureFormat::kA1R5G5B5: return rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
    case DxTextureFormat::kA4R4G4B4: return rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    case DxTextureFormat::kUnknown: break;
  }
  return DxPixelFormat{};
}

DxTextureFormat DxTextureFormatOf(const DxPixelFormat& format) {
  for (DxTextureFormat f : {DxTextureFormat::kR8G8B8, DxTextureFormat::kA8R8G8B8, DxTextureFormat::kX8R8G8B8,
                            DxTextureFormat::kR5G6B5, DxTextureFormat::kX1R5G5B5, DxTextureFormat::kA1R5G5B5,
                            DxTextureFormat::kA4R4G4B4}) {
    DxPixelFormat d = DxFormatFor(f);
    // The flags are not compared, so a format whose masks and bit count match is recognised
    // whatever its flags say.
    if (d.rgb_bit_count == format.rgb_bit_count && d.r_mask == format.r_mask && d.g_mask == format.g_mask &&
        d.b_mask == format.b_mask && d.a_mask == format.a_mask)
      return f;
  }
  return DxTextureFormat::kUnknown;
}

int DxMaskBits(uint32_t mask) { return std::popcount(mask); }

// countr_zero of 0 is 32, and shifting a 32-bit value by that is undefined, hence the separate
// case.
int DxMaskShift(uint32_t mask) { return mask ? std::countr_zero(mask) : 0; }

int DxBytesPerPixel(const DxPixelFormat& format) { return static_cast<int>((format.rgb_bit_count + 7) / 8); }

namespace {

// The mask must be one unbroken run of bits. For 0xF800, byte 0xFF becomes 0xFF >> 3 = 31, then 31
// << 11 = 0xF800.
uint32_t PackChannel(uint32_t byte, uint32_t mask) {
  int bits = DxMaskBits(mask);
  if (bits == 0) return 0;
  uint32_t top = bits >= 8 ? byte : byte >> (8 - bits);
  return (top << DxMaskShift(mask)) & mask;
}

uint32_t UnpackChannel(uint32_t value, uint32_t mask) {
  int bits = DxMaskBits(mask);
  if (bits == 0) return 0;
  uint32_t v = (value & mask) >> DxMaskShift(mask);
  // The low bits are not filled in, so 5-bit 31 becomes 0xF8, and white in R5G6B5 unpacks to
  // 0xFFF8FCF8.
  return bits >= 8 ? (v >> (bits - 8)) & 0xFF : (v << (8 - bits)) & 0xFF;
}

}  // namespace

uint32_t DxPackPixel(const DxPixelFormat& format, uint32_t argb) {
  return PackChannel((argb >> 16) & 0xFF, format.r_mask) | PackChannel((argb >> 8) & 0xFF, format.g_mask) |
         PackChannel(argb & 0xFF, format.b_mask) | PackChannel(argb >> 24, format.a_mask);
}

uint32_t DxUnpackPixel(const DxPixelFormat& format, uint32_t value) {
  uint32_t alpha = format.a_mask ? UnpackChannel(value, format.a_mask) : 0xFF;
  return (alpha << 24) | (UnpackChannel(value, format.r_mask) << 16) | (UnpackChannel(value, format.g_mask) << 8) |
         UnpackChannel(value, format.b_mask);
}

uint32_t DxReadPixel(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  // Assembling byte by byte gives the same value on any host and needs no alignment: 0x34, 0x12
  // reads as 0x1234.
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

void DxWritePixel(uint8_t* p, int bytes, uint32_t value) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}
