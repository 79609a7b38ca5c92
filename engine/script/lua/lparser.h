// The parser's expression descriptors and function state.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LPARSER_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LPARSER_H

#include "engine/script/lua/llimits.h"
#include "engine/script/lua/lobject.h"
#include "engine/script/lua/lzio.h"

enum expkind {
  VVOID,      // no value
  VNIL,
  VTRUE,
  VFALSE,
  VK,         // info = index of constant in `k'
  VLOCAL,     // info = local register
  VUPVAL,     // info = index of upvalue in `upvalues'
  VGLOBAL,    // info = index of global name in `k'
  VINDEXED,   // info = table register; aux = index register (or `k')
  VJMP,       // info = instruction pc
  VRELOCABLE, // info = instruction pc
  VNONRELOC,  // info = result register
  VCALL       // info = result register
};

struct expdesc {
  expkind k;
  int info, aux;
  int t;  // patch list of `exit when true'
  int f;  // patch list of `exit when false'
};

struct BlockCnt;
struct LexState;

struct FuncState {
  Proto *f;
  Table *h;  // constants to their indices
  FuncState *prev;
  LexState *ls;
  lua_State *L;
  BlockCnt *bl;
  int pc;
  int lasttarget;  // pc of the last jump target
  int jpc;         // list of pending jumps to `pc'
  int freereg;
  int nk;
  int np;
  int nlocvars;
  int nactvar;
  expdesc upvalues[MAXUPVALUES];
  int actvar[MAXVARS];
};

Proto *luaY_parser(lua_State *L, ZIO *z, Mbuffer *buff);

#endif
