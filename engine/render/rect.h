#pragma once
// TRect: a rectangle of pixels, right and bottom exclusive; (0, 0, 0, 0) is
// the empty rectangle. The display back end's rectangle; the window system
// keeps its own of the same shape (the two meet when the renderer is wired
// to the window manager).
#include <algorithm>
#include <cstdint>

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TPoint& o) const = default;
};

struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  // Nothing inside: right <= left or bottom <= top.
  bool IsEmpty() const { return right <= left || bottom <= top; }
  TRect Offset(int32_t dx, int32_t dy) const { return TRect{left + dx, top + dy, right + dx, bottom + dy}; }
  bool operator==(const TRect& o) const = default;

  // The greatest left and top, the least right and bottom (may come out
  // inverted when the two do not meet).
  static TRect Intersect(const TRect& a, const TRect& b) {
    return TRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
  }
};
