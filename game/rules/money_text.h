#pragma once
// Money and play-time texts shared by every screen.
#include <cstdint>
#include <string>

// Thousands to the game's money text: "$37.7{" (millions), "$999}"
// (thousands); a negative amount in red markup.
std::string FormatMoney(int32_t thousands);
// Milliseconds to "h:mm:ss" (hours do not wrap).
std::string FormatPlayTime(uint32_t milliseconds);
