/*
 * Turns hovers and clock ticks into a tooltip's wait, fade and full display. OnHover starts or
 * restarts the elapsed time, Tick adds to it and lets StepTooltipFade show the target and work out
 * its alpha, and Reset hides the target. Text and position are only stored here, and reach the
 * target when it is shown.
 */
#include "game/base/tooltip_controller.h"

#include "entity/time_context.h"
#include "game/base/interface_sounds.h"
#include "game/base/sound_bank.h"
#include "game/base/tooltip.h"
#include "game/base/tooltip_fade.h"

void TooltipController::SetPosition(int32_t x, int32_t y) {
  if (state_ != kIdle && state_ != kWaiting) return;
  x_ = x;
  y_ = y;
}

void TooltipController::OnHover() {
  if (target_ && !text_.IsEmpty() && state_ == kIdle) {
    state_ = kWaiting;
    PlaySound(kSoundInterfaceOver);
  }
  if (state_ == kWaiting) elapsed_ = 0;
}

void TooltipController::Tick() {
  if (state_ != kWaiting && state_ != kFading) return;
  const int32_t last = KVTimeContext::Instance()->GetLastElapsed();
  // A negative step counts as 0; cast to unsigned as it stands, it would become a huge time and
  // end the wait at once.
  elapsed_ += static_cast<uint32_t>(last > 0 ? last : 0);
  if (!target_) return;
  if (elapsed_ > delay) state_ = kFading;
  target_->alpha = StepTooltipFade(*target_, elapsed_, delay, fade_time, text_, x_, y_);
  // The sum is made in 64 bits so that a large delay plus fade time cannot wrap round to a small
  // limit.
  if (uint64_t{elapsed_} > uint64_t{delay} + fade_time) state_ = kShown;
}

void TooltipController::Reset() {
  elapsed_ = 0;
  if (target_) target_->Hide();
  state_ = kIdle;
}
