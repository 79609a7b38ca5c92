// Metamethod lookup. Tables and full userdata carry metatables; every other
// value has none for events (its type table only serves indexing).
#include "engine/script/lua/ltm.h"

#include <string.h>

#include "engine/script/lua/lstate.h"
#include "engine/script/lua/lstring.h"
#include "engine/script/lua/ltable.h"

// Gives each metamethod event its interned name and finds a value's handler by that name in its
// metatable. The type names are indexed by tag, so tags 2 and 7 both read "userdata".
const char *const luaT_typenames[] = {"nil",    "boolean",  "userdata", "number",
                                      "string", "table",    "function", "userdata",
                                      "thread", "wstring",  "proto",    "upval"};

void luaT_init(lua_State *L) {
  // Must keep the order of TMS: the index is the event, so "__eq" at 4 is TM_EQ.
  static const char *const luaT_eventname[] = {
      "__index", "__newindex", "__gc", "__mode", "__eq",  "__add",    "__sub", "__mul",
      "__div",   "__pow",      "__unm", "__lt",  "__le", "__concat", "__call"};
  for (int i = 0; i < TM_N; i++) {
    G(L)->tmname[i] = luaS_new(L, luaT_eventname[i]);
    luaS_fix(G(L)->tmname[i]);
  }
}

// A missing handler gives the nil object, not NULL as fasttm does.
const TObject *luaT_gettmbyobj(lua_State *L, const TObject *o, TMS event) {
  TString *ename = G(L)->tmname[event];
  switch (ttype(o)) {
    case LUA_TTABLE:
      return luaH_getstr(hvalue(o)->metatable, ename);
    case LUA_TUSERDATA:
      return luaH_getstr(uvalue(o)->uv.metatable, ename);
    default:
      return &luaO_nilobject;
  }
}
