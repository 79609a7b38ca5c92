/*
 * Reads single fields of script tables with lua_rawget and converts them to C++ values. The two
 * push functions place a key on the stack and share one lookup, which swaps the key for its value
 * or leaves nothing behind. The typed readers build on them, each creating a stack guard before it
 * pushes, and give the fallback when no field was found.
 */
#include "entity/raw_table_reads.h"

#include "engine/script/lua_stack_guard.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/script/lua_table.h"

namespace {

// The key is on top of the stack: replaced by the field when the table is
// one, else popped. Answers whether a field (not nil) was pushed.
bool LookUpRaw(const TLuaTable& table) {
  lua_State* L = table.GetState();
  table.Push();
  if (!lua_istable(L, -1)) {
    // Two values go: what the handle pushed and the key below it.
    lua_pop(L, 2);
    return false;
  }
  // From key, table the order becomes table, key, as lua_rawget needs the key on top. It replaces
  // the key with the value, and removing the table then leaves just the value.
  lua_insert(L, -2);
  lua_rawget(L, -2);
  lua_remove(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  return true;
}

}  // namespace

bool PushRawField(const TLuaTable& table, const TString& key) {
  lua_pushstring(table.GetState(), key.CStr());
  return LookUpRaw(table);
}

bool PushRawFieldAt(const TLuaTable& table, int index) {
  lua_pushnumber(table.GetState(), index);
  return LookUpRaw(table);
}

double RawNumber(const TLuaTable& table, const TString& key, double fallback) {
  TLuaStackGuard guard(table.GetState());
  // The fallback covers a missing field only: a present value that does not convert, such as the
  // string "abc", reads as 0.
  return PushRawField(table, key) ? lua_tonumber(table.GetState(), -1) : fallback;
}

double RawNumberAt(const TLuaTable& table, int index, double fallback) {
  TLuaStackGuard guard(table.GetState());
  return PushRawFieldAt(table, index) ? lua_tonumber(table.GetState(), -1) : fallback;
}

TString RawString(const TLuaTable& table, const TString& key, const TString& fallback) {
  TLuaStackGuard guard(table.GetState());
  return PushRawField(table, key) ? LuaToTString(table.GetState(), -1) : fallback;
}

TString RawStringAt(const TLuaTable& table, int index, const TString& fallback) {
  TLuaStackGuard guard(table.GetState());
  return PushRawFieldAt(table, index) ? LuaToTString(table.GetState(), -1) : fallback;
}

bool RawBoolean(const TLuaTable& table, const TString& key, bool fallback) {
  TLuaStackGuard guard(table.GetState());
  // A stored false is not nil, so it wins over a fallback of true.
  return PushRawField(table, key) ? lua_toboolean(table.GetState(), -1) != 0 : fallback;
}

std::unique_ptr<TLuaTable> RawTable(const TLuaTable& table, const TString& key) {
  TLuaStackGuard guard(table.GetState());
  // The type test must come second: after a failed push, index -1 is not the field.
  if (!PushRawField(table, key) || !lua_istable(table.GetState(), -1)) return nullptr;
  return std::make_unique<TLuaTable>(table.GetState());
}

std::unique_ptr<TLuaTable> RawTableAt(const TLuaTable& table, int index) {
  TLuaStackGuard guard(table.GetState());
  if (!PushRawFieldAt(table, index) || !lua_istable(table.GetState(), -1)) return nullptr;
  return std::make_unique<TLuaTable>(table.GetState());
}
