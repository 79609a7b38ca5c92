// TWindow: placement in the parent from a layout's "x", "y", "w", "h" and
// "align".
//
// Layouts give positions and sizes in pixels or relative to the parent,
// encoded with kCenter (80000) and kMax (160000): a position above 106666
// counts from the parent's far edge, one from 40001 to 106666 is centred, a
// negative one counts back from the far edge unless an alignment is given;
// a size above 80000 stretches to the parent's far edge, a negative size
// extends the window back from its position. Divisions by 2 truncate toward
// zero. The arithmetic runs in 64 bits and saturates when stored, so no
// layout number can overflow it.
#include "engine/windows/window.h"

#include "engine/windows/window_style.h"

namespace {

constexpr int64_t kCentredLow = 40000;    // a position above it may be centred
constexpr int64_t kCentredHigh = 106666;  // a position above it counts from the far edge

}  // namespace

void TWindow::ApplyPlacement(TWindowStyle* style) {
  int32_t x = style->GetInt("x", 0);
  int32_t y = style->GetInt("y", 0);
  int32_t w = style->GetInt("w", GetWidth());
  int32_t h = style->GetInt("h", GetHeight());
  // Positions and sizes relative to a parent that has no size yet are left
  // for a later placement (PostInit, once the parent was fitted).
  if (parent_) {
    if ((w < 0 || x < 0 || w > kPlaceCenter || x > kCentredLow) && parent_->GetWidth() == 0) return;
    if ((h < 0 || y < 0 || h > kPlaceCenter || y > kCentredLow) && parent_->GetHeight() == 0) return;
  }
  if ((x > kCentredLow || x < 0) && w == 0) return;
  if ((y > kCentredLow || y < 0) && h == 0) return;

  const int32_t align = style->GetInt("align", -1);
  const bool keep_negative = align != -1;
  const int32_t bits = keep_negative ? align : 0;
  AlignCoordinate(x, w, TAxis::kHorizontal, bits & kHAlignCenter, bits & kHAlignRight, keep_negative);
  AlignCoordinate(y, h, TAxis::kVertical, bits & kVAlignCenter, bits & kVAlignBottom, keep_negative);

  // A window that already has a position or a size along an axis keeps it:
  // an image window sized from its picture ignores "w" and "h".
  SetPosition(rect_.left != 0 ? rect_.left : x, rect_.top != 0 ? rect_.top : y);
  SetSize(GetWidth() != 0 ? GetWidth() : w, GetHeight() != 0 ? GetHeight() : h);
}

void TWindow::AlignCoordinate(int32_t& position, int32_t& size, TAxis axis, bool centre, bool far,
                              bool keep_negative) const {
  int64_t p = position;
  int64_t s = size;
  auto store = [&] {
    position = SaturateToInt32(p);
    size = SaturateToInt32(s);
  };
  // Plain and far-edge positions move by the alignment; centred ones (and
  // exactly kCentredLow) do not.
  if (p < kCentredLow || p > kCentredHigh) {
    if (centre) {
      if (s == 0) return;
      p -= s / 2;
    } else if (far) {
      if (s == 0) return;
      p -= s;
    }
  }
  if (!parent_) {
    store();
    return;
  }
  const int64_t extent = axis == TAxis::kHorizontal ? parent_->GetWidth() : parent_->GetHeight();
  if (s > kPlaceCenter) {
    if (p > kCentredLow) {
      ResolveExtent(p, extent, s);
    } else {
      p = ResolveCoordinate(p, extent, s, keep_negative);
      s = s + extent - p - kPlaceMax;
    }
  } else if (s >= 0) {
    p = ResolveCoordinate(p, extent, s, keep_negative);
  } else {
    s = -s;
    if (s <= kPlaceCenter) {
      p = ResolveCoordinate(p, extent, s, keep_negative);
      p -= s;
    } else if (p > kCentredLow) {
      ResolveExtent(p, extent, s);
    } else {
      // No layout uses a far-edge size extending back from a plain
      // position; it still gets a defined placement: the size becomes the
      // resolved position and the position its distance from kMax.
      p = ResolveCoordinate(p, extent, s, keep_negative);
      s = p;
      p = kPlaceMax - s;
    }
  }
  store();
}

int64_t TWindow::ResolveCoordinate(int64_t position, int64_t extent, int64_t size, bool keep_negative) {
  if (position > kCentredHigh) return position + extent - kPlaceMax;
  if (position > kCentredLow) return extent / 2 - size / 2 + (position - kPlaceCenter);
  if (position < 0 && !keep_negative) return extent + position;
  return position;
}

void TWindow::ResolveExtent(int64_t& position, int64_t extent, int64_t& size) {
  const int64_t d = position > kCentredHigh ? position + extent - kPlaceMax : position - kPlaceCenter;
  if (d >= 0) {
    size = size + extent - 2 * d - kPlaceMax;
    position = 2 * d;
  } else {
    size = size + extent + 2 * d - kPlaceMax;
    position = 0;
  }
}
