/*
 * Checks that GetSettingBool reads a stored text as a number and calls it on when not zero.
 */
#include "engine/foundation/config.h"

#include <gtest/gtest.h>

#include "engine/foundation/config.h"

namespace {

TEST(SettingBoolTest, ANonZeroNumberIsOn) {
  ClearConfig();
  EXPECT_FALSE(GetSettingBool("automergemask"));  // absent
  // Reading stops at the first non-digit: "1x" gives 1, but "0x10" gives 0. A number too large for
  // 32 bits stays on.
  const struct {
    const char* value;
    bool on;
  } cases[] = {{"1", true},   {"0", false},  {"2", true},  {"-1", true},         {" 1", true},
               {"1x", true},  {"abc", false}, {"", false}, {"99999999999", true}, {"0x10", false}};
  for (const auto& c : cases) {
    SetConfig("automergemask", c.value);
    EXPECT_EQ(GetSettingBool("automergemask"), c.on) << '"' << c.value << '"';
  }
  ClearConfig();
}

}  // namespace
