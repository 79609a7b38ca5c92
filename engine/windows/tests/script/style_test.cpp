// Window styles: lookups through the default style chain, typed reads.
#include "engine/script/lua_function.h"
#include "engine/windows/tests/support/windows_test_support.h"

namespace {

// Builds styles from Lua table expressions evaluated in the state that tables_ holds. The default
// chain is read from the global gCurrentDefaultStyle of that same state, so a test steers lookups
// by running statements first. Top lets a test check that reads leave the Lua stack as deep as
// they found it.
class StyleTest : public WindowSystemTest {
 protected:
  TWindowStyle Style(const std::string& expression) { return TWindowStyle(tables_.Make(expression)); }
  int Top() { return lua_gettop(tables_.State()); }

  TableMaker tables_;
};

struct StyleCase {
  const char* setup;  // statements run first
  const char* table;
  const char* key;
  const char* expected;  // GetString with the default "default"
  const char* why;
};

TEST_F(StyleTest, LookupTable) {
  const StyleCase cases[] = {
      {"gCurrentDefaultStyle = {font = 'base'}", "{font = 'own'}", "font", "own", "own table first"},
      {"gCurrentDefaultStyle = {font = 'base'}", "{}", "font", "base", "then the default style"},
      {"gCurrentDefaultStyle = {parent = {parent = {font = 'deep'}}}", "{}", "font", "deep", "then its parents"},
      {"gCurrentDefaultStyle = {}", "{parent = {font = 'p'}}", "font", "default",
       "the window's own parent is not followed"},
      {"gCurrentDefaultStyle = nil", "{}", "font", "default", "no default style"},
      {"gCurrentDefaultStyle = 5", "{}", "font", "default", "a default style that is not a table"},
      {"gCurrentDefaultStyle = {close = true}", "{close = false}", "close", "", "false is found (and has no text)"},
      {"s = {font = 'cycle'} s.parent = s gCurrentDefaultStyle = s", "{}", "font", "cycle", "found before the cycle"},
      {"s = {} s.parent = s gCurrentDefaultStyle = s", "{}", "font", "default", "a cycle ends as not found"},
      {"font = 'global' gCurrentDefaultStyle = {}", "'not a table'", "font", "global",
       "a window without a table reads the globals"},
      {"gCurrentDefaultStyle = setmetatable({}, {__index = function() error('boom') end})", "{}", "font",
       "default", "reads are raw: no metamethod runs"},
  };
  for (const StyleCase& c : cases) {
    // Globals stay set from row to row, so each setup assigns gCurrentDefaultStyle itself.
    tables_.Run(c.setup);
    const int top = Top();
    EXPECT_EQ(Style(c.table).GetString(c.key, "default"), TString(c.expected)) << c.why;
    EXPECT_EQ(Top(), top) << c.why;
  }
  // Comes from the row whose style is its own parent and has no font: the walk goes round until
  // the limit stops it.
  EXPECT_TRUE(LogContains("style chain longer than 64 tables looking up 'font'"));
}

TEST_F(StyleTest, ChainOfSixtyFourLinksIsFollowedAndNoMore) {
  // Wrapping the first table 63 times puts 'far' in the 64th table of the chain, the last one
  // looked at. Wrapping the other 64 times puts its font in the 65th.
  tables_.Run(
      "local s = {font = 'far'} for i = 1, 63 do s = {parent = s} end gCurrentDefaultStyle = s "
      "local t = {font = 'too far'} for i = 1, 64 do t = {parent = t} end gTooLong = t");
  EXPECT_EQ(Style("{}").GetString("font", "none"), TString("far"));
  tables_.Run("gCurrentDefaultStyle = gTooLong");
  EXPECT_EQ(Style("{}").GetString("font", "none"), TString("none"));
}

TEST_F(StyleTest, TypedReads) {
  tables_.Run("gCurrentDefaultStyle = {}");
  TWindowStyle style = Style(
      "{scale = '2', n = 2.9, m = -2.9, big = 1e12, nan = 0/0, word = 'x', yes = true, one = 1, zero = 0, "
      "close = 'true', tab = {1}, fn = function() end}");
  const int top = Top();
  EXPECT_EQ(style.GetNumber("scale", 0), 2.0) << "numeric strings are numbers";
  // The fallback 7 is for a missing key. A value that is present but not numeric gives 0 instead.
  EXPECT_EQ(style.GetNumber("word", 7), 0.0) << "other values give 0";
  EXPECT_EQ(style.GetNumber("missing", 7), 7.0);
  EXPECT_EQ(style.GetInt("n", 0), 2);
  // Fractions are cut toward zero, so -2.9 becomes -2 and not -3.
  EXPECT_EQ(style.GetInt("m", 0), -2);
  // 1e12 does not fit in 32 bits and is held at the largest int.
  EXPECT_EQ(style.GetInt("big", 0), 2147483647);
  EXPECT_EQ(style.GetInt("nan", 5), 0);
  EXPECT_EQ(style.GetString("n", ""), TString("2.9"));
  EXPECT_TRUE(style.GetBool("yes", false));
  EXPECT_TRUE(style.GetBool("one", false));
  EXPECT_FALSE(style.GetBool("zero", true));
  EXPECT_TRUE(style.GetBool("missing", true));
  // The text 'true' counts as false, whatever the fallback, and is reported in the log.
  EXPECT_FALSE(style.GetBool("close", true));
  EXPECT_TRUE(LogContains("PopBool used on lua string true"));
  EXPECT_FALSE(style.GetBool("tab", true));
  // Type 5 is LUA_TTABLE.
  EXPECT_TRUE(LogContains("PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)"));
  std::unique_ptr<TLuaTable> table(style.GetTable("tab"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetNumberAt(1, 0), 1.0);
  std::unique_ptr<TLuaTable> any(style.GetTable("word"));
  EXPECT_TRUE(any) << "any value is wrapped";
  EXPECT_FALSE(style.GetTable("missing"));
  std::unique_ptr<TLuaFunction> fn(style.GetFunction("fn"));
  EXPECT_TRUE(fn);
  // The wrappers made above are still alive, so they must keep their values somewhere other than
  // the Lua stack.
  EXPECT_EQ(Top(), top);
}

}  // namespace
