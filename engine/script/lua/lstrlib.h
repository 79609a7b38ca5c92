// Functions of the string library that live in files of their own; the
// library's opener (lstrlib.cpp) registers them.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LSTRLIB_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LSTRLIB_H

#include "engine/script/lua/lua.h"

namespace strlib {

// string.format with the engine's options (lformatlib.cpp).
int Format(lua_State *L);

// Pattern matching (lpatternlib.cpp).
int Find(lua_State *L);
int GFind(lua_State *L);
int GSub(lua_State *L);

// Binary packing (lpack.cpp).
int Pack(lua_State *L);
int Unpack(lua_State *L);

}  // namespace strlib

#endif  // KESTRANE_ENGINE_SCRIPT_LUA_LSTRLIB_H
