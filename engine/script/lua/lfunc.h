// Prototypes, closures and upvalues.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LFUNC_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LFUNC_H

#include "engine/script/lua/lobject.h"

// Gives the allocation sizes of closures and declares their life cycle, with that of prototypes
// and upvalues. The struct already includes one upvalue slot, hence n-1.
#define sizeCclosure(n) (cast(int, sizeof(CClosure)) + cast(int, sizeof(TObject) * ((n)-1)))
// Lua closures hold pointers to shared upvalues, whereas C closures store the values themselves.
#define sizeLclosure(n) (cast(int, sizeof(LClosure)) + cast(int, sizeof(TObject *) * ((n)-1)))

Proto *luaF_newproto(lua_State *L);
Closure *luaF_newCclosure(lua_State *L, int nelems);
Closure *luaF_newLclosure(lua_State *L, int nelems, TObject *e);
UpVal *luaF_findupval(lua_State *L, StkId level);
void luaF_close(lua_State *L, StkId level);
void luaF_freeproto(lua_State *L, Proto *f);
void luaF_freeclosure(lua_State *L, Closure *c);
const char *luaF_getlocalname(const Proto *func, int local_number, int pc);

#endif
