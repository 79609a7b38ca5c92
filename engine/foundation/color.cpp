/*
 * Packs integer channels into one word; masking turns 256 into 0 and -1 into 255.
 */
#include "engine/foundation/color.h"

TColor::TColor(int red, int green, int blue, int alpha)
    : value_(((static_cast<uint32_t>(alpha) & 0xFFu) << 24) | ((static_cast<uint32_t>(red) & 0xFFu) << 16) |
             ((static_cast<uint32_t>(green) & 0xFFu) << 8) | (static_cast<uint32_t>(blue) & 0xFFu)) {}

