#pragma once
// Time a portal host has kept the game paused. The portal bridge adds to it
// while its host holds the game; the engine time subtracts it, so clocks and
// timed tasks do not jump forward when the host lets go. 0 outside the
// portal modes.
#include <cstdint>

uint32_t GetHostPausedTime();
void AddHostPausedTime(uint32_t milliseconds);
// Back to 0 (tests).
void ResetHostPausedTime();
