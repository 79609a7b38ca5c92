#pragma once
// The breathing brightness that district and space views share: each frame
// the shown alpha moves toward the target plus a sine pulse, by at most 0.1.
#include <cstdint>

class HighlightPulse {
 public:
  static constexpr float kMaximumStep = 0.1f;

  explicit HighlightPulse(float alpha) : target_(alpha), current_(alpha) {}

  void SetTarget(float target, float pulse) {
    target_ = target;
    pulse_ = pulse;
  }
  void Jump(float alpha) { current_ = alpha; }
  // Advances one frame; the shown alpha as a byte.
  uint8_t Step();

  float GetTarget() const { return target_; }
  float GetCurrent() const { return current_; }
  float GetPulse() const { return pulse_; }
  unsigned GetTickCount() const { return ticks_; }

  // Opaque white or a colour, with the byte as its alpha.
  static uint32_t WithAlpha(uint32_t argb, uint8_t alpha) { return (argb & 0x00FFFFFFu) | (uint32_t{alpha} << 24); }

 private:
  float target_;
  float current_;
  float pulse_ = 0;
  unsigned ticks_ = 0;
};
