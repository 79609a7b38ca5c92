#include "game/board/highlight_pulse.h"

#include <algorithm>
#include <cmath>

uint8_t HighlightPulse::Step() {
  ++ticks_;
  float alpha = target_;
  // A target of 0 fades out steadily, with no pulse.
  if (target_ != 0) alpha += pulse_ * std::sin(0.1f * static_cast<float>(ticks_));
  alpha = std::clamp(alpha, current_ - kMaximumStep, current_ + kMaximumStep);
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  current_ = alpha;
  return static_cast<uint8_t>(alpha * 255.0f + 0.5f);
}
