/*
 * Reads typed settings for a window from Lua, falling back to a chain of shared style tables. Each
 * getter calls Lookup, which leaves the found value on the script stack; the getter converts that
 * value and takes it off again. When Lookup finds nothing it leaves the stack level, and the
 * getter returns its fallback or null.
 */
#include "engine/windows/window_style.h"

#include "engine/foundation/rect.h"
#include "engine/foundation/trace_log.h"
#include "engine/script/lua_function.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/script/lua_table.h"

namespace {

// Pushes t[key] read raw from the table at index.
void RawField(lua_State* L, int index, const TString& key) {
  lua_pushvalue(L, index);
  LuaPushString(L, key);
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

void RawGlobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_rawget(L, LUA_GLOBALSINDEX);
}

}  // namespace

// A view without a table handle finds nothing, not even in the default style. Only nil counts as
// missing, so an explicit false in the window's table hides a true in the default style.
bool TWindowStyle::Lookup(const TString& key) const {
  if (!table_) return false;
  lua_State* L = table_->GetState();
  const int base = lua_gettop(L);
  table_->Push();
  // The window's own table; a window made without one reads the globals.
  if (lua_istable(L, -1)) {
    RawField(L, -1, key);
  } else {
    RawGlobal(L, key.CStr());
  }
  if (!lua_isnil(L, -1)) {
    lua_remove(L, -2);
    return true;
  }
  lua_settop(L, base);
  RawGlobal(L, "gCurrentDefaultStyle");
  for (int links = 1; lua_istable(L, -1); ++links) {
    // The 64th table is still searched; the 65th ends the walk.
    if (links > kMaxStyleLinks) {
      TraceLog("ERROR: style chain longer than %d tables looking up '%s'", kMaxStyleLinks, key.CStr());
      break;
    }
    RawField(L, -1, key);
    if (!lua_isnil(L, -1)) {
      lua_remove(L, -2);
      return true;
    }
    lua_pop(L, 1);
    // The parent takes the place of the table just searched, so the stack does not grow with the
    // chain. A parent that is not a table ends the loop.
    RawField(L, -1, "parent");
    lua_remove(L, -2);
  }
  lua_settop(L, base);
  return false;
}

double TWindowStyle::GetNumber(const TString& key, double fallback) const {
  if (!Lookup(key)) return fallback;
  lua_State* L = table_->GetState();
  const double value = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return value;
}

int32_t TWindowStyle::GetInt(const TString& key, int32_t fallback) const {
  return ClampToInt32(GetNumber(key, static_cast<double>(fallback)));
}

TString TWindowStyle::GetString(const TString& key, const TString& fallback) const {
  if (!Lookup(key)) return fallback;
  lua_State* L = table_->GetState();
  TString value = LuaToTString(L, -1);
  lua_pop(L, 1);
  return value;
}

bool TWindowStyle::GetBool(const TString& key, bool fallback) const {
  if (!Lookup(key)) return fallback;
  lua_State* L = table_->GetState();
  bool value = false;
  switch (lua_type(L, -1)) {
    case LUA_TBOOLEAN:
      value = lua_toboolean(L, -1) != 0;
      break;
    case LUA_TNUMBER:
      value = lua_tonumber(L, -1) != 0;
      break;
    case LUA_TSTRING:
      TraceLog("PopBool used on lua string %s", LuaToTString(L, -1).CStr());
      break;
    default:
      TraceLog("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)", lua_type(L, -1));
      break;
  }
  lua_pop(L, 1);
  return value;
}

TLuaTable* TWindowStyle::GetTable(const TString& key) const {
  if (!Lookup(key)) return nullptr;
  // The new handle takes the value off the stack, so no pop is needed here.
  return new TLuaTable(table_->GetState());
}

TLuaFunction* TWindowStyle::GetFunction(const TString& key) const {
  if (!Lookup(key)) return nullptr;
  return new TLuaFunction(table_->GetState());
}
