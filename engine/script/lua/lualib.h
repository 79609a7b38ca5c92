// Openers of the script language's standard libraries. A script state of the
// engine opens base (with coroutine), string and table, in that order.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LUALIB_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LUALIB_H

#include "engine/script/lua/lua.h"

#ifndef LUALIB_API
#define LUALIB_API LUA_API
#endif

#define LUA_COLIBNAME "coroutine"
#define LUA_STRLIBNAME "string"
#define LUA_TABLIBNAME "table"

// Base functions, _G, _VERSION, newproxy, coroutine, _LOADED and the
// registry names of the per-type tables ("_boolean" ... "_wstring").
LUALIB_API int luaopen_base(lua_State *L);
// The string table with pack and unpack; it becomes the strings' type table.
LUALIB_API int luaopen_string(lua_State *L);
LUALIB_API int luaopen_table(lua_State *L);

// Opens base, string and table in the engine's order and leaves the stack
// as it was.
LUALIB_API void luaL_openenginelibs(lua_State *L);

#endif  // KESTRANE_ENGINE_SCRIPT_LUA_LUALIB_H
