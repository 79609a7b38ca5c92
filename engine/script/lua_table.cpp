/*
 * Reads fields of a pinned table inside protected calls, so an error raised by a metamethod turns
 * into a missing field instead of reaching the engine. A named or numbered read pushes its key,
 * PushLookedUp swaps that key for the value, and the typed getters convert what lies on top while
 * a stack guard restores the height. Iteration makes the same kind of call, carrying the previous
 * key between steps in a handle.
 */
#include "engine/script/lua_table.h"

#include "engine/script/lua_stack_guard.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/script/script_alert.h"

namespace {

// table, key -> the field, metamethods included.
int GetField(lua_State* L) {
  // Index 1 is the table because a called C function sees only its own arguments.
  lua_gettable(L, 1);
  return 1;
}

// table, key -> key, value, or nothing at the end.
int NextEntry(lua_State* L) {
  return lua_next(L, 1) ? 2 : 0;
}

}  // namespace

void TLuaTable::PushLookedUp() const {
  lua_State* L = GetState();
  Push();
  if (lua_type(L, -1) != LUA_TTABLE) {
    // Both the pinned value and the key go, so the nil stands where the key was.
    lua_pop(L, 2);
    lua_pushnil(L);
    return;
  }
  // An __index metamethod may raise an error: it is reported, and the field
  // reads as missing.
  lua_insert(L, -2);
  // The call needs function, table, key in that order: the insert above turned key, table into
  // table, key, and the one below moves the function beneath both.
  lua_pushcfunction(L, GetField);
  lua_insert(L, -3);
  if (ProtectedScriptCall(L, 2, 1) != 0) {
    lua_pop(L, 1);
    lua_pushnil(L);
  }
}

bool TLuaTable::PushField(const TString& name) const {
  lua_State* L = GetState();
  lua_pushstring(L, name.CStr());
  PushLookedUp();
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  return true;
}

bool TLuaTable::PushFieldAt(double number) const {
  lua_State* L = GetState();
  lua_pushnumber(L, number);
  PushLookedUp();
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  return true;
}

TString TLuaTable::GetString(const TString& name, const TString& fallback) const {
  TLuaStackGuard guard(GetState());
  if (!PushField(name)) return fallback;
  return LuaToTString(GetState(), -1);
}

TString TLuaTable::GetStringAt(double number, const TString& fallback) const {
  TLuaStackGuard guard(GetState());
  if (!PushFieldAt(number)) return fallback;
  return LuaToTString(GetState(), -1);
}

double TLuaTable::GetNumber(const TString& name, double fallback) const {
  TLuaStackGuard guard(GetState());
  if (!PushField(name)) return fallback;
  return lua_tonumber(GetState(), -1);
}

double TLuaTable::GetNumberAt(double number, double fallback) const {
  TLuaStackGuard guard(GetState());
  if (!PushFieldAt(number)) return fallback;
  return lua_tonumber(GetState(), -1);
}

bool TLuaTable::GetBoolean(const TString& name, bool fallback) const {
  TLuaStackGuard guard(GetState());
  if (!PushField(name)) return fallback;
  return lua_toboolean(GetState(), -1) != 0;
}

TLuaTable* TLuaTable::GetTable(const TString& name) const {
  TLuaStackGuard guard(GetState());
  if (!PushField(name) || !lua_istable(GetState(), -1)) return nullptr;
  // The new handle pops the sub-table as it pins it, so the guard finds the height already
  // restored.
  return new TLuaTable(GetState());
}

TLuaTable* TLuaTable::GetTableAt(double number) const {
  TLuaStackGuard guard(GetState());
  if (!PushFieldAt(number) || !lua_istable(GetState(), -1)) return nullptr;
  return new TLuaTable(GetState());
}

TVec4 TLuaTable::GetColorAt(double number, const TVec4& fallback) const {
  TLuaTable* colour = GetTableAt(number);
  if (!colour) return fallback;
  TVec4 result(static_cast<float>(colour->GetNumberAt(1, fallback.x)),
               static_cast<float>(colour->GetNumberAt(2, fallback.y)),
               static_cast<float>(colour->GetNumberAt(3, fallback.z)),
               static_cast<float>(colour->GetNumberAt(4, fallback.w)));
  delete colour;
  return result;
}

int TLuaTable::GetLength() const {
  lua_State* L = GetState();
  TLuaStackGuard guard(L);
  Push();
  if (!lua_istable(L, -1)) return 0;
  return lua_maxn(L, -1);
}

TLuaObjectWrapper* TLuaTable::Next(TLuaObjectWrapper** key) const {
  lua_State* L = GetState();
  TLuaStackGuard guard(L);
  Push();
  if (*key) {
    (*key)->Push();
    // The copy just pushed keeps the key alive once its handle unpins it.
    delete *key;
    *key = nullptr;
  } else {
    lua_pushnil(L);
  }
  if (!lua_istable(L, -2)) return nullptr;
  // A key the script took out of the table meanwhile is an error: it is
  // reported, and the iteration ends.
  lua_pushcfunction(L, NextEntry);
  lua_insert(L, -3);
  // Function, table and key are on the stack here, so base is the height below them. At the end
  // NextEntry returns nothing and the top equals base; a successful step leaves it two higher.
  const int base = lua_gettop(L) - 3;
  if (ProtectedScriptCall(L, 2, LUA_MULTRET) != 0 || lua_gettop(L) == base) return nullptr;
  // Stack: key, value. The value handle pins (and pops) the value, the key
  // handle the key.
  TLuaObjectWrapper* value = new TLuaObjectWrapper(L);
  *key = new TLuaObjectWrapper(L);
  return value;
}
