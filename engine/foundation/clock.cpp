/*
 * Tells a time that follows the engine time less the paused spans, or a frozen value while paused.
 */
#include "engine/foundation/clock.h"

#include "engine/foundation/engine_timer.h"

uint32_t TClock::RunningTime() const { return start_value_ + (GetEngineTime() - base_) - total_paused_; }

uint32_t TClock::GetTime() const { return paused_ ? frozen_ : RunningTime(); }

void TClock::SetTime(uint32_t ms) {
  base_ = GetEngineTime();
  start_value_ = ms;
  frozen_ = ms;
  total_paused_ = 0;
}

uint32_t TClock::Start() {
  if (!paused_) return 0;
  paused_ = false;
  if (!started_) {
    started_ = true;
    SetTime(0);
    return 0;
  }
  // Frozen at 500 and started 200 ms later, RunningTime gives 700; adding 200 resumes at 500.
  const uint32_t span = RunningTime() - frozen_;
  total_paused_ += span;
  return span;
}

bool TClock::Pause() {
  if (paused_) return true;
  frozen_ = RunningTime();
  paused_ = true;
  return false;
}

void TClock::Stop() {
  SetTime(0);
  paused_ = true;
}
