// Writing and loading compiled chunks.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LUNDUMP_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LUNDUMP_H

#include "engine/script/lua/lobject.h"
#include "engine/script/lua/lzio.h"

// Declares the markers that LoadHeader checks at the start of a compiled chunk, and the functions
// that write and load such chunks.
#define LUA_SIGNATURE "\033Lua"
#define VERSION 0x50
#define VERSION0 0x50
#define TEST_NUMBER ((lua_Number)3.14159265358979323846E7)

Proto *luaU_undump(lua_State *L, ZIO *Z, Mbuffer *buff);
void luaU_dump(lua_State *L, const Proto *Main, lua_Chunkwriter w, void *data);
int luaU_endianness(void);

#endif
