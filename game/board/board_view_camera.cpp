// The board's camera: zoom, pan and the world rectangle it keeps covered.
#include <cmath>

#include "game/base/sound_bank.h"
#include "game/board/board_view.h"

namespace {

// One player shared by all boards. It is never null, because SetSoundPlayer turns null into
// PlaySound, so the callers invoke it without a test.
BoardView::SoundPlayer g_sound_player = &PlaySound;

bool IsFinite(const TVec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void BoardView::SetSoundPlayer(SoundPlayer player) { g_sound_player = player ? player : &PlaySound; }

void BoardView::PlayBoardSound(int index) { g_sound_player(index); }

// Only stores the edges. The pan keeps its value until the next ClampPan or CenterCamera.
void BoardView::SetWorldRect(float left, float top, float right, float bottom) {
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) return;
  world_left_ = left;
  world_top_ = top;
  world_right_ = right;
  world_bottom_ = bottom;
}

void BoardView::SetZoomRange(float minimum, float maximum, int levels) {
  // Fewer than two levels would divide by zero; the range must be a range.
  if (levels < 2 || !(minimum > 0) || !(maximum >= minimum) || !std::isfinite(maximum)) return;
  // Levels are spaced by a constant ratio, with one step fewer than levels. From 1 to 3.0517578125
  // in 6 levels the step is the fifth root, 1.25, and its inverse 0.8.
  const float step = std::pow(maximum / minimum, 1.0f / static_cast<float>(levels - 1));
  // The division can overflow for a tiny minimum. All fields are written after this test, so a
  // refused call leaves the old range whole.
  if (!std::isfinite(step) || !(step >= 1)) return;
  zoom_minimum_ = minimum;
  zoom_maximum_ = maximum;
  zoom_step_ = step;
  inverse_step_ = 1.0f / step;
}

// Sets the zoom alone: it is neither held to the zoom range nor followed by a pan change.
void BoardView::SetZoom(float zoom) {
  if (!std::isfinite(zoom) || !(zoom > 0)) return;
  zoom_ = zoom;
}

// Scales the picture about the screen origin: a point drawn at s moves to s * factor. Callers add
// (1 - factor) * point to hold another point still.
void BoardView::ApplyZoomScale(float factor) {
  zoom_ *= factor;
  pan_ = TVec2(pan_.x * factor, pan_.y * factor);
}

// Keeps the world's edges at or outside the view's. With the default rectangle at zoom 2, pan x
// may run from -800 to 0. If the world is smaller than the view both limits cannot hold, and the
// right and bottom ones win by coming last.
void BoardView::ClampPan() {
  if (pan_.x > -world_left_ * zoom_) pan_.x = -world_left_ * zoom_;
  if (pan_.x < kViewWidth - world_right_ * zoom_) pan_.x = kViewWidth - world_right_ * zoom_;
  if (pan_.y > -world_top_ * zoom_) pan_.y = -world_top_ * zoom_;
  if (pan_.y < kViewHeight - world_bottom_ * zoom_) pan_.y = kViewHeight - world_bottom_ * zoom_;
}

void BoardView::CenterCamera() {
  pan_ = TVec2(kViewCentre.x - (world_left_ + world_right_) / 2 * zoom_,
               kViewCentre.y - (world_top_ + world_bottom_) / 2 * zoom_);
}

void BoardView::ResetPan() { pan_ = TVec2(0, -40); }

void BoardView::Pan(const TVec2& delta) {
  if (!IsFinite(delta)) return;
  // The delta is in screen units and is subtracted: a positive x shows more of the world's right
  // side.
  pan_ = TVec2(pan_.x - delta.x, pan_.y - delta.y);
  ClampPan();
}

bool BoardView::ZoomIn(const TVec2& point, float factor) {
  if (!IsFinite(point) || std::isnan(factor)) return false;
  if (!zoom_in_sound_played_) {
    g_sound_player(kZoomInSound);
    zoom_in_sound_played_ = true;
  }
  // A factor below 1, such as 0, asks for the step set by SetZoomRange.
  if (factor < 1) factor = zoom_step_;
  bool zoomed = true;
  if (zoom_ * factor <= zoom_maximum_) {
    ApplyZoomScale(factor);
    // Holds the given point still: at factor 1.25 a point at x 400 scales to 500, and -0.25 * 400
    // brings it back.
    pan_ = TVec2(pan_.x + (1 - factor) * point.x, pan_.y + (1 - factor) * point.y);
  } else if (zoom_ < zoom_maximum_) {
    const float q = zoom_maximum_ / zoom_;
    // The last, shorter step assigns the maximum instead of multiplying, so rounding cannot leave
    // the zoom just short of it.
    zoom_ = zoom_maximum_;
    pan_ = TVec2(pan_.x * q + (1 - q) * point.x, pan_.y * q + (1 - q) * point.y);
  } else {
    zoom_in_sound_played_ = false;
    zoomed = false;
  }
  if (factor > (zoom_minimum_ + zoom_maximum_) / 2) SetMoversLarge(true);
  return zoomed;
}

// Shrinks about the view's centre, whatever point is passed. The first accepted call on a new
// board is silent, as the suppression starts set and is lifted at the end.
bool BoardView::ZoomOut(const TVec2& /*point*/, float factor) {
  if (std::isnan(factor)) return false;
  if (!zoom_out_sound_played_ && !zoom_out_sound_suppressed_) {
    g_sound_player(kZoomOutSound);
    zoom_out_sound_played_ = true;
  }
  if (factor < 0 || factor > 1) factor = inverse_step_;
  bool zoomed = true;
  if (zoom_ * factor >= zoom_minimum_) {
    ApplyZoomScale(factor);
    pan_ = TVec2(pan_.x + (1 - factor) * kViewCentre.x, pan_.y + (1 - factor) * kViewCentre.y);
  } else if (zoom_ > zoom_minimum_) {
    zoom_ = zoom_minimum_;
  } else {
    zoom_out_sound_played_ = false;
    zoomed = false;
  }
  // Shrinking can pull a world edge into the view, so the pan is clamped on every path.
  ClampPan();
  zoom_out_sound_suppressed_ = false;
  if (factor > (zoom_minimum_ + zoom_maximum_) / 2) SetMoversLarge(false);
  return zoomed;
}

TVec2 BoardView::ScreenToWorld(const TVec2& screen) const {
  // The inverse of WorldToScreen. At zoom 2 and pan (0, -40), screen (400, 300) is world (200,
  // 170). It relies on the zoom staying above zero.
  return TVec2((screen.x - pan_.x) / zoom_, (screen.y - pan_.y) / zoom_);
}

TVec2 BoardView::WorldToScreen(const TVec2& world) const {
  return TVec2(world.x * zoom_ + pan_.x, world.y * zoom_ + pan_.y);
}
