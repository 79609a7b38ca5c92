#pragma once
// Chunks that many script states load (the animation library every animated
// sprite's state runs, the table dumper every state starts with) are
// compiled once per process: a later load of the same text under the same
// name reads the compiled chunk, which keeps the source name and line
// numbers, instead of parsing the text again.
#include <cstddef>

struct lua_State;

// luaL_loadbuffer through the cache; a text that does not compile is
// loaded (and reported) as luaL_loadbuffer loads it.
int LoadBufferCached(lua_State* L, const char* text, size_t size, const char* name);
