#pragma once
// Integer rectangles and points in pixels, as windows, the renderer and
// sprites exchange them. A rectangle is left, top, right, bottom with right
// and bottom exclusive; (0, 0, 0, 0) is the empty rectangle.
//
// Coordinates come from scripts and layouts, so the arithmetic on them
// saturates at the ends of the 32-bit range instead of overflowing.
#include <algorithm>
#include <cstdint>
#include <limits>

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const TPoint&) const = default;
};

struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool operator==(const TRect&) const = default;
};

// a + b and a - b, held at the ends of the 32-bit range.
inline int32_t SaturateToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
inline int32_t SaturatingAdd(int32_t a, int32_t b) { return SaturateToInt32(int64_t{a} + b); }
inline int32_t SaturatingSub(int32_t a, int32_t b) { return SaturateToInt32(int64_t{a} - b); }

// A script number as an int: truncated toward zero, held at the ends of the
// 32-bit range, NaN as 0.
inline int32_t ClampToInt32(double value) {
  if (!(value == value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// A script number as a float: NaN as 0, held at the ends of the float
// range (the conversion of a larger double is undefined).
inline float ClampToFloat(double value) {
  if (!(value == value)) return 0.0f;
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kMax, kMax));
}

inline int32_t RectWidth(const TRect& r) { return SaturatingSub(r.right, r.left); }
inline int32_t RectHeight(const TRect& r) { return SaturatingSub(r.bottom, r.top); }

// Nothing inside: left >= right or top >= bottom.
inline bool IsRectEmpty(const TRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Half-open: left <= x < right, top <= y < bottom.
inline bool RectContains(const TRect& r, TPoint p) {
  return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

// The greatest left and top, the least right and bottom.
inline TRect IntersectRects(const TRect& a, const TRect& b) {
  return TRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

// The rectangle moved by (dx, dy).
inline TRect OffsetRect(const TRect& r, int32_t dx, int32_t dy) {
  return TRect{SaturatingAdd(r.left, dx), SaturatingAdd(r.top, dy), SaturatingAdd(r.right, dx),
               SaturatingAdd(r.bottom, dy)};
}
