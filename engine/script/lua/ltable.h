// Tables: an array part for small positive integer keys and a hash part of
// chained nodes with a free-position pointer.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LTABLE_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LTABLE_H

#include "engine/script/lua/lobject.h"

#define gnode(t, i) (&(t)->node[i])
#define gkey(n) (&(n)->i_key)
#define gval(n) (&(n)->i_val)

const TObject *luaH_getnum(Table *t, int key);
TObject *luaH_setnum(lua_State *L, Table *t, int key);
// Inline: most reads of the virtual machine are of a string key.
inline const TObject *luaH_getstr(Table *t, TString *key) {
  Node *n = gnode(t, key->tsv.hash & t->nodemask);
  do {
    if (ttisstring(gkey(n)) && gcvalue(gkey(n)) == cast(GCObject *, key)) return gval(n);
    n = n->next;
  } while (n);
  return &luaO_nilobject;
}
const TObject *luaH_get(Table *t, const TObject *key);
TObject *luaH_set(lua_State *L, Table *t, const TObject *key);
Table *luaH_new(lua_State *L, int narray, int lnhash);
void luaH_free(lua_State *L, Table *t);
int luaH_next(lua_State *L, Table *t, StkId key);
lua_Number luaH_maxn(Table *t);

Node *luaH_mainposition(const Table *t, const TObject *key);

#endif
