/*
 * Checks the text made from money amounts in thousands and from play times in milliseconds.
 */
#include "game/rules/money_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(MoneyText, FormatMoney) {
  struct Case {
    int32_t thousands;
    const char* text;
  } cases[] = {
      {37700, "$37.7{"},
      {1000, "$1{"},
      {999, "$999}"},
      {0, "$0}"},
      {1234567, "$1234.57{"},
      {-50, "<font color=\"ff0000\">-$50}</font>"},
      {-37700, "<font color=\"ff0000\">-$37.7{</font>"},
      {std::numeric_limits<int32_t>::min(), "<font color=\"ff0000\">-$2.14748e+06{</font>"},
  };
  // From 1000 up the amount is divided by 1000 and ends in { instead of }. Six significant digits
  // are kept, so 1234567 gives 1234.57.
  for (const Case& c : cases) EXPECT_EQ(FormatMoney(c.thousands), c.text) << c.thousands;
}

TEST(MoneyText, FormatPlayTime) {
  struct Case {
    uint32_t ms;
    const char* text;
  } cases[] = {
      {3600000 + 2 * 60000 + 3000, "1:02:03"},
      {59999, "0:00:59"},
      {25u * 3600000u, "25:00:00"},
      {0, "0:00:00"},
  };
  // Part seconds are cut off, and hours run on past 24.
  for (const Case& c : cases) EXPECT_EQ(FormatPlayTime(c.ms), c.text) << c.ms;
}

}  // namespace
