/*
 * Runs timed work by comparing a due time in milliseconds with the current time of a clock or the
 * engine. Start sets the due time and Ready tests it. DoTask moves it on by the interval, then
 * calls Animate and passes its answer back.
 */
#include "engine/foundation/anim_task.h"

#include <algorithm>

#include "engine/foundation/clock.h"
#include "engine/foundation/engine_timer.h"

TAnimTask::TAnimTask(TClock* clock) : clock_(clock) { due_ = static_cast<int32_t>(GetTime()); }

uint32_t TAnimTask::GetTime() const { return clock_ ? clock_->GetTime() : GetEngineTime(); }

void TAnimTask::Start(int32_t delay, bool repeat, bool relative, bool catch_up) {
  relative_ = relative;
  catch_up_ = catch_up;
  const uint32_t from = (relative || IsStopped()) ? GetTime() : static_cast<uint32_t>(due_);
  due_ = static_cast<int32_t>(from + static_cast<uint32_t>(delay));
  interval_ = repeat ? delay : 0;
}

void TAnimTask::Stop() {
  due_ = kStopped;
  per_frame_ = false;
}

int32_t TAnimTask::TimeSinceDue() const {
  if (IsStopped()) return -1;
  // The unsigned difference read as signed survives a wrap of the counter: due 0xFFFFFFF0 and now
  // 0x10 give 32.
  return static_cast<int32_t>(GetTime() - static_cast<uint32_t>(due_));
}

void TAnimTask::SetClock(TClock* clock) {
  // Measured on the old clock, before the switch: due 500 at time 300 gives -200, so at 1000 on
  // the new clock the due time becomes 1200.
  const int32_t since = TimeSinceDue();
  clock_ = clock;
  if (IsStopped()) return;
  due_ = static_cast<int32_t>(GetTime() - static_cast<uint32_t>(since));
}

bool TAnimTask::Ready(int pass) {
  if (pass == 1) return per_frame_;
  if (IsStopped()) return false;
  return static_cast<int32_t>(GetTime() - static_cast<uint32_t>(due_)) >= 0;
}

uint32_t TAnimTask::MsUntilReady(uint32_t longest) const {
  if (IsStopped() || (clock_ && clock_->IsPaused())) return longest;
  const auto left = static_cast<int32_t>(static_cast<uint32_t>(due_) - GetTime());
  // A repeating task past its time runs at once; a one-shot that stays due
  // wants every pass.
  if (left <= 0) return interval_ > 0 ? std::min(longest, 1u) : 0;
  return std::min(longest, static_cast<uint32_t>(left));
}

bool TAnimTask::DoTask() {
  const uint32_t now = GetTime();
  if (static_cast<int32_t>(now - static_cast<uint32_t>(due_)) > kMaxLateMs) due_ = static_cast<int32_t>(GetTime());
  bool keep;
  do {
    // Moved before Animate, so a Start or Stop made there stands. With catch-up, interval 100, due
    // 1000 and now 1250, Animate runs at 1100, 1200 and 1300.
    due_ = static_cast<int32_t>((relative_ ? now : static_cast<uint32_t>(due_)) + static_cast<uint32_t>(interval_));
    keep = Animate();
    // A one-shot task stays due; replaying it here would never end.
  } while (keep && catch_up_ && interval_ > 0 && static_cast<uint32_t>(due_) < now);
  return keep;
}
