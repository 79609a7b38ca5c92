/*
 * Turns a held mouse button into repeated presses, checked on a 16 ms animation tick. Pressing
 * sets a slow and a fast deadline on the game clock, and Update presses again when one has passed.
 * Release, leaving or no longer being shown zeroes both, which Update takes as not held.
 */
#include "game/base/auto_repeat_button.h"

#include "engine/windows/window_style.h"
#include "entity/time_context.h"

namespace {

constexpr int32_t kRepeatTickMs = 16;

int32_t GameClockNow() { return KVTimeContext::Instance()->GetTotal(); }

// Sums on the wrapping game clock.
int32_t ClockPlus(int32_t time, int32_t ms) {
  // Unsigned addition wraps, where signed overflow would be undefined.
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(ms));
}

}  // namespace

TWindow* AutoRepeatButton::Create() { return new AutoRepeatButton(); }

void AutoRepeatButton::Init(TWindowStyle* style) {
  TButton::Init(style);
  StartAnimation(kRepeatTickMs, true, true, false);
  repeat_delay_ = style->GetInt("autoRepeatDelay", 500);
  repeat_interval_ = style->GetInt("autoRepeatInterval", 150);
  fast_delay_ = style->GetInt("autoRepeatFastDelay", 2000);
  fast_interval_ = style->GetInt("autoRepeatFastInterval", 30);
}

bool AutoRepeatButton::OnMouseDown(TPoint) {
  Press();
  const int32_t now = GameClockNow();
  next_repeat_ = ClockPlus(now, repeat_delay_);
  fast_start_ = ClockPlus(now, fast_delay_);
  return true;
}

bool AutoRepeatButton::Update() {
  if (next_repeat_ == 0) return true;
  if (!IsShownUpToModal()) {
    StopRepeating();
    return true;
  }
  const int32_t now = GameClockNow();
  // The fast deadline is tested first and carries next_repeat_ with it, so the slow branch stays
  // out once the fast rhythm starts. Deadlines advance from the previous deadline, not from now: a
  // press at 10000 with the defaults is due at 10500, 10650 and so on, then from 12000 every 30
  // ms.
  if (fast_start_ < now) {
    fast_start_ = ClockPlus(fast_start_, fast_interval_);
    next_repeat_ = fast_start_;
    Press();
  } else if (next_repeat_ < now) {
    next_repeat_ = ClockPlus(next_repeat_, repeat_interval_);
    Press();
  }
  return true;
}

bool AutoRepeatButton::OnMouseUp(TPoint) {
  StopRepeating();
  return true;
}

bool AutoRepeatButton::OnMouseLeave() {
  const bool handled = TButton::OnMouseLeave();
  StopRepeating();
  return handled;
}
