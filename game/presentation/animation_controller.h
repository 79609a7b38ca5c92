#pragma once
// AnimationController: moves one sprite from a start point to an end point
// with an eased speed, optional fades, scaling and a vertical arc (tokens
// jumping on the board, flying bank notes). Progress runs from 0 to 1 at
// the speed in progress per second; each threshold is a fraction of the
// progress, 0 for none.
//
// A plain value: users keep it as a member or in a list and copy it freely;
// a copy shares the sprite.
//
// A speed that is not a positive finite number (SetDuration over no
// distance gives infinity, or 0 / 0) would never finish, or poison the
// progress: such a movement ends at the next update that has elapsed time.
#include <cstdint>

#include "engine/foundation/matrix.h"
#include "engine/foundation/vector.h"
#include "engine/render/sprite.h"

class AnimationController {
 public:
  AnimationController() { Reset(); }
  AnimationController(const AnimationController&) = default;
  AnimationController& operator=(const AnimationController&) = default;
  virtual ~AnimationController() = default;

  // Progress 0, every threshold 0, no arc, speed 1, start and end (0, 0).
  void Reset();
  // Progress back to 0.
  void Restart() { progress_ = 0.0f; }
  // Takes the sprite and its transform as it is now; the base position is
  // that transform's translation.
  void SetSprite(const TSpritePtr& sprite);
  // Progress 0, from the sprite's current position to the point.
  void MoveTo(const TVec2& point);
  // Speed from pixels per second over the distance from start to end.
  void SetDuration(float pixels_per_second);
  // Reset, SetSprite, then from the sprite's position to the end point at
  // that many pixels per second.
  void Start(const TSpritePtr& sprite, const TVec2& end, float pixels_per_second);
  // One step of elapsed milliseconds: moves, fades and scales the sprite.
  // True (and nothing changes) when the movement had already finished.
  bool Update(int32_t elapsed_ms);

  const TSpritePtr& GetSprite() const { return sprite_; }

  // The rate starts low until this fraction (0.1 progress per second at
  // first) and falls again from ease-out start on.
  void SetEaseIn(float end) { ease_in_end_ = end; }
  void SetEaseOut(float start) { ease_out_start_ = start; }
  // The alpha rises from 0 until the end and falls to 0 from the start on;
  // the scale likewise. Out-thresholds of 1 or more are ignored.
  void SetAlphaIn(float end) { alpha_in_end_ = end; }
  void SetAlphaOut(float start) { alpha_out_start_ = start; }
  void SetScaleIn(float end) { scale_in_end_ = end; }
  void SetScaleOut(float start) { scale_out_start_ = start; }
  // Pixels: a positive arc lifts the sprite by up to that much half-way.
  void SetArc(int32_t pixels) { arc_ = pixels; }
  void SetSpeed(float progress_per_second) { speed_ = progress_per_second; }

  float GetProgress() const { return progress_; }
  float GetSpeed() const { return speed_; }
  int32_t GetArc() const { return arc_; }
  const TVec2& GetStart() const { return start_; }
  const TVec2& GetEnd() const { return end_; }
  const TVec2& GetBasePosition() const { return base_position_; }

 private:
  TSpritePtr sprite_;
  float progress_ = 0.0f;
  TVec2 start_;
  TVec2 end_;
  float speed_ = 1.0f;
  float ease_in_end_ = 0.0f;
  float ease_out_start_ = 0.0f;
  float alpha_in_end_ = 0.0f;
  float alpha_out_start_ = 0.0f;
  float scale_in_end_ = 0.0f;
  float scale_out_start_ = 0.0f;
  TVec2 base_position_;
  int32_t arc_ = 0;
  TMat3 saved_transform_;
};
