// Tables. Keys that are integers from 1 to the array size live in the array
// part; everything else in a hash part whose size is a power of two. A
// removed entry keeps its key (with a nil value) so that traversal can go on
// past it; the collector marks such keys dead, as their object may be freed.
#include "engine/script/lua/ltable.h"

#include <string.h>

#include "engine/script/lua/ldebug.h"
#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lgc.h"
#include "engine/script/lua/lmem.h"
#include "engine/script/lua/lstate.h"

// The node mask lives in padding: a table's size counts in the allocated
// bytes, which scripts see.
static_assert(sizeof(void *) != 8 || sizeof(Table) == 64);

#define MAXBITS 24
#define MAXASIZE (1 << MAXBITS)

#define hashpow2(t, n) (gnode(t, (n) & (t)->nodemask))
#define hashstr(t, str) hashpow2(t, (str)->tsv.hash)
#define hashboolean(t, p) hashpow2(t, p)
// For some types it is better to avoid modulus by a power of 2.
#define hashmod(t, n) (gnode(t, ((n) % ((t)->nodemask | 1))))
#define hashpointer(t, p) hashmod(t, cast(lu_hash, cast(uintptr_t, p) & UINT_MAX))

// Hashes the bits of the number itself: adding 1 first (to fold -0 into 0)
// would give every tiny number the hash of 1 and let such keys pile up in
// one chain.
static Node *hashnum(const Table *t, lua_Number n) {
  unsigned int a[sizeof(lua_Number) / sizeof(unsigned int)];
  if (n == 0) n = 0;  // -0 and 0 are the same key
  memcpy(a, &n, sizeof(a));
  for (size_t i = 1; i < sizeof(a) / sizeof(a[0]); i++) a[0] += a[i];
  return hashmod(t, cast(lu_hash, a[0]));
}

Node *luaH_mainposition(const Table *t, const TObject *key) {
  switch (ttype(key)) {
    case LUA_TNUMBER:
      return hashnum(t, nvalue(key));
    case LUA_TSTRING:
    case LUA_TWSTRING:
      return hashstr(t, tsvalue(key));
    case LUA_TBOOLEAN:
      return hashboolean(t, bvalue(key));
    case LUA_TLIGHTUSERDATA:
      return hashpointer(t, pvalue(key));
    default:
      return hashpointer(t, gcvalue(key));
  }
}

// The array index a key stands for, or -1.
static int arrayindex(const TObject *key) {
  if (ttisnumber(key)) {
    lua_Number n = nvalue(key);
    if (n >= 1 && n <= MAXASIZE) {
      int k = luai_numbertoint(n);
      if (cast(lua_Number, k) == n) return k;
    }
  }
  return -1;
}

// The node of a key the collector marked dead while its field was empty.
// The traversal may still stand on it (its field was cleared during the
// traversal), and the key is alive, since the caller holds it: the node is
// in the key's chain and matches by identity.
static const Node *deadkeynode(const Table *t, const TObject *key) {
  if (!iscollectable(key)) return NULL;
  for (const Node *n = luaH_mainposition(t, key); n; n = n->next) {
    if (ttype(gkey(n)) == LUA_TNONE && gcvalue(gkey(n)) == gcvalue(key)) return n;
  }
  return NULL;
}

// The position of a key in traversal order: array part first, then nodes.
static int luaH_index(lua_State *L, Table *t, StkId key) {
  if (ttisnil(key)) return -1;
  int i = arrayindex(key);
  if (0 < i && i <= t->sizearray) return i - 1;
  const Node *n;
  const TObject *v = luaH_get(t, key);
  if (v != &luaO_nilobject)
    n = cast(const Node *, cast(const char *, v) - offsetof(Node, i_val));
  else if ((n = deadkeynode(t, key)) == NULL)
    luaG_runerror(L, "invalid key for `next'");
  return cast(int, n - t->node) + t->sizearray;
}

int luaH_next(lua_State *L, Table *t, StkId key) {
  int i = luaH_index(L, t, key);
  for (i++; i < t->sizearray; i++) {
    if (!ttisnil(&t->array[i])) {
      setnvalue(key, cast(lua_Number, i + 1));
      setobj2s(key + 1, &t->array[i]);
      return 1;
    }
  }
  for (i -= t->sizearray; i < sizenode(t); i++) {
    if (!ttisnil(gval(gnode(t, i)))) {
      setobj2s(key, gkey(gnode(t, i)));
      setobj2s(key + 1, gval(gnode(t, i)));
      return 1;
    }
  }
  return 0;
}

static void computesizes(int nums[], int ntotal, int *narray, int *nhash) {
  int a = nums[0];
  int na = a;
  int n = (na == 0) ? -1 : 0;
  for (int i = 1; a < *narray && *narray >= twoto(i - 1); i++) {
    if (nums[i] > 0) {
      a += nums[i];
      if (a >= twoto(i - 1)) {
        n = i;
        na = a;
      }
    }
  }
  *nhash = ntotal - na;
  *narray = (n == -1) ? 0 : twoto(n);
}

static void countint(const TObject *key, int *nums, int *narray) {
  int k = arrayindex(key);
  if (k > 0) {
    nums[luaO_log2(k - 1) + 1]++;
    (*narray)++;
  }
}

static void numuse(const Table *t, const TObject *extra, int *narray, int *nhash) {
  int nums[MAXBITS + 1];
  int i, lg;
  int totaluse = 0;
  for (i = 0, lg = 0; lg <= MAXBITS; lg++) {
    int ttlg = twoto(lg);
    if (ttlg > t->sizearray) {
      ttlg = t->sizearray;
      if (i >= ttlg) break;
    }
    nums[lg] = 0;
    for (; i < ttlg; i++) {
      if (!ttisnil(&t->array[i])) {
        nums[lg]++;
        totaluse++;
      }
    }
  }
  for (; lg <= MAXBITS; lg++) nums[lg] = 0;
  *narray = totaluse;
  i = sizenode(t);
  while (i--) {
    const Node *n = &t->node[i];
    if (!ttisnil(gval(n))) {
      countint(gkey(n), nums, narray);
      totaluse++;
    }
  }
  if (extra) {  // the key being inserted
    countint(extra, nums, narray);
    totaluse++;
  }
  computesizes(nums, totaluse, narray, nhash);
}

static void setarrayvector(lua_State *L, Table *t, int size) {
  luaM_reallocvector(L, t->array, t->sizearray, size, TObject);
  for (int i = t->sizearray; i < size; i++) setnilvalue(&t->array[i]);
  t->sizearray = size;
}

static void setnodevector(lua_State *L, Table *t, int lsize) {
  if (lsize > MAXBITS) luaG_runerror(L, "table overflow");
  if (lsize == 0) {
    t->node = G(L)->dummynode;
    t->lsizenode = 0;
    t->nodemask = 0;
    t->firstfree = NULL;  // no free place in the shared empty node
    return;
  }
  int size = twoto(lsize);
  t->node = luaM_newvector(L, size, Node);
  for (int i = 0; i < size; i++) {
    t->node[i].next = NULL;
    setnilvalue(gkey(gnode(t, i)));
    setnilvalue(gval(gnode(t, i)));
  }
  t->lsizenode = cast(lu_byte, lsize);
  t->nodemask = cast(unsigned int, size - 1);
  t->firstfree = gnode(t, size);  // all positions are free (searched downward)
}

static void resize(lua_State *L, Table *t, int nasize, int nhsize) {
  int oldasize = t->sizearray;
  int oldhsize = t->lsizenode;
  Node *nold = t->node;
  bool olddummy = (nold == G(L)->dummynode);
  if (nasize > oldasize) setarrayvector(L, t, nasize);
  // The new hash part is made before the old one is released so that a
  // memory error leaves the table whole.
  setnodevector(L, t, nhsize);
  if (nasize < oldasize) {
    t->sizearray = nasize;
    for (int i = nasize; i < oldasize; i++) {
      if (!ttisnil(&t->array[i])) setobjt2t(luaH_setnum(L, t, i + 1), &t->array[i]);
    }
    luaM_reallocvector(L, t->array, oldasize, nasize, TObject);
  }
  for (int i = twoto(oldhsize) - 1; i >= 0; i--) {
    Node *old = nold + i;
    if (!ttisnil(gval(old))) setobjt2t(luaH_set(L, t, gkey(old)), gval(old));
  }
  if (!olddummy) {
    luaM_freearray(L, nold, twoto(oldhsize), Node);
    G(L)->tableepoch++;
  }
}

static void rehash(lua_State *L, Table *t, const TObject *extra) {
  int nasize, nhsize;
  numuse(t, extra, &nasize, &nhsize);
  resize(L, t, nasize, luaO_log2(nhsize) + 1);
}

Table *luaH_new(lua_State *L, int narray, int lnhash) {
  if (narray > MAXASIZE) luaG_runerror(L, "table overflow");
  Table *t = luaM_new(L, Table);
  global_State *g = G(L);
  // While the state is being opened the type tables do not exist yet.
  if (ttistable(&g->typetables[LUA_TTABLE]))
    t->metatable = hvalue(&g->typetables[LUA_TTABLE]);
  else if (ttistable(&g->_defaultmeta))
    t->metatable = hvalue(&g->_defaultmeta);
  else
    t->metatable = NULL;
  t->flags = cast(lu_byte, ~0);
  t->oldstringsonly = 0;
  t->array = NULL;
  t->sizearray = 0;
  t->lsizenode = 0;
  t->nodemask = 0;
  t->node = g->dummynode;
  t->firstfree = NULL;
  t->gclist = NULL;
  luaC_link(L, valtogco(t), LUA_TTABLE);
  setarrayvector(L, t, narray);
  setnodevector(L, t, lnhash);
  return t;
}

void luaH_free(lua_State *L, Table *t) {
  if (t->node != G(L)->dummynode) {
    luaM_freearray(L, t->node, sizenode(t), Node);
    G(L)->tableepoch++;
  }
  luaM_freearray(L, t->array, t->sizearray, TObject);
  luaM_freelem(L, t);
}

static Node *getfreepos(Table *t) {
  if (t->firstfree == NULL) return NULL;
  while (t->firstfree > t->node) {
    t->firstfree--;
    if (ttisnil(gkey(t->firstfree))) return t->firstfree;
  }
  return NULL;
}

// Inserts a key not present in the table. When the main position is taken,
// a colliding node not in its own main position moves to a free place;
// otherwise the new key takes the free place.
static TObject *newkey(lua_State *L, Table *t, const TObject *key) {
  Node *mp = luaH_mainposition(t, key);
  if (!ttisnil(gval(mp)) || t->node == G(L)->dummynode) {
    Node *n = getfreepos(t);
    if (n == NULL) {
      rehash(L, t, key);
      return luaH_set(L, t, key);
    }
    Node *othern = luaH_mainposition(t, gkey(mp));
    if (othern != mp) {
      while (othern->next != mp) othern = othern->next;
      othern->next = n;
      *n = *mp;
      mp->next = NULL;
      setnilvalue(gval(mp));
    } else {
      n->next = mp->next;
      mp->next = n;
      mp = n;
    }
  }
  setobj2t(gkey(mp), key);
  return gval(mp);
}

static const TObject *luaH_getany(Table *t, const TObject *key) {
  if (ttisnil(key)) return &luaO_nilobject;
  Node *n = luaH_mainposition(t, key);
  do {
    if (luaO_rawequalObj(gkey(n), key)) return gval(n);
    n = n->next;
  } while (n);
  return &luaO_nilobject;
}

const TObject *luaH_getnum(Table *t, int key) {
  if (1 <= key && key <= t->sizearray) return &t->array[key - 1];
  lua_Number nk = cast(lua_Number, key);
  Node *n = hashnum(t, nk);
  do {
    if (ttisnumber(gkey(n)) && nvalue(gkey(n)) == nk) return gval(n);
    n = n->next;
  } while (n);
  return &luaO_nilobject;
}

const TObject *luaH_get(Table *t, const TObject *key) {
  switch (ttype(key)) {
    case LUA_TSTRING:
      return luaH_getstr(t, tsvalue(key));
    case LUA_TNUMBER: {
      lua_Number n = nvalue(key);
      if (n >= INT_MIN && n <= INT_MAX) {
        int k = luai_numbertoint(n);
        if (cast(lua_Number, k) == n) return luaH_getnum(t, k);
      }
      return luaH_getany(t, key);
    }
    default:
      return luaH_getany(t, key);
  }
}

TObject *luaH_set(lua_State *L, Table *t, const TObject *key) {
  const TObject *p = luaH_get(t, key);
  t->flags = 0;
  t->oldstringsonly = 0;
  if (p != &luaO_nilobject) return cast(TObject *, p);
  if (ttisnil(key))
    luaG_runerror(L, "table index is nil");
  else if (ttisnumber(key) && nvalue(key) != nvalue(key))
    luaG_runerror(L, "table index is NaN");
  return newkey(L, t, key);
}

TObject *luaH_setnum(lua_State *L, Table *t, int key) {
  const TObject *p = luaH_getnum(t, key);
  t->oldstringsonly = 0;
  if (p != &luaO_nilobject) return cast(TObject *, p);
  TObject k;
  setnvalue(&k, cast(lua_Number, key));
  return newkey(L, t, &k);
}

lua_Number luaH_maxn(Table *t) {
  lua_Number max = 0;
  for (int i = t->sizearray; i > 0; i--) {
    if (!ttisnil(&t->array[i - 1])) {
      max = i;
      break;
    }
  }
  if (t->node != NULL) {
    for (int i = sizenode(t) - 1; i >= 0; i--) {
      Node *n = gnode(t, i);
      if (ttisnumber(gkey(n)) && !ttisnil(gval(n)) && nvalue(gkey(n)) > max) max = nvalue(gkey(n));
    }
  }
  return max;
}
