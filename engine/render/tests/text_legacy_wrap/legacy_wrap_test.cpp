// "legacylinewrap" stays on once set, so it has an executable of its own.
#include <gtest/gtest.h>

#include "engine/foundation/config.h"
#include "engine/render/tests/text/layout_test_support.h"

namespace {

TEST_F(LayoutTest, LegacyWrapKeepsTheOverflowingCharacterOnTheLine) {
  EXPECT_EQ(LineTexts(*Make("abcdef", 40)), (std::vector<std::string>{"abcd", "ef"}));
  SetConfig("legacylinewrap", "1");
  EXPECT_EQ(LineTexts(*Make("abcdef", 40)), (std::vector<std::string>{"abcde", "f"}));
  EXPECT_EQ(LineTexts(*Make("abc defg", 40)), (std::vector<std::string>{"abc", "defg"})) << "blanks still break";
}

}  // namespace
