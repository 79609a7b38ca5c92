// Every allocation, resize and release of the interpreter passes through
// luaM_realloc, which calls the state's allocation hook and keeps the count
// of allocated bytes that drives the collector.
#include "engine/script/lua/lmem.h"

#include "engine/script/lua/ldebug.h"
#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lstate.h"

#define MINSIZEARRAY 4

void *luaM_growaux(lua_State *L, void *block, int *size, int size_elems, int limit,
                   const char *errormsg) {
  void *newblock;
  int newsize = (*size) * 2;
  if (newsize < MINSIZEARRAY)
    newsize = MINSIZEARRAY;
  else if (*size >= limit / 2) {
    if (*size < limit - MINSIZEARRAY)
      newsize = limit;
    else
      luaG_runerror(L, errormsg);
  }
  newblock = luaM_realloc(L, block, cast(lu_mem, *size) * cast(lu_mem, size_elems),
                          cast(lu_mem, newsize) * cast(lu_mem, size_elems));
  *size = newsize;
  return newblock;
}

void *luaM_realloc(lua_State *L, void *block, lu_mem oldsize, lu_mem size) {
  global_State *g = G(L);
  if (size >= MAX_BLOCK_SIZE) luaG_runerror(L, "memory allocation error: block too big");
  void *result = (*g->frealloc)(g->ud, block, oldsize, size, 0, L->allockind);
  if (size == 0) {
    result = NULL;
  } else if (result == NULL) {
    luaD_throw(L, LUA_ERRMEM);
  }
  g->nblocks = g->nblocks - oldsize + size;
  return result;
}
