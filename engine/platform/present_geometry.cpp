/*
 * Fits the back buffer into a drawing area and maps pointer positions back through the resulting
 * rectangle.
 */
#include "engine/platform/present_geometry.h"

#include <algorithm>
#include <cmath>

DxRect LetterboxRect(int32_t area_width, int32_t area_height, int32_t width, int32_t height) {
  if (area_width <= 0 || area_height <= 0 || width <= 0 || height <= 0) return DxRect{};
  // The smaller ratio fits both sides: 640x480 in 1920x1080 gives min(3, 2.25) = 2.25, hence
  // 1440x1080 with left at 240.
  const double scale = std::min(static_cast<double>(area_width) / width, static_cast<double>(area_height) / height);
  const int32_t w = std::max(1, static_cast<int32_t>(std::lround(width * scale)));
  const int32_t h = std::max(1, static_cast<int32_t>(std::lround(height * scale)));
  const int32_t left = (area_width - w) / 2;
  const int32_t top = (area_height - h) / 2;
  return DxRect{left, top, left + w, top + h};
}

DxPointF DesktopPointToBackBuffer(int32_t x, int32_t y, int32_t client_left, int32_t client_top, const DxRect& present,
                                  int32_t width, int32_t height) {
  DxPointF at{static_cast<double>(x - client_left), static_cast<double>(y - client_top)};
  if (present.Width() > 0 && present.Height() > 0 && width > 0 && height > 0) {
    // Undoes the letterbox: with present from 240 to 1680 and width 640, x = 960 becomes 720 * 640
    // / 1440 = 320.
    at.x = (at.x - present.left) * width / present.Width();
    at.y = (at.y - present.top) * height / present.Height();
  }
  return at;
}
