#pragma once
// The fade-in of the tooltips: 0 until the wait is over, then rising to 1
// over the fade time (1 at once for a fade time of 0), never outside 0..1.
#include <cstdint>

inline float TooltipFadeAlpha(int64_t elapsed, int64_t delay, int64_t fade_time) {
  if (elapsed <= delay) return 0.0f;
  if (fade_time <= 0 || elapsed - delay >= fade_time) return 1.0f;
  return static_cast<float>(elapsed - delay) / static_cast<float>(fade_time);
}
