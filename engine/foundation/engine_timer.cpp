/*
 * Reads the time from a function that can be swapped atomically.
 */
#include "engine/foundation/engine_timer.h"

#include <atomic>

#include "engine/foundation/host_paused_time.h"
#include "engine/platform/platform_clock.h"

namespace {

std::atomic<TEngineTimerFunction> g_timer{nullptr};

}  // namespace

uint32_t DefaultEngineTime() {
  // The first call fixes the origin; unsigned subtraction survives a wrap, as 0x10 - 0xFFFFFFF0 is
  // 32.
  static const uint32_t origin = PlatformMilliseconds();
  return PlatformMilliseconds() - origin - GetHostPausedTime();
}

uint32_t GetEngineTime() {
  TEngineTimerFunction timer = g_timer.load(std::memory_order_acquire);
  return timer ? timer() : DefaultEngineTime();
}

void SetEngineTimer(TEngineTimerFunction timer) { g_timer.store(timer, std::memory_order_release); }
