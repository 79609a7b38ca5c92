// Calls, returns, errors, protected calls, coroutines and stack growth.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LDO_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LDO_H

#include "engine/script/lua/lobject.h"
#include "engine/script/lua/lstate.h"
#include "engine/script/lua/lzio.h"

// The private exception that carries an error to the nearest protected call.
// It holds only the status; the error object is on the stack.
struct LuaException {
  int status;
};

// Status of a protected run ended by some other C++ exception; reported to
// callers as a run-time error with the message "C++ exception".
#define LUAI_ERRFOREIGN 6

#define luaD_checkstack(L, n) \
  if ((char *)L->stack_last - (char *)L->top <= (n) * (int)sizeof(TObject)) luaD_growstack(L, n)

#define incr_top(L)       \
  {                       \
    luaD_checkstack(L, 1); \
    L->top++;             \
  }

#define savestack(L, p) ((char *)(p) - (char *)L->stack)
#define restorestack(L, n) ((TObject *)((char *)L->stack + (n)))
#define saveci(L, p) ((char *)(p) - (char *)L->base_ci)
#define restoreci(L, n) ((CallInfo *)((char *)L->base_ci + (n)))

typedef void (*Pfunc)(lua_State *L, void *ud);

void luaD_resetprotection(lua_State *L);
int luaD_protectedparser(lua_State *L, ZIO *z, int bin);
void luaD_callhook(lua_State *L, int event, int line);
StkId luaD_precall(lua_State *L, StkId func);
void luaD_call(lua_State *L, StkId func, int nResults);
int luaD_pcall(lua_State *L, Pfunc func, void *u, ptrdiff_t oldtop, ptrdiff_t ef);
void luaD_poscall(lua_State *L, int wanted, StkId firstResult);
void luaD_reallocCI(lua_State *L, int newsize);
void luaD_reallocstack(lua_State *L, int newsize);
void luaD_growstack(lua_State *L, int n);

[[noreturn]] void luaD_throw(lua_State *L, int errcode);
[[noreturn]] inline void luaD_throw_memerror(lua_State *L) { luaD_throw(L, LUA_ERRMEM); }
int luaD_rawrunprotected(lua_State *L, Pfunc f, void *ud);
void luaD_seterrorobj(lua_State *L, int errcode, StkId oldtop);

// Native nesting guard shared by every thread of a state.
void luaD_enterC(lua_State *L);
inline void luaD_leaveC(lua_State *L) { G(L)->cdepth--; }

#endif
