#pragma once
// The engine time: unsigned 32-bit milliseconds, wrapping, that every clock
// and timed task without a clock of its own runs on. By default it counts from
// the first reading, less the time a portal host kept the game paused. The
// platform object installs its own timer when it is constructed; tests
// install a fake one to step time by hand.
#include <cstdint>

using TEngineTimerFunction = uint32_t (*)();

uint32_t GetEngineTime();

// Replaces the timer; null restores the default.
void SetEngineTimer(TEngineTimerFunction timer);

// The default timer itself.
uint32_t DefaultEngineTime();
