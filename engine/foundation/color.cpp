#include "engine/foundation/color.h"

namespace {

// Out-of-range floats would make the integer conversion undefined.
uint32_t ChannelByte(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 1.0f) return 255;
  return static_cast<uint32_t>(v * 255.0f);
}

}  // namespace

TColor::TColor(int red, int green, int blue, int alpha)
    : value_(((static_cast<uint32_t>(alpha) & 0xFFu) << 24) | ((static_cast<uint32_t>(red) & 0xFFu) << 16) |
             ((static_cast<uint32_t>(green) & 0xFFu) << 8) | (static_cast<uint32_t>(blue) & 0xFFu)) {}

TColor::TColor(const TVec4& c)
    : value_((ChannelByte(c.w) << 24) | (ChannelByte(c.x) << 16) | (ChannelByte(c.y) << 8) | ChannelByte(c.z)) {}
