// Argument checks, error messages, references, metatables and the
// registry entries the base library makes.
#include <gtest/gtest.h>

#include <string>

#include "engine/script/tests/libs/lib_state.h"

namespace {

// Drives the auxiliary library's C helpers directly and through small C functions registered as
// script globals. Run compiles and calls a chunk, returning "" with the results left on the stack,
// or the error text with nothing left, which is why successful calls are followed by reads at
// stack indices. The remaining tests use the registry, where references, named metatables and the
// base library's type tables are kept. Each test opens its own state, so nothing registered in one
// is seen by another.
int WideLength(lua_State *L) {
  size_t n = 0;
  luaL_checklwstring(L, 1, &n);
  lua_pushnumber(L, static_cast<lua_Number>(n));
  return 1;
}

int CheckNumberArg(lua_State *L) {
  lua_pushnumber(L, luaL_checknumber(L, 1));
  return 1;
}

TEST(AuxChecks, CheckLWStringTakesWideTextAndNumbers) {
  LibState s;
  lua_State *L = s.get();
  lua_register(L, "wlen", WideLength);
  EXPECT_EQ(s.Run("return wlen(L\"abc\"), wlen(12.5)"), "");
  EXPECT_EQ(lua_tonumber(L, -2), 3);
  // The number 12.5 is converted to the wide text "12.5", which has four units.
  EXPECT_EQ(lua_tonumber(L, -1), 4);
  lua_settop(L, 0);
  EXPECT_EQ(s.Run("return wlen('abc')"), "test:1: bad argument #1 to `wlen' (wstring expected, got string)");
  EXPECT_EQ(s.Run("return wlen()"), "test:1: bad argument #1 to `wlen' (wstring expected, got no value)");
}

TEST(AuxChecks, MethodCallsCountArgumentsAfterSelf) {
  LibState s;
  lua_State *L = s.get();
  lua_register(L, "num", CheckNumberArg);
  // With o:f() the table itself is argument 1, so the check fails on self and the message says so
  // instead of giving an argument number.
  EXPECT_EQ(s.Run("local o = {f = num}; return o:f()"), "test:1: calling `f' on bad self (number expected, got table)");
  // Here num is called plainly inside the method, so its arguments are numbered from 1 without a
  // shift.
  EXPECT_EQ(s.Run("local o = {f = function(self, x) return num(x) end}; return o:f('x')"),
            "test:1: bad argument #1 to `num' (number expected, got string)");
}

TEST(AuxChecks, ReferencesAreReadThroughTheRegistryIntegerIndex) {
  LibState s;
  lua_State *L = s.get();
  lua_pushliteral(L, "first");
  int r1 = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushliteral(L, "second");
  int r2 = luaL_ref(L, LUA_REGISTRYINDEX);
  ASSERT_GT(r1, 0);
  ASSERT_NE(r1, r2);
  // The pseudo-index names registry slot r2 directly, so pushing the value needs no separate table
  // read.
  lua_pushvalue(L, lua_registryintindex(r2));
  EXPECT_STREQ(lua_tostring(L, -1), "second");
  lua_pop(L, 1);
  luaL_unref(L, LUA_REGISTRYINDEX, r1);
  lua_pushliteral(L, "third");
  EXPECT_EQ(luaL_ref(L, LUA_REGISTRYINDEX), r1);  // a freed reference is reused
  lua_pushvalue(L, lua_registryintindex(r1));
  EXPECT_STREQ(lua_tostring(L, -1), "third");
  lua_pop(L, 1);
  lua_pushnil(L);
  // Nil takes no slot: the value is popped and the shared constant LUA_REFNIL comes back.
  EXPECT_EQ(luaL_ref(L, LUA_REGISTRYINDEX), LUA_REFNIL);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST(AuxChecks, UserdataIsCheckedByItsRegisteredMetatable) {
  LibState s;
  lua_State *L = s.get();
  // The result is 1 when the table is created and 0 when the name exists; the table is pushed in
  // both cases, hence the pop after each call.
  EXPECT_EQ(luaL_newmetatable(L, "Widget"), 1);
  lua_pop(L, 1);
  EXPECT_EQ(luaL_newmetatable(L, "Widget"), 0);  // the name is taken
  lua_pop(L, 1);
  void *p = lua_newuserdata(L, 8);
  luaL_getmetatable(L, "Widget");
  lua_setmetatable(L, -2);
  EXPECT_EQ(luaL_checkudata(L, -1, "Widget"), p);
  // A mismatch gives a null pointer and raises no error, so the caller has to test the result.
  EXPECT_EQ(luaL_checkudata(L, -1, "Gadget"), nullptr);
  lua_newuserdata(L, 8);  // the userdata type's table, no registered name
  EXPECT_EQ(luaL_checkudata(L, -1, "Widget"), nullptr);
  lua_pushliteral(L, "not userdata");
  EXPECT_EQ(luaL_checkudata(L, -1, "Widget"), nullptr);
}

int Counter(lua_State *L) {
  // The count lives in upvalue 1. The new value is pushed twice because lua_replace pops the first
  // copy into the upvalue: starting from 10, the first call stores 11 and returns 11.
  lua_Number n = lua_tonumber(L, lua_upvalueindex(1)) + 1;
  lua_pushnumber(L, n);
  lua_replace(L, lua_upvalueindex(1));
  lua_pushnumber(L, n);
  return 1;
}

int Shout(lua_State *L) {
  lua_pushliteral(L, "!");
  return 1;
}

TEST(AuxChecks, OpenLibCopiesUpvaluesAndReusesAnExistingTable) {
  LibState s;
  lua_State *L = s.get();
  static const luaL_reg kCounters[] = {{"next_a", Counter}, {"next_b", Counter}, {nullptr, nullptr}};
  static const luaL_reg kExtra[] = {{"shout", Shout}, {nullptr, nullptr}};
  lua_pushnumber(L, 10);
  // The 10 on the stack is consumed as the one upvalue and only the library table is left, so a
  // single pop empties the stack.
  luaL_openlib(L, "counters", kCounters, 1);
  lua_pop(L, 1);
  luaL_openlib(L, "string", kExtra, 0);  // added to the existing library
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(s.Run("return counters.next_a(), counters.next_a(), counters.next_b(), string.shout(), ('ab'):len()"), "");
  EXPECT_EQ(lua_tonumber(L, 1), 11);
  EXPECT_EQ(lua_tonumber(L, 2), 12);
  EXPECT_EQ(lua_tonumber(L, 3), 11);  // each function has its own copy
  EXPECT_STREQ(lua_tostring(L, 4), "!");
  EXPECT_EQ(lua_tonumber(L, 5), 2);
}

TEST(AuxChecks, BaseLibraryStoresTheTypeTablesInTheRegistry) {
  LibState s;
  lua_State *L = s.get();
  // The names are indexed by type tag, so their order must follow the tag values; the null at
  // index 0 fills the place before LUA_TBOOLEAN.
  const char *const names[] = {nullptr,   "_boolean",  "_lightuserdata", "_number", "_string",
                               "_table",  "_function", "_userdata",      "_thread", "_wstring"};
  for (int tag = LUA_TBOOLEAN; tag <= LUA_TWSTRING; tag++) {
    lua_pushstring(L, names[tag]);
    lua_rawget(L, LUA_REGISTRYINDEX);
    ASSERT_EQ(lua_type(L, -1), LUA_TTABLE) << names[tag];
    lua_gettypetable(L, tag);
    // The string library replaced the strings' table after base stored it.
    EXPECT_EQ(lua_rawequal(L, -1, -2), tag != LUA_TSTRING) << names[tag];
    lua_pop(L, 2);
  }
  lua_pushliteral(L, "_nil");
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
  lua_newtable(L);
  // No metatable was set on this new table, so the one found is the table shared by its whole
  // type.
  ASSERT_EQ(lua_getmetatable(L, -1), 1);
  lua_pushliteral(L, "_table");
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
}

TEST(AuxChecks, GetnCountsOrUsesTheRecordedSize) {
  LibState s;
  lua_State *L = s.get();
  EXPECT_EQ(s.Run("return {1, 2, 3}"), "");
  EXPECT_EQ(luaL_getn(L, -1), 3);
  // Records a size of 10 without adding elements; luaL_getn then prefers the record to counting
  // the three entries.
  luaL_setn(L, -1, 10);
  EXPECT_EQ(luaL_getn(L, -1), 10);
  lua_pushliteral(L, "n");
  lua_rawget(L, -2);
  EXPECT_TRUE(lua_isnil(L, -1));  // kept aside, not in the table
}

TEST(AuxChecks, DoStringReportsErrorsThroughAlert) {
  LibState s;
  lua_State *L = s.get();
  EXPECT_EQ(s.Run("alerts = {} function _ALERT(m) table.insert(alerts, m) end"), "");
  // Level 0 keeps error from adding a position, so the message is exactly "boom".
  EXPECT_EQ(lua_dostring(L, "error('boom', 0)"), LUA_ERRRUN);
  // A chunk that fails to compile also reaches _ALERT, which is why alerts[2] is filled.
  EXPECT_EQ(lua_dostring(L, "x ="), LUA_ERRSYNTAX);
  EXPECT_EQ(lua_dostring(L, "ok = 1"), 0);
  EXPECT_EQ(s.Run("return alerts[1], alerts[2], ok"), "");
  EXPECT_STREQ(lua_tostring(L, -3), "boom");
  EXPECT_STREQ(lua_tostring(L, -2), "[string \"x =\"]:1: unexpected symbol near `<eof>'");
  EXPECT_EQ(lua_tonumber(L, -1), 1);
}

}  // namespace
