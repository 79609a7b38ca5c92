#pragma once
// Pixel formats of display surfaces: the standard formats, and conversion
// between a surface's packed pixels and 32-bit 0xAARRGGBB values.
#include <cstdint>

#include "engine/platform/dx_types.h"

// The description of a standard format; an empty one for kUnknown.
DxPixelFormat DxFormatFor(DxTextureFormat format);
// The standard format with these masks and bit count, or kUnknown.
DxTextureFormat DxTextureFormatOf(const DxPixelFormat& format);

// The number of bits set in a channel mask, and the position of its lowest.
int DxMaskBits(uint32_t mask);
int DxMaskShift(uint32_t mask);

// Bytes per pixel of a format (its bit count rounded up to whole bytes).
int DxBytesPerPixel(const DxPixelFormat& format);

// 0xAARRGGBB to the format: each 8-bit channel keeps its top n bits, where n
// is the number of bits in the format's mask, placed at the mask's position.
// A format without an alpha mask drops the alpha.
uint32_t DxPackPixel(const DxPixelFormat& format, uint32_t argb);
// The reverse: each channel is shifted so that its top bit lands on bit 7 of
// its byte, the lower bits 0; alpha is 255 when the format has no alpha mask.
uint32_t DxUnpackPixel(const DxPixelFormat& format, uint32_t value);

// A pixel of 1 to 4 bytes, little-endian.
uint32_t DxReadPixel(const uint8_t* p, int bytes);
void DxWritePixel(uint8_t* p, int bytes, uint32_t value);
