// The stop-the-world mark-and-sweep collector.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LGC_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LGC_H

#include "engine/script/lua/lobject.h"

// Mark bits: bit 0 marked, bit 1 (userdata) not yet finalised, bit 2 weak
// keys, bit 3 weak values, bit 4 fixed (never collected).
#define luaC_checkGC(L)                                                       \
  {                                                                           \
    if (G(L)->nblocks >= G(L)->GCthreshold || G(L)->gcstress) luaC_collectgarbage(L); \
  }

void luaC_separateudata(lua_State *L);
void luaC_callGCTM(lua_State *L);
void luaC_sweep(lua_State *L, int all);
// Collects as the heap's growth asks: the old strings are swept only now
// and then (see sweepstrings).
void luaC_collectgarbage(lua_State *L);
// Collects everything unreachable.
void luaC_fullgc(lua_State *L);
void luaC_link(lua_State *L, GCObject *o, lu_byte tt);

#endif
