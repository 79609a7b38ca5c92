// The collector: marks from the roots through a grey list (no recursion, so
// deep structures cannot overflow the native stack), preserves unreachable
// userdata that have finalisers, clears weak tables, sweeps, and then runs
// the finalisers.
//
// [SECTION] Marking
// [SECTION] Weak tables and finalisable userdata
// [SECTION] Sweeping
// [SECTION] Finalisers and the collection cycle
#include "engine/script/lua/lgc.h"

#include <string.h>

#include "engine/script/lua/ldebug.h"
#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lfunc.h"
#include "engine/script/lua/lmem.h"
#include "engine/script/lua/lstate.h"
#include "engine/script/lua/lstring.h"
#include "engine/script/lua/ltable.h"
#include "engine/script/lua/ltm.h"

struct lua_GCMarkState {
  GCObject *tmark;  // grey list
  GCObject *wk;     // tables with weak keys
  GCObject *wv;     // tables with weak values
  GCObject *wkv;    // tables with both
  global_State *g;
  lua_State *thread;  // the thread just traversed (for the mark hook)
  bool full;          // the old strings are swept too
};
typedef lua_GCMarkState GCState;

#define setbit(x, b) ((x) |= (1 << (b)))
#define resetbit(x, b) ((x) &= cast(lu_byte, ~(1 << (b))))
#define testbit(x, b) ((x) & (1 << (b)))

#define unmark(x) resetbit((x)->gch.marked, 0)
#define ismarked(x) ((x)->gch.marked & ((1 << 4) | 1))

#define stringmark(s) setbit((s)->tsv.marked, 0)

#define isfinalized(u) (!testbit((u)->uv.marked, 1))
#define markfinalized(u) resetbit((u)->uv.marked, 1)

#define KEYWEAKBIT 1
#define VALUEWEAKBIT 2
#define KEYWEAK (1 << KEYWEAKBIT)
#define VALUEWEAK (1 << VALUEWEAKBIT)

// A sweep limit larger than any mark: frees everything.
#define ALLOBJECTS 256

#define isstringtt(t) ((t) == LUA_TSTRING || (t) == LUA_TWSTRING)

#define markobject(st, o)                                          \
  {                                                                \
    if (iscollectable(o) && !ismarked(gcvalue(o))) reallymarkobject(st, gcvalue(o)); \
  }

#define markvalue(st, t)                                           \
  {                                                                \
    if (!ismarked(valtogco(t))) reallymarkobject(st, valtogco(t)); \
  }

// ---------------------------------------------------------------------------
// [SECTION] Marking
// ---------------------------------------------------------------------------

static void reallymarkobject(GCState *st, GCObject *o) {
  setbit(o->gch.marked, 0);
  switch (o->gch.tt) {
    case LUA_TSTRING:
    case LUA_TWSTRING:
      return;
    case LUA_TUSERDATA:
      if (gcotou(o)->uv.metatable) markvalue(st, gcotou(o)->uv.metatable);
      return;
    case LUA_TFUNCTION:
      gcotocl(o)->c.gclist = st->tmark;
      break;
    case LUA_TTABLE:
      gcotoh(o)->gclist = st->tmark;
      break;
    case LUA_TTHREAD:
      gcototh(o)->gclist = st->tmark;
      break;
    case LUA_TPROTO:
      gcotop(o)->gclist = st->tmark;
      break;
    default:
      return;  // upvalues are marked through their closures
  }
  st->tmark = o;
}

// markobject for the values of tables: strings, most of what big tables
// hold, are marked without a call. Returns whether o is collectable and not
// a string.
static inline bool marktablevalue(GCState *st, const TObject *o) {
  if (!iscollectable(o)) return false;
  GCObject *gc = gcvalue(o);
  if (isstringtt(ttype(o))) {
    setbit(gc->gch.marked, 0);
    return false;
  }
  if (!ismarked(gc)) reallymarkobject(st, gc);
  return true;
}

static void traversetable(GCState *st, Table *h) {
  int weakkey = 0, weakvalue = 0;
  if (h->metatable) markvalue(st, h->metatable);
  const TObject *mode = h->metatable ? gfasttm(st->g, h->metatable, TM_MODE) : NULL;
  if (mode && ttisstring(mode)) {
    weakkey = (strchr(svalue(mode), 'k') != NULL);
    weakvalue = (strchr(svalue(mode), 'v') != NULL);
    if (weakkey || weakvalue) {
      GCObject **weaklist;
      h->marked &= ~(KEYWEAK | VALUEWEAK);
      h->marked |= cast(lu_byte, (weakkey << KEYWEAKBIT) | (weakvalue << VALUEWEAKBIT));
      weaklist = (weakkey && weakvalue) ? &st->wkv : (weakkey) ? &st->wk : &st->wv;
      h->gclist = *weaklist;
      *weaklist = valtogco(h);
    }
  }
  bool weak = weakkey || weakvalue;
  // Its strings are old ones, which only a full collection may free: a big
  // table of them is not read again by every collection.
  if (!weak && h->oldstringsonly && !st->full) return;
  bool others = false;
  if (!weakvalue) {
    for (int i = h->sizearray; i--;) others |= marktablevalue(st, &h->array[i]);
  }
  if (h->node != st->g->dummynode) {
    for (int i = sizenode(h); i--;) {
      Node *n = gnode(h, i);
      if (!ttisnil(gval(n))) {
        if (!weakkey) others |= marktablevalue(st, gkey(n));
        if (!weakvalue) others |= marktablevalue(st, gval(n));
      } else if (iscollectable(gkey(n))) {
        // Dead key: its object may be freed, so it is never read again; the
        // pointer stays so that `next' can still find the node by identity.
        setttype(gkey(n), LUA_TNONE);
      }
    }
  }
  h->oldstringsonly = !weak && !others;
}

static void traverseproto(GCState *st, Proto *f) {
  if (f->source) stringmark(f->source);
  for (int i = 0; i < f->sizek; i++) {
    if (isstringtt(ttype(f->k + i))) stringmark(tsvalue(f->k + i));
  }
  for (int i = 0; i < f->sizeupvalues; i++) {
    if (f->upvalues[i]) stringmark(f->upvalues[i]);
  }
  for (int i = 0; i < f->sizep; i++) {
    if (f->p[i]) markvalue(st, f->p[i]);
  }
  for (int i = 0; i < f->sizelocvars; i++) {
    if (f->locvars[i].varname) stringmark(f->locvars[i].varname);
  }
}

static void traverseclosure(GCState *st, Closure *cl) {
  if (cl->c.isC) {
    for (int i = 0; i < cl->c.nupvalues; i++) markobject(st, &cl->c.upvalue[i]);
  } else {
    markobject(st, &cl->l.g);
    if (cl->l.p) markvalue(st, cl->l.p);
    for (int i = 0; i < cl->l.nupvalues; i++) {
      UpVal *u = cl->l.upvals[i];
      if (u == NULL) continue;
      // The current value is marked even for an open upvalue: its thread may
      // be unreachable while the closure lives on.
      markobject(st, u->v);
      u->marked |= 1;
    }
  }
}

static void checkstacksizes(lua_State *L, StkId max) {
  int used = cast(int, L->ci - L->base_ci);
  if (4 * used < L->size_ci && 2 * BASIC_CI_SIZE < L->size_ci && L->ci == L->base_ci + used)
    luaD_reallocCI(L, L->size_ci / 2);
  used = cast(int, max - L->stack);
  if (4 * used < L->stacksize && 2 * (BASIC_STACK_SIZE + EXTRA_STACK) < L->stacksize)
    luaD_reallocstack(L, L->stacksize / 2);
}

static void traversestack(GCState *st, lua_State *L1) {
  markobject(st, gt(L1));
  StkId lim = L1->top;
  for (CallInfo *ci = L1->base_ci; ci <= L1->ci; ci++) {
    if (lim < ci->top) lim = ci->top;
  }
  StkId o;
  for (o = L1->stack; o < L1->top; o++) markobject(st, o);
  for (; o <= lim; o++) setnilvalue(o);
  (void)checkstacksizes;
  if (st->g->markhook) {
    st->thread = L1;
    st->g->markhook(st);
  }
}

static void propagatemarks(GCState *st) {
  while (st->tmark) {
    switch (st->tmark->gch.tt) {
      case LUA_TTABLE: {
        Table *h = gcotoh(st->tmark);
        st->tmark = h->gclist;
        traversetable(st, h);
        break;
      }
      case LUA_TFUNCTION: {
        Closure *cl = gcotocl(st->tmark);
        st->tmark = cl->c.gclist;
        traverseclosure(st, cl);
        break;
      }
      case LUA_TTHREAD: {
        lua_State *th = gcototh(st->tmark);
        st->tmark = th->gclist;
        traversestack(st, th);
        break;
      }
      case LUA_TPROTO: {
        Proto *p = gcotop(st->tmark);
        st->tmark = p->gclist;
        traverseproto(st, p);
        break;
      }
      default:
        st->tmark = NULL;
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Weak tables and finalisable userdata
// ---------------------------------------------------------------------------

static int valismarked(const TObject *o) {
  if (isstringtt(ttype(o))) stringmark(tsvalue(o));  // strings are never weak
  return !iscollectable(o) || testbit(o->value.gc->gch.marked, 0);
}

static void cleartablekeys(GCObject *l) {
  while (l) {
    Table *h = gcotoh(l);
    for (int i = sizenode(h); i--;) {
      Node *n = gnode(h, i);
      if (!ttisnil(gval(n)) && !valismarked(gkey(n))) {
        setnilvalue(gval(n));
        if (iscollectable(gkey(n))) setttype(gkey(n), LUA_TNONE);
      }
    }
    l = h->gclist;
  }
}

static void cleartablevalues(GCObject *l) {
  while (l) {
    Table *h = gcotoh(l);
    for (int i = h->sizearray; i--;) {
      TObject *o = &h->array[i];
      if (!valismarked(o)) setnilvalue(o);
    }
    for (int i = sizenode(h); i--;) {
      Node *n = gnode(h, i);
      if (!ttisnil(gval(n)) && !valismarked(gval(n))) {
        setnilvalue(gval(n));
        if (iscollectable(gkey(n))) setttype(gkey(n), LUA_TNONE);
      }
    }
    l = h->gclist;
  }
}

// Moves unreachable userdata with a finaliser to the finalisation list and
// returns the bytes they hold.
static lu_mem separateudata(lua_State *L) {
  lu_mem deadmem = 0;
  GCObject **p = &G(L)->rootudata;
  GCObject *curr;
  GCObject *collected = NULL;
  GCObject **lastcollected = &collected;
  while ((curr = *p) != NULL) {
    if (ismarked(curr) || isfinalized(gcotou(curr))) {
      p = &curr->gch.next;
    } else if (fasttm(L, gcotou(curr)->uv.metatable, TM_GC) == NULL) {
      markfinalized(gcotou(curr));
      p = &curr->gch.next;
    } else {
      deadmem += sizeudata(gcotou(curr)->uv.len == 1 ? sizeof(void *) : gcotou(curr)->uv.len);
      *p = curr->gch.next;
      curr->gch.next = NULL;
      *lastcollected = curr;
      lastcollected = &curr->gch.next;
    }
  }
  // Keep the order of creation in the finalisation list.
  *lastcollected = G(L)->tmudata;
  G(L)->tmudata = collected;
  return deadmem;
}

void luaC_separateudata(lua_State *L) { G(L)->udatafinbytes += separateudata(L); }

static void marktmu(GCState *st) {
  for (GCObject *u = st->g->tmudata; u; u = u->gch.next) {
    unmark(u);
    reallymarkobject(st, u);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Sweeping
// ---------------------------------------------------------------------------

static void freeobj(lua_State *L, GCObject *o) {
  switch (o->gch.tt) {
    case LUA_TPROTO:
      luaF_freeproto(L, gcotop(o));
      break;
    case LUA_TFUNCTION:
      luaF_freeclosure(L, gcotocl(o));
      break;
    case LUA_TUPVAL:
      luaM_freelem(L, gcotouv(o));
      break;
    case LUA_TTABLE:
      luaH_free(L, gcotoh(o));
      break;
    case LUA_TTHREAD:
      luaE_freethread(L, gcototh(o));
      break;
    case LUA_TUSERDATA: {
      Udata *u = gcotou(o);
      luaM_free(L, o, sizeudata(u->uv.len == 1 ? sizeof(void *) : u->uv.len));
      break;
    }
    default:
      break;
  }
}

static int sweeplist(lua_State *L, GCObject **p, int limit) {
  GCObject *curr;
  int count = 0;
  while ((curr = *p) != NULL) {
    if ((curr->gch.marked & ~(KEYWEAK | VALUEWEAK)) > limit) {
      unmark(curr);
      p = &curr->gch.next;
    } else {
      count++;
      *p = curr->gch.next;
      freeobj(L, curr);
    }
  }
  return count;
}

// Sweeps one string list; the dead strings join the chain at dead (or are
// freed at once when everything goes). Returns the bytes of the survivors
// and leaves *last at the link after the last of them.
static lu_mem sweepstringlist(lua_State *L, GCObject **p, int limit, GCObject **dead, lu_int32 *ndead,
                              GCObject ***last) {
  GCObject *curr;
  lu_mem live = 0;
  while ((curr = *p) != NULL) {
    if (curr->gch.marked > limit) {
      unmark(curr);
      TString *ts = gcotots(curr);
      live += ts->tsv.tt == LUA_TWSTRING ? sizewstring(ts->tsv.len) : sizestring(ts->tsv.len);
      p = &curr->gch.next;
    } else {
      *p = curr->gch.next;
      if (limit == ALLOBJECTS) {
        luaS_freestr(L, gcotots(curr));
      } else {
        curr->gch.next = *dead;
        *dead = curr;
        (*ndead)++;
      }
    }
  }
  *last = p;
  return live;
}

// Strings hold no references, so the old ones (survivors of a collection)
// need no sweep until a full collection: one runs when their bytes have
// doubled since the last, and a heap of many long-lived strings is not
// walked again by every collection. A dead old string may be interned
// again before it is freed: it is then reachable, and the next full
// marking sees it. The dead ones leave the string table together.
static void sweepstrings(lua_State *L, int limit, bool full) {
  global_State *g = G(L);
  GCObject *dead = NULL;
  lu_int32 ndead = 0;
  GCObject **last;
  if (full) g->oldstrbytes = sweepstringlist(L, &g->oldstr, limit, &dead, &ndead, &last);
  g->oldstrbytes += sweepstringlist(L, &g->rootstr, limit, &dead, &ndead, &last);
  if (g->rootstr != NULL) {  // the survivors become old
    *last = g->oldstr;
    g->oldstr = g->rootstr;
    g->rootstr = NULL;
  }
  if (full) g->oldstrlimit = 2 * g->oldstrbytes;
  if (dead != NULL) luaS_freedead(L, dead, ndead);
}

// Before a full marking, the old strings lose the marks of earlier ones.
static void unmarkoldstrings(global_State *g) {
  for (GCObject *o = g->oldstr; o != NULL; o = o->gch.next) unmark(o);
}

static void checkSizes(lua_State *L, lu_mem deadmem) {
  global_State *g = G(L);
  if (g->strt.nuse < cast(lu_int32, g->strt.size / 4) && g->strt.size > MINSTRTABSIZE * 2)
    luaS_resize(L, g->strt.size / 2);
  if (g->buffsize > LUA_MINBUFFER * 2) {
    size_t newsize = g->buffsize / 2;
    L->allockind = 1;
    luaM_reallocvector(L, g->buff, g->buffsize, newsize, char);
    L->allockind = 0;
    g->buffsize = newsize;
  }
  g->GCthreshold = 2 * g->nblocks - deadmem;
}

static void sweep(lua_State *L, int limit, bool full) {
  sweeplist(L, &G(L)->rootudata, limit);
  sweepstrings(L, limit, full);
  sweeplist(L, &G(L)->rootgc, limit);
}

void luaC_sweep(lua_State *L, int all) { sweep(L, all ? ALLOBJECTS : 0, true); }

// ---------------------------------------------------------------------------
// [SECTION] Finalisers and the collection cycle
// ---------------------------------------------------------------------------

static void do1gcTM(lua_State *L, Udata *udata) {
  const TObject *tm = fasttm(L, udata->uv.metatable, TM_GC);
  if (tm != NULL) {
    setobj2s(L->top, tm);
    setuvalue(L->top + 1, udata);
    L->top += 2;
    luaD_call(L, L->top - 2, 0);
  }
}

void luaC_callGCTM(lua_State *L) {
  global_State *g = G(L);
  lu_byte oldah = L->allowhook;
  L->allowhook = 0;
  luaD_checkstack(L, 3);
  L->top++;  // keeps the userdata alive while its finaliser runs
  while (g->tmudata != NULL) {
    GCObject *o = g->tmudata;
    Udata *udata = gcotou(o);
    // Unlinked first: an error in the finaliser must not run it twice.
    g->tmudata = udata->uv.next;
    udata->uv.next = g->rootudata;
    g->rootudata = o;
    setuvalue(L->top - 1, udata);
    markfinalized(udata);
    // Its mark from the cycle that preserved it must go, or a collection
    // run by a finaliser would take it as traversed and skip its metatable.
    unmark(o);
    lu_mem size = sizeudata(udata->uv.len == 1 ? sizeof(void *) : udata->uv.len);
    g->udatafinbytes = g->udatafinbytes > size ? g->udatafinbytes - size : 0;
    do1gcTM(L, udata);
  }
  L->top--;
  L->allowhook = oldah;
}

static void mark(lua_State *L, bool full) {
  GCState st;
  GCObject *wkv;
  global_State *g = G(L);
  st.g = g;
  st.full = full;
  st.tmark = st.wk = st.wv = st.wkv = NULL;
  st.thread = g->mainthread;
  markobject(&st, defaultmeta(L));
  for (int i = 0; i < LUA_NUMTYPETABLES; i++) markobject(&st, &g->typetables[i]);
  markobject(&st, registry(L));
  for (int i = 0; i < TM_N; i++)
    if (g->tmname[i]) stringmark(g->tmname[i]);
  // The main thread lives outside the swept lists, so its mark is cleared
  // here rather than by the sweep.
  unmark(valtogco(g->mainthread));
  reallymarkobject(&st, valtogco(g->mainthread));
  if (L != g->mainthread) markvalue(&st, L);
  if (g->markhook) {
    st.thread = g->mainthread;
    g->markhook(&st);
  }
  propagatemarks(&st);
  cleartablevalues(st.wkv);
  cleartablevalues(st.wv);
  wkv = st.wkv;
  st.wkv = NULL;
  st.wv = NULL;
  g->udatafinbytes += separateudata(L);
  marktmu(&st);
  propagatemarks(&st);
  cleartablekeys(wkv);
  cleartablekeys(st.wk);
  cleartablevalues(st.wv);
  cleartablekeys(st.wkv);
  cleartablevalues(st.wkv);
}

static void collect(lua_State *L, bool full) {
  global_State *g = G(L);
  if (g->gcrunning) return;
  g->gcrunning = 1;
  full = full || g->oldstrbytes > g->oldstrlimit || (g->gcstress && (++g->gcstresscycles & 1));
  if (full) unmarkoldstrings(g);
  mark(L, full);
  sweep(L, 0, full);
  checkSizes(L, g->udatafinbytes);
  g->gcrunning = 0;
  luaC_callGCTM(L);
}

void luaC_collectgarbage(lua_State *L) { collect(L, false); }

void luaC_fullgc(lua_State *L) { collect(L, true); }

void luaC_link(lua_State *L, GCObject *o, lu_byte tt) {
  o->gch.next = G(L)->rootgc;
  G(L)->rootgc = o;
  o->gch.marked = 0;
  o->gch.tt = tt;
}

LUA_API lua_State *lua_gcmarkthread(lua_GCMarkState *mark) { return mark ? mark->thread : NULL; }
