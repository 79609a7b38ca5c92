// Concatenation and number texts: a number joins as the text tostring gives
// it ("%.14g"), whichever way the result is built, and every way of building
// a text gives the one interned string of that text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/script/tests/core/core_fixture.h"

namespace kestrane_core_test {
namespace {

using ConcatTest = CoreTest;

std::string FormattedNumber(double n) {
  char text[64];
  snprintf(text, sizeof text, "%.14g", n);
  return text;
}

// Edge values of the integer fast path and its limits, then integers of
// every digit count from a fixed pseudo-random sequence.
std::vector<double> NumbersToJoin() {
  std::vector<double> values = {0.0, -0.0, 1, -1, 9, 10, 99, 100, 101, -100, 999999, 1e13, 1e14 - 1, -(1e14 - 1),
                                1e14, -1e14, 1e15, 0.5, -2.25, 1.0 / 3, 1e-5, 123456.789, 9007199254740992.0,
                                -9223372036854775808.0, 1e300, HUGE_VAL, -HUGE_VAL};
  std::uint64_t state = 20240601;
  for (int i = 0; i < 400; i++) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    std::int64_t magnitude = static_cast<std::int64_t>(state >> 11) % 100000000000000;
    values.push_back(static_cast<double>(magnitude >> (i % 47)) * ((i & 1) ? -1 : 1));
  }
  return values;
}

TEST_F(ConcatTest, NumbersJoinAsTheirFormattedText) {
  // The padded forms straddle the length up to which results are built on
  // the stack; == holds only between interned strings of one text.
  const char *script =
      "local pad = string.rep('p', 60)\n"
      "emit(tostring(x), '' .. x, x .. 'q', pad .. x, pad .. x == pad .. tostring(x), x .. pad .. x)";
  for (double value : NumbersToJoin()) {
    lua_pushstring(L, "x");
    lua_pushnumber(L, value);
    lua_settable(L, LUA_GLOBALSINDEX);
    std::string text = FormattedNumber(value);
    std::string pad(60, 'p');
    EXPECT_EQ(Out(script), text + "," + text + "," + text + "q," + pad + text + ",true," + text + pad + text + "\n")
        << text;
  }
}

// Texts built by the short and the long concatenation, by string.rep and by
// table.concat meet in one string object: tables find them as one key.
TEST_F(ConcatTest, EveryWayOfBuildingATextInternsTheSameString) {
  const char *script =
      "local seen, count = {}, 0\n"
      "for len = 60, 70 do\n"
      "  local direct = string.rep('a', len - 3) .. 1 .. 2 .. 3\n"
      "  local parts = {} for i = 1, len - 3 do parts[i] = 'a' end\n"
      "  local ways = {direct, table.concat(parts) .. 123, string.rep('a', len - 3) .. '123',\n"
      "                table.concat({string.rep('a', len - 3), 1, 2, 3})}\n"
      "  for _, s in ipairs(ways) do if not seen[s] then seen[s] = true count = count + 1 end end\n"
      "end\n"
      "emit(count)";
  ExpectOutAlsoUnderStress(script, "11\n");
}

// Long texts joined from two and three pieces cut at many places (one of
// them empty at times) are the strings string.sub makes of the whole.
TEST_F(ConcatTest, LongJoinsMeetTheWholeText) {
  const char *script =
      "local ref = string.rep('abcdefghij', 500)\n"
      "local joins, bad = 0, 0\n"
      "for _, len in ipairs({65, 100, 333, 1000, 4097}) do\n"
      "  local whole = string.sub(ref, 1, len)\n"
      "  for cut = 1, len - 1, 7 do\n"
      "    local a, b, c = string.sub(whole, 1, cut), string.sub(whole, cut + 1, cut + 3), string.sub(whole, cut + 4)\n"
      "    if a .. b .. c ~= whole then bad = bad + 1 end\n"
      "    if a .. '' .. string.sub(whole, cut + 1) ~= whole then bad = bad + 1 end\n"
      "    joins = joins + 2\n"
      "  end\n"
      "end\n"
      "emit(joins, bad)";
  EXPECT_EQ(Out(script), "1604,0\n");
}

// table.concat of pieces of every short length, with separators of every
// short length, gives the text that `..' joins.
TEST_F(ConcatTest, TableConcatOfShortPiecesIsTheJoinedText) {
  const char *script =
      "local ref = string.rep('abcdefghijklmnopqrstuvw', 4)\n"
      "local checked, bad = 0, 0\n"
      "for seplen = 0, 20 do\n"
      "  local sep = string.sub(ref, 3, 2 + seplen)\n"
      "  for len = 0, 20 do\n"
      "    local parts, joined = {}, ''\n"
      "    for i = 1, 3 do\n"
      "      parts[i] = string.sub(ref, i, i + len - 1)\n"
      "      joined = joined .. (i > 1 and sep or '') .. parts[i]\n"
      "    end\n"
      "    if table.concat(parts, sep) ~= joined then bad = bad + 1 end\n"
      "    checked = checked + 1\n"
      "  end\n"
      "end\n"
      "emit(checked, bad)";
  EXPECT_EQ(Out(script), "441,0\n");
}

}  // namespace
}  // namespace kestrane_core_test
