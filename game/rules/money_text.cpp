#include "game/rules/money_text.h"

#include <charconv>
#include <iomanip>
#include <iterator>
#include <sstream>

std::string FormatMoney(int32_t thousands) {
  const bool negative = thousands < 0;
  // 64 bits so that the magnitude of the lowest value does not overflow.
  const int64_t magnitude = negative ? -static_cast<int64_t>(thousands) : thousands;
  // Classic formatting, at most 6 significant digits, whatever the locale
  // (to_chars writes as printf's "%.6g" does in the C locale); without a
  // stream, as the panels format every player's money each refresh.
  char number[32];
  const std::to_chars_result written =
      magnitude >= 1000 ? std::to_chars(number, std::end(number), static_cast<double>(magnitude) / 1000.0,
                                        std::chars_format::general, 6)
                        : std::to_chars(number, std::end(number), magnitude);
  std::string text;
  if (negative) text += "<font color=\"ff0000\">-";
  text += '$';
  text.append(number, written.ptr);
  text += magnitude >= 1000 ? '{' : '}';
  if (negative) text += "</font>";
  return text;
}

std::string FormatPlayTime(uint32_t milliseconds) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << milliseconds / 3600000u << ':' << std::setw(2) << std::setfill('0')
       << milliseconds / 60000u % 60u << ':' << std::setw(2) << std::setfill('0')
       << milliseconds / 1000u % 60u;
  return text.str();
}
