/*
 * Reads into a wider type first and narrows afterwards, so "3000000000" becomes INT_MAX instead of
 * wrapping.
 */
#include "engine/online/numeric_text.h"

#include <climits>
#include <cstdlib>

int ClampedDecimal(const TString& text) {
  const long long value = std::strtoll(text.CStr(), nullptr, 10);  // saturates on overflow
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}
