// Interning of strings and wide strings in one table. Both kinds hash the
// same way (over bytes or over 16-bit units) and never match each other.
// Besides its slot in the table, every string is on one of two lists in the
// order of allocation (young, then old once it survived a collection), which
// the collector sweeps: walking the table slot by slot would visit the
// strings in no order at all, a cache miss each.
#include "engine/script/lua/lstring.h"

#include <string.h>

#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lmem.h"

static size_t slotcount(const stringtable *tb) { return cast(size_t, 2) * tb->size; }

static lu_mem tablebytes(size_t nslots) {
  return cast(lu_mem, nslots) * (sizeof(TString *) + sizeof(lu_byte));
}

void luaS_freeall(lua_State *L) {
  stringtable *tb = &G(L)->strt;
  if (tb->slot) luaM_free(L, tb->slot, tablebytes(slotcount(tb)));
}

void luaS_freestr(lua_State *L, TString *ts) {
  if (ts->tsv.tt == LUA_TWSTRING)
    luaM_free(L, ts, sizewstring(ts->tsv.len));
  else
    luaM_free(L, ts, sizestring(ts->tsv.len));
}

// The first slot to probe for a hash: its high bits after a multiplicative
// scramble, as similar texts may differ in few bits of their hash.
static size_t homeslot(const stringtable *tb, lu_hash h) {
  return cast(lu_hash, h * 2654435769u) >> (32 - tb->slotbits);
}

static lu_byte hashtag(lu_hash h) { return cast(lu_byte, 0x80 | (h & 0x7f)); }

#define REMOVEDTAG 1
#define holdsstring(tb, i) ((tb)->tag[i] & 0x80)

#define nextslot(tb, i) (((i) + 1) & ((cast(size_t, 1) << (tb)->slotbits) - 1))

static void putslot(stringtable *tb, TString *ts, lu_hash h) {
  size_t i = homeslot(tb, h);
  while (holdsstring(tb, i)) i = nextslot(tb, i);
  if (tb->tag[i] == REMOVEDTAG) tb->nremoved--;
  tb->tag[i] = hashtag(h);
  tb->slot[i] = ts;
}

// The slot keeps a mark that probes pass over: moving the later strings of
// the probe run back would read each of them, a cache miss apiece.
static void unlinkstring(stringtable *tb, TString *ts) {
  size_t i = homeslot(tb, ts->tsv.hash);
  while (tb->slot[i] != ts || !holdsstring(tb, i)) i = nextslot(tb, i);
  tb->tag[i] = REMOVEDTAG;
  tb->nremoved++;
  tb->nuse--;
}

// Empties the table and puts every string of the string lists in it: the
// lists run in allocation order, near enough to the order in memory.
static void refill(lua_State *L) {
  stringtable *tb = &G(L)->strt;
  memset(tb->tag, 0, slotcount(tb));
  tb->nremoved = 0;
  for (GCObject *o = G(L)->rootstr; o != NULL; o = o->gch.next) putslot(tb, gcotots(o), gcotots(o)->tsv.hash);
  for (GCObject *o = G(L)->oldstr; o != NULL; o = o->gch.next) putslot(tb, gcotots(o), gcotots(o)->tsv.hash);
}

// Unlinking costs a probe at a random slot per string; when most of the
// table died, filling it again from the survivors is cheaper. So it is when
// the marks of removed strings fill a quarter of the slots, which would
// lengthen every probe.
void luaS_freedead(lua_State *L, GCObject *dead, lu_int32 ndead) {
  stringtable *tb = &G(L)->strt;
  if (ndead > tb->nuse - ndead || tb->nremoved + ndead > slotcount(tb) / 4) {
    refill(L);
    tb->nuse -= ndead;
  } else {
    for (GCObject *o = dead; o != NULL; o = o->gch.next) unlinkstring(tb, gcotots(o));
  }
  while (dead != NULL) {
    GCObject *next = dead->gch.next;
    luaS_freestr(L, gcotots(dead));
    dead = next;
  }
}

void luaS_resize(lua_State *L, int newsize) {
  stringtable *tb = &G(L)->strt;
  size_t nslots = cast(size_t, 2) * newsize;
  // One block: the pointers, then the tags. The old one goes only once the
  // new one exists, as the allocation may fail.
  char *block = cast(char *, luaM_malloc(L, tablebytes(nslots)));
  if (tb->slot) luaM_free(L, tb->slot, tablebytes(slotcount(tb)));
  tb->slot = cast(TString **, block);
  tb->tag = cast(lu_byte *, block + nslots * sizeof(TString *));
  tb->size = newsize;
  tb->slotbits = luaO_log2(cast(unsigned int, nslots));
  refill(L);
}

static void linkstring(lua_State *L, TString *ts) {
  global_State *g = G(L);
  stringtable *tb = &g->strt;
  putslot(tb, ts, ts->tsv.hash);
  ts->tsv.next = g->rootstr;
  g->rootstr = valtogco(ts);
  tb->nuse++;
  if (tb->nuse > cast(lu_int32, tb->size) && tb->size <= MAX_INT / 2) luaS_resize(L, tb->size * 2);
}

static lu_hash hashstr(const char *str, size_t l) {
  lu_hash h = cast(lu_hash, l);
  size_t step = luaS_hashstride(l);
  for (size_t l1 = l; l1 >= step; l1 -= step) h = luaS_hashstep(h, str[l1 - 1]);
  return h;
}

void luaS_prefetch(lua_State *L, lu_hash h) {
  const stringtable *tb = &G(L)->strt;
  __builtin_prefetch(&tb->tag[homeslot(tb, h)]);
}

// The interned string of the kind tt with these l characters (unitsize
// bytes each), or null. An empty text may come as a null pointer, which
// memcmp must not see.
static TString *findstr(lua_State *L, int tt, const void *text, size_t l, size_t unitsize, lu_hash h) {
  const stringtable *tb = &G(L)->strt;
  lu_byte tag = hashtag(h);
  for (size_t i = homeslot(tb, h); tb->tag[i] != 0; i = nextslot(tb, i)) {
    if (tb->tag[i] != tag) continue;
    TString *ts = tb->slot[i];
    if (ts->tsv.hash == h && ts->tsv.len == l && ts->tsv.tt == tt &&
        (l == 0 || memcmp(text, ts + 1, l * unitsize) == 0))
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

TString *luaS_intern(lua_State *L, TString *ts) { return luaS_internhashed(L, ts, hashstr(getstr(ts), ts->tsv.len)); }

TString *luaS_internhashed(lua_State *L, TString *ts, lu_hash h) {
  size_t l = ts->tsv.len;
  TString *old = findstr(L, LUA_TSTRING, getstr(ts), l, 1, h);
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
  TString *ts = findstr(L, LUA_TSTRING, str, l, 1, h);
  if (ts != NULL) return ts;
  ts = luaS_newpending(L, l);
  if (l) memcpy(ts + 1, str, l * sizeof(char));
  ts->tsv.hash = h;
  linkstring(L, ts);
  return ts;
}

TString *luaS_newlwstr(lua_State *L, const lua_WChar *str, size_t l) {
  lu_hash h = cast(lu_hash, l);
  size_t step = luaS_hashstride(l);
  for (size_t l1 = l; l1 >= step; l1 -= step) h = h ^ ((h << 5) + (h >> 2) + str[l1 - 1]);
  TString *ts = findstr(L, LUA_TWSTRING, str, l, sizeof(lua_WChar), h);
  if (ts != NULL) return ts;
  ts = cast(TString *, luaM_malloc(L, sizewstring(l)));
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
