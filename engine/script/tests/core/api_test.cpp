// The C interface: the dialect's additions and the stack rules.
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/script/tests/core/core_fixture.h"

namespace kestrane_core_test {
namespace {

using ApiTest = CoreTest;

const lua_WChar kAbc[] = {'a', 'b', 'c', 0};

TEST_F(ApiTest, WideStringsAreInternedAndDistinct) {
  lua_pushlwstring(L, kAbc, 3);
  lua_pushwstring(L, kAbc);
  EXPECT_EQ(lua_topointer(L, -1), nullptr);  // strings have no pointer identity through the API
  // One push counts three characters, the other stops at the 0, and both give the same interned
  // string.
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);
  EXPECT_STREQ(lua_typename(L, LUA_TWSTRING), "wstring");
  EXPECT_EQ(lua_strlen(L, -1), 3u);
  EXPECT_EQ(lua_towstring(L, -1)[3], 0);
  EXPECT_EQ(lua_tostring(L, -1), nullptr);
  EXPECT_TRUE(lua_isstring(L, -1));
  lua_pushstring(L, "abc");
  EXPECT_FALSE(lua_rawequal(L, -1, -2));
  lua_pushwstring(L, nullptr);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_settop(L, 0);

  lua_pushnumber(L, 12.5);
  // The conversion happens in the stack slot itself: the number 12.5 at index 1 is a wide string
  // afterwards.
  const lua_WChar *w = lua_towstring(L, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(lua_type(L, 1), LUA_TWSTRING);
  EXPECT_EQ(ValueText(L, 1), "w:12.5");
  lua_newtable(L);
  EXPECT_EQ(lua_towstring(L, 2), nullptr);
  EXPECT_EQ(lua_type(L, 2), LUA_TTABLE);
  lua_pushstring(L, "0x10");
  // The narrow text "0x10" does not count as a number, while the same characters in a wide string
  // read as hexadecimal 16.
  EXPECT_FALSE(lua_isnumber(L, 3));
  const lua_WChar hex[] = {'0', 'x', '1', '0'};
  lua_pushlwstring(L, hex, 4);
  EXPECT_TRUE(lua_isnumber(L, 4));
  EXPECT_EQ(lua_tonumber(L, 4), 16);
  lua_settop(L, 0);
}

TEST_F(ApiTest, MetatablesOfEveryType) {
  lua_newtable(L);
  // Even a fresh table has a metatable: the one shared by its type, kept in the registry under
  // "_table".
  ASSERT_EQ(lua_getmetatable(L, 1), 1);
  lua_pushstring(L, "_table");
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_settop(L, 0);

  lua_pushnumber(L, 7);
  ASSERT_EQ(lua_getmetatable(L, 1), 1);
  lua_gettypetable(L, LUA_TNUMBER);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_settop(L, 0);

  lua_pushnil(L);
  EXPECT_EQ(lua_getmetatable(L, 1), 0);
  // Index 5 lies above the single nil. A result of 0 pushes nothing, so the top stays at 1.
  EXPECT_EQ(lua_getmetatable(L, 5), 0);
  EXPECT_EQ(lua_gettop(L), 1);
  lua_settop(L, 0);

  // A new type table for booleans; a non-table leaves the slot alone.
  lua_newtable(L);
  lua_pushstring(L, "flag");
  lua_pushnumber(L, 1);
  lua_settable(L, -3);
  lua_settypetable(L, LUA_TBOOLEAN);
  lua_pushnumber(L, 3);
  lua_settypetable(L, LUA_TBOOLEAN);
  EXPECT_EQ(Out("emit((true).flag)"), "1\n");
}

TEST_F(ApiTest, UserdataSizesAndReferences) {
  void *p = lua_newuserdata(L, 5);
  ASSERT_NE(p, nullptr);
  std::memset(p, 0xAB, 6);  // the payload is rounded up to 6 bytes
  EXPECT_EQ(lua_touserdata(L, 1), p);
  int outside = 42;
  lua_pushuserdataref(L, &outside);
  EXPECT_EQ(lua_touserdata(L, 2), &outside);
  EXPECT_EQ(lua_topointer(L, 2), &outside);
  EXPECT_EQ(lua_type(L, 2), LUA_TUSERDATA);
  ASSERT_EQ(lua_getmetatable(L, 2), 1);
  lua_gettypetable(L, LUA_TUSERDATA);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_settop(L, 0);
}

TEST_F(ApiTest, RegistryIntegerPseudoIndex) {
  lua_pushstring(L, "first");
  lua_rawseti(L, LUA_REGISTRYINDEX, 1);
  EXPECT_STREQ(lua_tostring(L, lua_registryintindex(1)), "first");
  // Integer key n of the registry sits at index -40000 - n, so key 1 is -40001, and -40002 is key
  // 2, which was not set.
  EXPECT_STREQ(lua_tostring(L, -40001), "first");
  EXPECT_TRUE(lua_isnil(L, -40002));
  EXPECT_EQ(lua_type(L, -40000), LUA_TNIL);
  lua_pushvalue(L, -40001);
  EXPECT_STREQ(lua_tostring(L, -1), "first");
  lua_settop(L, 0);
}

TEST_F(ApiTest, MaxN) {
  struct MaxCase {
    const char *table;
    int expected;
  };
  // The expected value is the largest numeric key, or the n field where there is one, cut toward
  // zero and held to the int range: 2.9 gives 2, -3.5 gives -3, 1e10 gives INT_MAX. A table with
  // neither gives 0.
  const MaxCase cases[] = {
      {"{10, 20, nil, [7] = 1}", 7}, {"{n = 2.9}", 2}, {"{}", 0}, {"{1, 2, 3}", 3}, {"{[2.5] = 1}", 2},
      {"{x = 1}", 0}, {"{[1e10] = 1, 5}", INT_MAX}, {"{n = 1e10}", INT_MAX}, {"{n = -1e10}", INT_MIN},
      {"{n = -3.5}", -3},
  };
  for (const MaxCase &c : cases) {
    ASSERT_EQ(Run(std::string("last = ") + c.table), "");
    lua_pushstring(L, "last");
    lua_gettable(L, LUA_GLOBALSINDEX);
    EXPECT_EQ(lua_maxn(L, -1), c.expected) << c.table;
    lua_pop(L, 1);
  }
}

// Pushes 0 to 29 without reserving stack space; joining zero values then pushes an empty string,
// which makes 31 results. In the script t[30] is therefore 29 and t[31] prints as nothing.
int PushThirty(lua_State *L) {
  for (int i = 0; i < 30; i++) lua_pushnumber(L, i);
  lua_concat(L, 0);
  return 31;
}

TEST_F(ApiTest, CFunctionsMayPushPastTheirReservedSlots) {
  lua_register(L, "thirty", PushThirty);
  EXPECT_EQ(Out("local t = {thirty()} emit(table.getn(t), t[30], t[31])"), "31,29,\n");
  EXPECT_FALSE(lua_checkstack(L, 3000));
  EXPECT_TRUE(lua_checkstack(L, 100));
}

TEST_F(ApiTest, NumberConversionsHaveDefinedResults) {
  EXPECT_EQ(LuaNumberToInt(2.9), 2);
  EXPECT_EQ(LuaNumberToInt(-2.9), -2);
  // Both values lie beyond the int range and give INT_MIN, while NaN gives 0. The unsigned form
  // wraps modulo 2^32 instead, so -1 becomes 0xFFFFFFFF and 4294967296 becomes 0.
  EXPECT_EQ(LuaNumberToInt(4294967295.0), INT_MIN);
  EXPECT_EQ(LuaNumberToInt(1e300), INT_MIN);
  EXPECT_EQ(LuaNumberToInt(0.0 / 0.0), 0);
  EXPECT_EQ(LuaNumberToUInt32(-1), 0xFFFFFFFFu);
  EXPECT_EQ(LuaNumberToUInt32(4294967296.0), 0u);
  EXPECT_EQ(LuaNumberToUInt32(1e30), 0u);
  EXPECT_EQ(LuaNumberToUInt32(0.0 / 0.0), 0u);
}

TEST_F(ApiTest, ConcatAndErrors) {
  lua_pushstring(L, "a");
  lua_pushnumber(L, 1);
  lua_pushlwstring(L, kAbc, 1);
  lua_concat(L, 2);  // 1 .. L"a" -> wide
  EXPECT_EQ(ValueText(L, -1), "w:1a");
  lua_settop(L, 0);
  EXPECT_EQ(lua_cpcall(L, [](lua_State *L) -> int {
    lua_pushstring(L, "from C");
    return lua_error(L);
  }, nullptr), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "from C");
  lua_settop(L, 0);
}

// A state opened through a failing allocator reports memory errors with
// status 4 and stays usable.
struct Budget {
  size_t left;
};
// Charges growth against the budget and credits shrinking and freeing. With 60 left, growing a
// block from 100 to 150 leaves 10; with 40 left it returns null and the old block stays valid. Its
// free and realloc must suit the allocator it replaces, since blocks made there arrive here.
void *LimitedAlloc(void *ud, void *block, size_t oldsize, size_t newsize, int, int) {
  Budget *b = static_cast<Budget *>(ud);
  if (newsize == 0) {
    free(block);
    b->left += oldsize;
    return nullptr;
  }
  if (newsize > oldsize && newsize - oldsize > b->left) return nullptr;
  b->left = b->left + oldsize - newsize;
  return realloc(block, newsize);
}

TEST_F(ApiTest, AllocationHookAndMemoryErrors) {
  void *ud = nullptr;
  lua_Alloc original = lua_getallocf(L, &ud);
  ASSERT_NE(original, nullptr);
  static Budget budget;
  budget.left = 1 << 20;
  // Blocks made before the switch go back through the new hook too; the
  // budget only limits growth.
  lua_setallocf(L, LimitedAlloc, &budget);
  // Ten million elements cannot fit in the 1 MiB allowed, so the growing table runs into the
  // limit.
  std::string r = Run("local t = {} for i = 1, 1e7 do t[i] = i end");
  EXPECT_EQ(r, "error: not enough memory");
  EXPECT_EQ(Out("emit('still here')"), "still here\n");
  lua_close(L);
  L = nullptr;
}

int g_destroyed = 0;
struct Guard {
  ~Guard() { g_destroyed++; }
};

// The error has to leave by stack unwinding for the destructor of g to run; a longjmp out of here
// would skip it.
int RaiseWithGuard(lua_State *L) {
  Guard g;
  lua_pushstring(L, "raised");
  return lua_error(L);
}

int ThrowForeign(lua_State *) {
  Guard g;
  throw std::runtime_error("outside");
}

TEST_F(ApiTest, ErrorsUnwindCxxFramesAndForeignExceptionsStayInside) {
  g_destroyed = 0;
  lua_register(L, "raise", RaiseWithGuard);
  lua_register(L, "throwit", ThrowForeign);
  EXPECT_EQ(Out("emit(pcall(raise))"), "false,raised\n");
  EXPECT_EQ(Out("emit(pcall(throwit))"), "false,C++ exception\n");
  // One destruction for each pcall; the last throwit runs after this check.
  EXPECT_EQ(g_destroyed, 2);
  EXPECT_EQ(Run("throwit()"), "error: C++ exception");
}

std::string g_lines;
void RecordLines(lua_State *L, lua_Debug *ar) {
  if (ar->event != LUA_HOOKLINE) return;
  // This call fills in short_src. A chunk named "=lines" shows as "lines", so the lines of other
  // chunks are left out.
  lua_getinfo(L, "S", ar);
  if (std::string(ar->short_src) == "lines") g_lines += std::to_string(ar->currentline) + " ";
}

int WhereAmI(lua_State *L) {
  lua_Debug ar;
  // Level 0 is this C function, level 1 the function that called it.
  if (!lua_getstack(L, 1, &ar)) return 0;
  lua_getinfo(L, "Sln", &ar);
  lua_pushfstring(L, "%s:%d:%s:%s", ar.short_src, ar.currentline, ar.what, ar.name ? ar.name : "?");
  return 1;
}

int g_calls = 0, g_returns = 0;
void CountCalls(lua_State *, lua_Debug *ar) {
  if (ar->event == LUA_HOOKCALL) g_calls++;
  if (ar->event == LUA_HOOKRET) g_returns++;
}

int StartLineHook(lua_State *L) {
  lua_sethook(L, RecordLines, LUA_MASKLINE, 0);
  return 0;
}

// Calls and returns between script functions, and hooks set by a function
// the script calls, are seen like any others.
TEST_F(ApiTest, HooksSeeScriptCallsAndTakeEffectAtOnce) {
  g_calls = g_returns = 0;
  lua_sethook(L, CountCalls, LUA_MASKCALL | LUA_MASKRET, 0);
  // The + 1 keeps f(n - 1) from being a tail call, so each call has its own return. f runs for n =
  // 3, 2, 1 and 0.
  EXPECT_EQ(Run("local function f(n) if n > 0 then return f(n - 1) + 1 end return 0 end\nlocal x = f(3)"), "");
  lua_sethook(L, nullptr, 0, 0);
  EXPECT_EQ(g_calls, 5);  // the chunk and four calls of f
  EXPECT_EQ(g_returns, 5);
  g_lines.clear();
  lua_register(L, "startlinehook", StartLineHook);
  EXPECT_EQ(Run("startlinehook()\nlocal a = 1\nlocal b = 2\n", "=lines"), "");
  lua_sethook(L, nullptr, 0, 0);
  EXPECT_EQ(g_lines, "2 3 ");
  // Set inside a script function: its caller goes on tracing after the return.
  g_lines.clear();
  EXPECT_EQ(Run("local function f()\n  startlinehook()\n  return 1\nend\nlocal a = f()\nlocal b = 2\n", "=lines"), "");
  lua_sethook(L, nullptr, 0, 0);
  EXPECT_EQ(g_lines, "3 6 ");
}

TEST_F(ApiTest, HooksAndStackInformation) {
  g_lines.clear();
  lua_sethook(L, RecordLines, LUA_MASKLINE, 0);
  EXPECT_EQ(Run("local x = 1\nfor i = 1, 2 do\n  x = x + i\nend\n", "=lines"), "");
  lua_sethook(L, nullptr, 0, 0);
  EXPECT_EQ(g_lines, "1 2 3 2 3 2 4 ");  // the final return sits on the last line
  lua_register(L, "whereami", WhereAmI);
  // whereami is called in tail position, yet level 1 is still the script function, named as its
  // caller knows it.
  EXPECT_EQ(Out("local function inner() return whereami() end\nemit(inner())"), "test:1:Lua:inner\n");
  EXPECT_EQ(Out("function outer()\n  return whereami()\nend\nemit(outer())"), "test:2:Lua:outer\n");
}

}  // namespace
}  // namespace kestrane_core_test
