#include "game/base/game_timer.h"

#include "entity/time_context.h"
#include "game/base/tick_controller.h"

Timer::~Timer() { Stop(); }

void Timer::Start(bool count_down) {
  // Started again while running, it still ticks once per frame.
  if (TickController* ticks = TickController::Current()) {
    ticks->RemoveListener(this);
    ticks->AddListener(this);
  }
  mode = count_down ? kCountingDown : kCountingUp;
}

void Timer::Stop() {
  if (TickController* ticks = TickController::Current()) ticks->RemoveListener(this);
  mode = kStopped;
}

void Timer::Tick() {
  // Wrapping sums: a timer left counting down for weeks stays defined.
  const uint32_t elapsed = static_cast<uint32_t>(KVTimeContext::Instance()->GetLastElapsed());
  if (mode == kCountingUp) value = static_cast<int32_t>(static_cast<uint32_t>(value) + elapsed);
  if (mode == kCountingDown) value = static_cast<int32_t>(static_cast<uint32_t>(value) - elapsed);
}
