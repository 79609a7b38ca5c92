// Metamethod events and their lookup.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LTM_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LTM_H

#include "engine/script/lua/lobject.h"
#include "engine/script/lua/ltable.h"

// Order matters: the fast-access events come first (table flags cache them).
enum TMS {
  TM_INDEX,
  TM_NEWINDEX,
  TM_GC,
  TM_MODE,
  TM_EQ,  // last of the fast-access events
  TM_ADD,
  TM_SUB,
  TM_MUL,
  TM_DIV,
  TM_POW,
  TM_UNM,
  TM_LT,
  TM_LE,
  TM_CONCAT,
  TM_CALL,
  TM_N
};

#define gfasttm(g, et, e) \
  (((et)->flags & (1u << (e))) ? NULL : luaT_gettm(et, e, (g)->tmname[e]))
#define fasttm(l, et, e) gfasttm(G(l), et, e)

// Caches the absence of the fast-access events in the table's flags. Inline:
// every method call through an __index table comes here.
inline const TObject *luaT_gettm(Table *events, TMS event, TString *ename) {
  const TObject *tm = luaH_getstr(events, ename);
  if (ttisnil(tm)) {
    events->flags |= cast(lu_byte, 1u << event);
    return NULL;
  }
  return tm;
}
const TObject *luaT_gettmbyobj(lua_State *L, const TObject *o, TMS event);
void luaT_init(lua_State *L);

extern const char *const luaT_typenames[];

#endif
