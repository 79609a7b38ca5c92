#pragma once
// Time a portal host has kept the game paused. The portal bridge adds each
// pause when the host lets the game go; the engine time subtracts it, so
// clocks and timed tasks do not jump forward then. 0 outside the portal
// modes.
#include <cstdint>

uint32_t GetHostPausedTime();
void AddHostPausedTime(uint32_t milliseconds);
// Back to 0 (tests).
void ResetHostPausedTime();
