#pragma once
// The system's monotonic millisecond counter, the base of the engine time.
#include <cstdint>

// Milliseconds of a monotonic clock, wrapping at 2^32 like the engine time.
uint32_t PlatformMilliseconds();

// Suspends the calling thread.
void PlatformSleep(uint32_t milliseconds);
