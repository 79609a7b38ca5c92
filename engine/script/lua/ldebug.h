// Debug interface support, run-time error messages and the code checker.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LDEBUG_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LDEBUG_H

#include "engine/script/lua/lstate.h"

// Holds the shared arithmetic on instruction positions, lines and hook counts, and declares the
// error raisers and the code checker. pcRel subtracts one because a saved pc has already moved
// past its instruction.
#define pcRel(pc, p) (cast(int, (pc) - (p)->code) - 1)
// Gives 0 when the prototype carries no line data.
#define getline(f, pc) (((f)->lineinfo) ? (f)->lineinfo[pc] : 0)
#define resethookcount(L) (L->hookcount = L->basehookcount)

void luaG_inithooks(lua_State *L);
// This and the other noreturn functions leave by exception or end the process, so no code after a
// call to them runs.
[[noreturn]] void luaG_typeerror(lua_State *L, const TObject *o, const char *opname);
[[noreturn]] void luaG_concaterror(lua_State *L, StkId p1, StkId p2);
[[noreturn]] void luaG_aritherror(lua_State *L, const TObject *p1, const TObject *p2);
[[noreturn]] void luaG_ordererror(lua_State *L, const TObject *p1, const TObject *p2);
[[noreturn]] void luaG_runerror(lua_State *L, const char *fmt, ...);
[[noreturn]] void luaG_errormsg(lua_State *L);
int luaG_checkcode(const Proto *pt);
int luaG_currentline(lua_State *L, CallInfo *ci);

#endif
