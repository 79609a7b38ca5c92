#include "game/rules/money_text.h"

#include <iomanip>
#include <sstream>

std::string FormatMoney(int32_t thousands) {
  std::ostringstream text;  // classic formatting: at most 6 significant digits
  text.imbue(std::locale::classic());
  const bool negative = thousands < 0;
  // 64 bits so that the magnitude of the lowest value does not overflow.
  const int64_t magnitude = negative ? -static_cast<int64_t>(thousands) : thousands;
  if (negative) text << "<font color=\"ff0000\">-";
  if (magnitude >= 1000) {
    text << '$' << static_cast<double>(magnitude) / 1000.0 << '{';
  } else {
    text << '$' << magnitude << '}';
  }
  if (negative) text << "</font>";
  return text.str();
}

std::string FormatPlayTime(uint32_t milliseconds) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << milliseconds / 3600000u << ':' << std::setw(2) << std::setfill('0')
       << milliseconds / 60000u % 60u << ':' << std::setw(2) << std::setfill('0')
       << milliseconds / 1000u % 60u;
  return text.str();
}
