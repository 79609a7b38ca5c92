// Opening and closing a state, and creating and freeing threads.
#include "engine/script/lua/lstate.h"

#include <stdlib.h>
#include <string.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/script/lua/ldebug.h"
#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lfunc.h"
#include "engine/script/lua/lgc.h"
#include "engine/script/lua/llex.h"
#include "engine/script/lua/lmem.h"
#include "engine/script/lua/lstring.h"
#include "engine/script/lua/ltable.h"
#include "engine/script/lua/ltm.h"

// Process-wide settings read when a state or thread is made. Nothing in the
// engine changes them; they stay at their defaults.
static void *default_alloc(void *, void *block, size_t, size_t newsize, int, int) {
  if (newsize == 0) {
    free(block);
    return NULL;
  }
  // realloc of no block is malloc, which is quicker to call directly.
  return block ? realloc(block, newsize) : malloc(newsize);
}
static lua_Alloc g_processAlloc = default_alloc;
static void *g_processAllocUd = NULL;
static const size_t g_initialBufferSize = 0;
typedef void (*ThreadCallback)(lua_State *L, lua_State *L1);
static const ThreadCallback g_threadCreated = NULL;
static const ThreadCallback g_threadFreed = NULL;

// The thread record and its global state are allocated together.
struct LG {
  lua_State l;
  global_State g;
};

static void stack_init(lua_State *L1, lua_State *L) {
  L1->stack = luaM_newvector(L, BASIC_STACK_SIZE + EXTRA_STACK, TObject);
  L1->stacksize = BASIC_STACK_SIZE + EXTRA_STACK;
  for (int i = 0; i < L1->stacksize; i++) setnilvalue(L1->stack + i);
  L1->top = L1->stack;
  L1->stack_last = L1->stack + (L1->stacksize - EXTRA_STACK) - 1;
  L1->base_ci = luaM_newvector(L, BASIC_CI_SIZE, CallInfo);
  L1->ci = L1->base_ci;
  L1->ci->state = CI_C;
  setnilvalue(L1->top++);  // the "function" entry of this level
  L1->base = L1->ci->base = L1->top;
  L1->ci->top = L1->top + LUA_MINSTACK;
  L1->ci->savedpc = NULL;
  L1->ci->tailcalls = 0;
  L1->size_ci = BASIC_CI_SIZE;
  L1->end_ci = L1->base_ci + L1->size_ci;
}

static void freestack(lua_State *L, lua_State *L1) {
  luaM_freearray(L, L1->base_ci, L1->size_ci, CallInfo);
  luaM_freearray(L, L1->stack, L1->stacksize, TObject);
}

static void preinit_state(lua_State *L) {
  L->stack = NULL;
  L->stacksize = 0;
  L->errfunc = 0;
  L->nprotected = 0;
  L->hook = NULL;
  L->hookmask = 0;
  L->hookinit = 0;
  L->allowhook = 1;
  L->allockind = 0;
  L->basehookcount = 0;
  resethookcount(L);
  L->openupval = NULL;
  L->size_ci = 0;
  L->nCcalls = 0;
  L->base_ci = L->ci = NULL;
  L->end_ci = NULL;
  L->top = L->base = L->stack_last = NULL;
  L->gclist = NULL;
  setnilvalue(gt(L));
}

// Runs protected: builds everything that can fail for lack of memory.
static void f_luaopen(lua_State *L, void *) {
  global_State *g = G(L);
  stack_init(L, L);
  for (int i = 0; i < LUA_NUMTYPETABLES; i++) setnilvalue(&g->typetables[i]);
  // The default metatable is its own metatable.
  Table *dm = luaH_new(L, 0, 0);
  sethvalue(defaultmeta(L), dm);
  dm->metatable = dm;
  for (int i = 1; i < LUA_NUMTYPETABLES; i++) {
    Table *t = luaH_new(L, 0, 0);
    t->metatable = dm;
    sethvalue(&g->typetables[i], t);
  }
  sethvalue(gt(L), luaH_new(L, 0, 4));
  sethvalue(registry(L), luaH_new(L, 4, 4));
  luaS_resize(L, MINSTRTABSIZE);
  luaT_init(L);
  luaX_init(L);
  luaS_fix(luaS_newliteral(L, MEMERRMSG));
  g->GCthreshold = 4 * g->nblocks;
  if (g_initialBufferSize > 0) {
    L->allockind = 1;
    luaM_reallocvector(L, g->buff, g->buffsize, g_initialBufferSize, char);
    L->allockind = 0;
    g->buffsize = g_initialBufferSize;
  }
}

static void close_state(lua_State *L) {
  global_State *g = G(L);
  luaF_close(L, L->stack);
  luaC_sweep(L, 1);
  luaS_freeall(L);
  L->allockind = 1;
  luaM_freearray(L, g->buff, g->buffsize, char);
  L->allockind = 0;
  freestack(L, L);
  lua_Alloc f = g->frealloc;
  void *ud = g->ud;
  f(ud, L, sizeof(LG), 0, 0, 0);
}

lua_State *luaE_newthread(lua_State *L) {
  lua_State *L1 = cast(lua_State *, luaM_malloc(L, sizeof(lua_State)));
  luaC_link(L, valtogco(L1), LUA_TTHREAD);
  preinit_state(L1);
  L1->l_G = L->l_G;
  stack_init(L1, L);
  setobj2n(gt(L1), gt(L));
  L1->hookmask = L->hookmask;
  L1->basehookcount = L->basehookcount;
  L1->hook = L->hook;
  resethookcount(L1);
  if (g_threadCreated) g_threadCreated(L, L1);
  return L1;
}

void luaE_freethread(lua_State *L, lua_State *L1) {
  if (g_threadFreed) g_threadFreed(L, L1);
  // A thread is freed during a sweep: its upvalues, closed here, join the
  // list being swept and must survive this sweep (a live closure may hold
  // them); the next collection decides their fate.
  GCObject *oldroot = G(L)->rootgc;
  luaF_close(L1, L1->stack);
  for (GCObject *o = G(L)->rootgc; o != oldroot; o = o->gch.next) o->gch.marked |= 1;
  freestack(L, L1);
  luaM_free(L, L1, sizeof(lua_State));
}

// The collector frees many blocks at once, and as many are allocated again
// soon after. By default the C library hands freed memory at the top of its
// heap back to the system and maps every big block on its own, so each such
// round trip faults the same pages in again; it keeps them instead. Blocks
// of 4 MB and more are still mapped on their own: the scripts' are smaller,
// and the big ones are mostly decoded pictures, which go once uploaded and
// would otherwise stay with the process for good.
static void tune_c_allocator() {
#ifdef __GLIBC__
  static const bool tuned = [] {
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    return true;
  }();
  (void)tuned;
#endif
}

LUA_API lua_State *lua_open(void) {
  tune_c_allocator();
  // Before the state exists, allocations go through a temporary record on
  // the stack so the first blocks use the same allocation function.
  LG *lg = cast(LG *, g_processAlloc(g_processAllocUd, NULL, 0, sizeof(LG), 0, 0));
  if (lg == NULL) return NULL;
  lua_State *L = &lg->l;
  global_State *g = &lg->g;
  memset(g, 0, sizeof(*g));
  L->tt = LUA_TTHREAD;
  L->marked = 0;
  L->next = NULL;
  preinit_state(L);
  L->l_G = g;
  g->mainthread = L;
  g->frealloc = g_processAlloc;
  g->ud = g_processAllocUd;
  g->strt.size = 0;
  g->strt.nuse = 0;
  g->strt.nremoved = 0;
  g->strt.slot = NULL;
  g->strt.tag = NULL;
  g->strt.slotbits = 0;
  setnilvalue(registry(L));
  setnilvalue(defaultmeta(L));
  g->buff = NULL;
  g->buffsize = 0;
  g->panic = NULL;
  g->rootgc = NULL;
  g->rootstr = NULL;
  g->oldstr = NULL;
  g->oldstrbytes = 0;
  g->oldstrlimit = 0;
  g->rootudata = NULL;
  g->tmudata = NULL;
  setnilvalue(gkey(g->dummynode));
  setnilvalue(gval(g->dummynode));
  g->dummynode->next = NULL;
  g->nblocks = sizeof(LG);
  g->markhook = NULL;
  g->gcstress = 0;
  g->gcstresscycles = 0;
  g->gcrunning = 0;
  g->cdepth = 0;
  if (luaD_rawrunprotected(L, f_luaopen, NULL) != 0) {
    // Out of memory while opening: free what was made.
    close_state(L);
    return NULL;
  }
  return L;
}

static void callallgcTM(lua_State *L, void *) { luaC_callGCTM(L); }

LUA_API void lua_close(lua_State *L) {
  L = G(L)->mainthread;
  luaF_close(L, L->stack);
  luaC_separateudata(L);
  L->errfunc = 0;
  do {
    L->ci = L->base_ci;
    L->base = L->top = L->ci->base;
    L->nCcalls = 0;
    G(L)->cdepth = 0;
  } while (luaD_rawrunprotected(L, callallgcTM, NULL) != 0);
  close_state(L);
}
