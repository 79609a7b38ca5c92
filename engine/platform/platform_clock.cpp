/*
 * Millisecond time and sleep over the POSIX clock calls.
 */
#include "engine/platform/platform_clock.h"

#include <time.h>

uint32_t PlatformMilliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

void PlatformSleep(uint32_t milliseconds) {
  timespec ts{};
  ts.tv_sec = milliseconds / 1000;
  ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  // A signal cuts nanosleep short and leaves the rest in ts, so the next round sleeps only what
  // remains.
  while (nanosleep(&ts, &ts) != 0) {
  }
}
