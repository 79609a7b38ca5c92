#pragma once
// Float-to-int conversion for the trees' money amounts.
//
// The trees compute in 32-bit floats and truncate toward zero. A parameter
// left at the reader's default (123456792.0) or a large product can leave
// the int range, where a plain cast is undefined; the result is held to a
// range that every later "round to a multiple of 10" step can still add to.
#include <cmath>
#include <cstdint>

inline constexpr int32_t kMaxTreeAmount = 2000000000;

inline int32_t TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<float>(kMaxTreeAmount)) return kMaxTreeAmount;
  if (value <= -static_cast<float>(kMaxTreeAmount)) return -kMaxTreeAmount;
  return static_cast<int32_t>(value);  // truncates toward zero
}
