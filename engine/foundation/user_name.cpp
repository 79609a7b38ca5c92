/*
 * Tests a name byte by byte; empty text passes.
 */
#include "engine/foundation/user_name.h"

#include <algorithm>

bool IsValidUserName(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    // As signed char, 0xC3 is -61 and would pass.
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0 || byte >= 0xC0;
  });
}
