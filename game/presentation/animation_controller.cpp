/*
 * Turns elapsed time into progress from 0 to 1 and derives position, scale and alpha from it at
 * each update. SetSprite saves the sprite's transform, MoveTo sets the end points and SetDuration
 * divides by their distance, so they run in that order. Update then rebuilds the sprite's matrix
 * from the saved transform instead of changing the last result.
 */
#include "game/presentation/animation_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The rate while easing: 0.1 progress per second at the slow end.
constexpr float kSlowestEasedRate = 0.1f;

TVec2 Translation(const TMat3& m) { return TVec2(m.row[2].x, m.row[2].y); }

// The floor matters at progress 0, where q is 0 while easing in and the movement would otherwise
// never begin.
float EasedRate(float q, float speed) { return q < kSlowestEasedRate ? kSlowestEasedRate : std::min(q, speed); }

// Rises from 0 to 1 until the in-threshold, falls from 1 to 0 from the
// out-threshold on (the later rule wins where both hold); NaN reads as 0.
float Fade(float progress, float in_end, float out_start) {
  // With an in-threshold of 0.25, progress 0.1 gives 0.1 / 0.25 = 0.4.
  float value = 1.0f;
  if (in_end > 0.0f && in_end >= progress) value = progress / in_end;
  // 1 - start is the denominator: an out-threshold of 1 or more is none.
  if (out_start > 0.0f && out_start < 1.0f && out_start <= progress)
    value = 1.0f - (progress - out_start) / (1.0f - out_start);
  return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

}  // namespace

void AnimationController::Reset() {
  progress_ = 0.0f;
  ease_in_end_ = ease_out_start_ = 0.0f;
  alpha_in_end_ = alpha_out_start_ = 0.0f;
  scale_in_end_ = scale_out_start_ = 0.0f;
  arc_ = 0;
  speed_ = 1.0f;
  start_ = end_ = TVec2();
}

void AnimationController::SetSprite(const TSpritePtr& sprite) {
  sprite_ = sprite;
  saved_transform_ = sprite ? sprite->GetDrawParams().matrix : TMat3();
  base_position_ = Translation(saved_transform_);
}

void AnimationController::MoveTo(const TVec2& point) {
  progress_ = 0.0f;
  start_ = sprite_ ? Translation(sprite_->GetDrawParams().matrix) : TVec2();
  end_ = point;
}

// 300 pixels at 150 pixels per second give a speed of 0.5, two seconds without easing.
void AnimationController::SetDuration(float pixels_per_second) {
  speed_ = pixels_per_second / (end_ - start_).Length();
}

// Reset clears the easing, fades and arc, so set those after this call.
void AnimationController::Start(const TSpritePtr& sprite, const TVec2& end, float pixels_per_second) {
  Reset();
  SetSprite(sprite);
  MoveTo(end);
  SetDuration(pixels_per_second);
}

bool AnimationController::Update(int32_t elapsed_ms) {
  // The step that reaches 1 still places the sprite and returns false; the next call returns true.
  if (progress_ >= 1.0f) return true;

  if (speed_ > 0.0f && std::isfinite(speed_)) {
    float rate = speed_;
    if (ease_in_end_ > 0.0f && ease_in_end_ > progress_) rate = EasedRate(progress_ / ease_in_end_, speed_);
    if (ease_out_start_ > 0.0f && ease_out_start_ < 1.0f && ease_out_start_ < progress_)
      rate = EasedRate(1.0f - (progress_ - ease_out_start_) / (1.0f - ease_out_start_), speed_);
    progress_ = std::min(progress_ + static_cast<float>(elapsed_ms) * rate / 1000.0f, 1.0f);
  } else if (elapsed_ms > 0) {
    progress_ = 1.0f;
  }

  const float alpha = Fade(progress_, alpha_in_end_, alpha_out_start_);
  const float scale = Fade(progress_, scale_in_end_, scale_out_start_);
  TVec2 position = base_position_;
  if (start_ != end_) position = start_ + (end_ - start_) * progress_;
  // Half-way the sine is -1, so an arc of 40 takes 40 from y.
  if (arc_ != 0) position.y += std::sin(-progress_ * std::numbers::pi_v<float>) * static_cast<float>(arc_);

  if (sprite_) {
    TDrawParams& params = sprite_->GetDrawParams();
    // Starting from the saved transform keeps the scales of successive steps from multiplying.
    params.matrix = saved_transform_;
    params.matrix.Scale(scale);
    params.matrix.row[2].x = position.x;
    params.matrix.row[2].y = position.y;
    params.alpha = alpha;
  }
  return false;
}
