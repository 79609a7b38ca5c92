// Interning of strings and wide strings in one table. Both kinds hash the
// same way (over bytes or over 16-bit units) and never match each other.
// Besides its bucket's chain, every string is on one list in the order of
// allocation, which the collector sweeps: walking the table bucket by bucket
// would visit the strings in no order at all, a cache miss each.
#include "engine/script/lua/lstring.h"

#include <string.h>

#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lmem.h"

void luaS_freeall(lua_State *L) {
  luaM_freearray(L, G(L)->strt.hash, G(L)->strt.size, TString *);
}

void luaS_freestr(lua_State *L, TString *ts) {
  if (ts->tsv.tt == LUA_TWSTRING)
    luaM_free(L, ts, sizewstring(ts->tsv.len));
  else
    luaM_free(L, ts, sizestring(ts->tsv.len));
}

void luaS_unlink(lua_State *L, TString *ts) {
  stringtable *tb = &G(L)->strt;
  TString **p = &tb->hash[lmod(ts->tsv.hash, tb->size)];
  while (*p != ts) p = &(*p)->tsv.hnext;
  *p = ts->tsv.hnext;
  tb->nuse--;
}

void luaS_resize(lua_State *L, int newsize) {
  TString **newhash = luaM_newvector(L, newsize, TString *);
  stringtable *tb = &G(L)->strt;
  for (int i = 0; i < newsize; i++) newhash[i] = NULL;
  for (int i = 0; i < tb->size; i++) {
    TString *p = tb->hash[i];
    while (p) {
      TString *next = p->tsv.hnext;
      int h1 = lmod(p->tsv.hash, newsize);
      p->tsv.hnext = newhash[h1];
      newhash[h1] = p;
      p = next;
    }
  }
  luaM_freearray(L, tb->hash, tb->size, TString *);
  tb->size = newsize;
  tb->hash = newhash;
}

static void linkstring(lua_State *L, TString *ts) {
  global_State *g = G(L);
  stringtable *tb = &g->strt;
  TString **bucket = &tb->hash[lmod(ts->tsv.hash, tb->size)];
  ts->tsv.hnext = *bucket;
  *bucket = ts;
  ts->tsv.next = g->rootstr;
  g->rootstr = valtogco(ts);
  tb->nuse++;
  if (tb->nuse > cast(lu_int32, tb->size) && tb->size <= MAX_INT / 2) luaS_resize(L, tb->size * 2);
}

static lu_hash hashstr(const char *str, size_t l) {
  lu_hash h = cast(lu_hash, l);
  size_t step = (l >> 5) + 1;
  for (size_t l1 = l; l1 >= step; l1 -= step)
    h = h ^ ((h << 5) + (h >> 2) + cast(unsigned char, str[l1 - 1]));
  return h;
}

// The interned string of these bytes, or null. An empty text may come as a
// null pointer, which memcmp must not see.
static TString *findstr(lua_State *L, const char *str, size_t l, lu_hash h) {
  for (TString *ts = G(L)->strt.hash[lmod(h, G(L)->strt.size)]; ts != NULL; ts = ts->tsv.hnext) {
    if (ts->tsv.hash == h && ts->tsv.len == l && ts->tsv.tt == LUA_TSTRING &&
        (l == 0 || memcmp(str, getstr(ts), l) == 0))
      return ts;
  }
  return NULL;
}

TString *luaS_newpending(lua_State *L, size_t l) {
  if (l + 1 > MAX_SIZET - sizeof(TString)) luaD_throw_memerror(L);
  TString *ts = cast(TString *, luaM_malloc(L, sizestring(l)));
  ts->tsv.len = l;
  ts->tsv.marked = 0;
  ts->tsv.tt = LUA_TSTRING;
  ts->tsv.reserved = 0;
  cast(char *, ts + 1)[l] = '\0';
  return ts;
}

TString *luaS_intern(lua_State *L, TString *ts) {
  size_t l = ts->tsv.len;
  lu_hash h = hashstr(getstr(ts), l);
  TString *old = findstr(L, getstr(ts), l, h);
  if (old != NULL) {
    luaS_freestr(L, ts);
    return old;
  }
  ts->tsv.hash = h;
  linkstring(L, ts);
  return ts;
}

TString *luaS_newlstr(lua_State *L, const char *str, size_t l) {
  lu_hash h = hashstr(str, l);
  TString *ts = findstr(L, str, l, h);
  if (ts != NULL) return ts;
  ts = luaS_newpending(L, l);
  if (l) memcpy(ts + 1, str, l * sizeof(char));
  ts->tsv.hash = h;
  linkstring(L, ts);
  return ts;
}

TString *luaS_newlwstr(lua_State *L, const lua_WChar *str, size_t l) {
  lu_hash h = cast(lu_hash, l);
  size_t step = (l >> 5) + 1;
  for (size_t l1 = l; l1 >= step; l1 -= step) h = h ^ ((h << 5) + (h >> 2) + str[l1 - 1]);
  for (TString *ts = G(L)->strt.hash[lmod(h, G(L)->strt.size)]; ts != NULL; ts = ts->tsv.hnext) {
    if (ts->tsv.hash == h && ts->tsv.len == l && ts->tsv.tt == LUA_TWSTRING &&
        (l == 0 || memcmp(str, getwstr(ts), l * sizeof(lua_WChar)) == 0))
      return ts;
  }
  TString *ts = cast(TString *, luaM_malloc(L, sizewstring(l)));
  ts->tsv.len = l;
  ts->tsv.hash = h;
  ts->tsv.marked = 0;
  ts->tsv.tt = LUA_TWSTRING;
  ts->tsv.reserved = 0;
  lua_WChar *dst = cast(lua_WChar *, ts + 1);
  if (l) memcpy(dst, str, l * sizeof(lua_WChar));
  dst[l] = 0;
  linkstring(L, ts);
  return ts;
}

static Table *userdatameta(lua_State *L) {
  global_State *g = G(L);
  if (ttistable(&g->typetables[LUA_TUSERDATA])) return hvalue(&g->typetables[LUA_TUSERDATA]);
  return hvalue(&g->_defaultmeta);
}

Udata *luaS_newudata(lua_State *L, size_t s) {
  if (s > MAX_BLOCK_SIZE) luaD_throw_memerror(L);
  s = (s + 1) & ~cast(size_t, 1);  // payload rounds up to an even size
  Udata *u = cast(Udata *, luaM_malloc(L, sizeudata(s)));
  u->uv.marked = (1 << 1);  // not finalised: no __gc known yet
  u->uv.tt = LUA_TUSERDATA;
  u->uv.len = s;
  u->uv.metatable = userdatameta(L);
  u->uv.next = G(L)->rootudata;
  G(L)->rootudata = valtogco(u);
  return u;
}

// A reference userdata: one word of payload holding an outside pointer; its
// odd length marks it.
Udata *luaS_newudataref(lua_State *L, void *p) {
  Udata *u = cast(Udata *, luaM_malloc(L, sizeudata(sizeof(void *))));
  u->uv.marked = (1 << 1);
  u->uv.tt = LUA_TUSERDATA;
  u->uv.len = 1;
  u->uv.metatable = userdatameta(L);
  memcpy(u + 1, &p, sizeof(void *));
  u->uv.next = G(L)->rootudata;
  G(L)->rootudata = valtogco(u);
  return u;
}
