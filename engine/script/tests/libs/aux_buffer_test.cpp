// String buffers of the auxiliary library, narrow and wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/tests/libs/lib_state.h"

namespace {

// Checks that a luaL_Buffer yields the same text as a reference copy built beside it. Each buffer
// is opened narrow or wide by its init call, filled by the add calls and turned into one stack
// value by luaL_pushresult. The height checks confirm that pieces parked on the stack during
// filling are gone afterwards. Mixing the two kinds raises a script error, so those cases run as C
// functions under LibState::Protected.
std::vector<lua_WChar> Units(lua_State *L, int idx) {
  const lua_WChar *ws = lua_towstring(L, idx);
  size_t n = lua_strlen(L, idx);
  return std::vector<lua_WChar>(ws, ws + n);
}

TEST(AuxBuffer, NarrowTextLongerThanTheArrayIsKeptInOrder) {
  LibState s;
  lua_State *L = s.get();
  std::string expected;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 0; i < 3000; i++) {
    char c = static_cast<char>('a' + i % 26);
    luaL_putchar(&b, c);
    expected += c;
    // Fires at i = 0, 700, 1400, 2100 and 2800, giving pieces of 0, 233, 466, 700 and 933 bytes,
    // so an empty value is covered too.
    if (i % 700 == 0) {  // values of every size mixed in
      std::string piece(i / 3, 'Z');
      lua_pushlstring(L, piece.data(), piece.size());
      luaL_addvalue(&b);
      expected += piece;
    }
  }
  luaL_addstring(&b, "end");
  expected += "end";
  luaL_pushresult(&b);
  ASSERT_EQ(lua_type(L, -1), LUA_TSTRING);
  EXPECT_EQ(std::string(lua_tostring(L, -1), lua_strlen(L, -1)), expected);
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST(AuxBuffer, WideUnitsCrossPieceBoundaries) {
  LibState s;
  lua_State *L = s.get();
  std::vector<lua_WChar> expected;
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  std::vector<lua_WChar> chunk;
  for (int i = 0; i < 333; i++) chunk.push_back(static_cast<lua_WChar>(0x4E00 + i));
  // Four rounds of 333 units make 1332, and the number below adds four more.
  for (int round = 0; round < 4; round++) {
    luaL_addlwstring(&b, chunk.data(), chunk.size());
    expected.insert(expected.end(), chunk.begin(), chunk.end());
  }
  lua_pushnumber(L, 12.5);  // numbers join wide text as wide text
  luaL_addvalue(&b);
  for (char c : std::string("12.5")) expected.push_back(static_cast<lua_WChar>(c));
  luaL_pushresult(&b);
  ASSERT_EQ(lua_type(L, -1), LUA_TWSTRING);
  EXPECT_EQ(Units(L, -1), expected);
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST(AuxBuffer, EmptyBuffersGiveEmptyTextOfTheirKind) {
  LibState s;
  lua_State *L = s.get();
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  luaL_pushresult(&b);
  EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);
  EXPECT_EQ(lua_strlen(L, -1), 0u);
  // The same variable serves again once its result is pushed; the init call alone decides the
  // kind.
  luaL_wbuffinit(L, &b);
  luaL_pushresult(&b);
  EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);
  EXPECT_EQ(lua_strlen(L, -1), 0u);
}

int AddWideToNarrow(lua_State *L) {
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  const lua_WChar units[] = {'w', 0};
  lua_pushwstring(L, units);
  // The error leaves the function here, so the return is reached only if mixing were accepted, and
  // Protected would then give "".
  luaL_addvalue(&b);
  return 0;
}

int AddNarrowToWide(lua_State *L) {
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  lua_pushliteral(L, "n");
  luaL_addvalue(&b);
  return 0;
}

TEST(AuxBuffer, NarrowAndWideTextDoNotMix) {
  LibState s;
  EXPECT_EQ(s.Protected(AddWideToNarrow), "attempt to concatenate a wstring value");
  EXPECT_EQ(s.Protected(AddNarrowToWide), "attempt to concatenate a string value");
}

}  // namespace
