#pragma once
// TColor: a packed 32-bit colour 0xAARRGGBB.
#include <cstdint>

#include "engine/foundation/vector.h"

class TColor {
 public:
  TColor() = default;
  // Each channel taken modulo 256.
  TColor(int red, int green, int blue, int alpha);
  // Each channel times 255, truncated toward zero. Channels outside 0..1
  // are clamped first.
  // Inline: every drawn quad converts its colour.
  explicit TColor(const TVec4& color)
      : value_((ChannelByte(color.w) << 24) | (ChannelByte(color.x) << 16) | (ChannelByte(color.y) << 8) |
               ChannelByte(color.z)) {}

  void Set(uint32_t argb) { value_ = argb; }
  uint32_t Get() const { return value_; }

  int GetAlpha() const { return static_cast<int>((value_ >> 24) & 0xFF); }
  int GetRed() const { return static_cast<int>((value_ >> 16) & 0xFF); }
  int GetGreen() const { return static_cast<int>((value_ >> 8) & 0xFF); }
  int GetBlue() const { return static_cast<int>(value_ & 0xFF); }

  // Each replaces one channel with the low byte of the argument.
  void SetAlpha(int v) { SetChannel(24, v); }
  void SetRed(int v) { SetChannel(16, v); }
  void SetGreen(int v) { SetChannel(8, v); }
  void SetBlue(int v) { SetChannel(0, v); }

  bool operator==(const TColor& o) const { return value_ == o.value_; }
  bool operator!=(const TColor& o) const { return value_ != o.value_; }

 private:
  // Out-of-range floats would make the integer conversion undefined.
  static uint32_t ChannelByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<uint32_t>(v * 255.0f);
  }
  void SetChannel(int shift, int v) {
    value_ = (value_ & ~(0xFFu << shift)) | ((static_cast<uint32_t>(v) & 0xFFu) << shift);
  }

  uint32_t value_ = 0;
};
