// Prototypes, closures and upvalues. Open upvalues live on the thread's
// list, sorted by stack level, until the level is closed.
#include "engine/script/lua/lfunc.h"

#include "engine/script/lua/lgc.h"
#include "engine/script/lua/lmem.h"
#include "engine/script/lua/lstate.h"

// Creates and frees closures and prototypes, and manages the upvalues that let closures share
// variables. luaF_findupval keeps one UpVal per captured stack slot on L->openupval; luaF_close
// later moves the value into the UpVal and hands it to the collector. Closures and prototypes join
// the collector's list at creation, with their references emptied afterwards. The free functions
// compute sizes from the counts stored in the object, so those must match what was allocated.
Closure *luaF_newCclosure(lua_State *L, int nelems) {
  Closure *c = cast(Closure *, luaM_malloc(L, sizeCclosure(nelems)));
  luaC_link(L, valtogco(c), LUA_TFUNCTION);
  c->c.isC = 1;
  c->c.nupvalues = cast(lu_byte, nelems);
  c->c.gclist = NULL;
  for (int i = 0; i < nelems; i++) setnilvalue(&c->c.upvalue[i]);
  return c;
}

Closure *luaF_newLclosure(lua_State *L, int nelems, TObject *e) {
  Closure *c = cast(Closure *, luaM_malloc(L, sizeLclosure(nelems)));
  luaC_link(L, valtogco(c), LUA_TFUNCTION);
  c->l.isC = 0;
  c->l.g = *e;
  c->l.p = NULL;
  c->l.gclist = NULL;
  c->l.nupvalues = cast(lu_byte, nelems);
  for (int i = 0; i < nelems; i++) c->l.upvals[i] = NULL;
  return c;
}

// The list runs from the highest level down, so the search stops at the first lower one. With
// levels 9, 7 and 4 open, 7 is reused, while 5 is inserted before 4.
UpVal *luaF_findupval(lua_State *L, StkId level) {
  GCObject **pp = &L->openupval;
  UpVal *p;
  while ((p = (*pp ? gcotouv(*pp) : NULL)) != NULL && p->v >= level) {
    if (p->v == level) return p;
    pp = &p->next;
  }
  UpVal *v = luaM_new(L, UpVal);
  v->tt = LUA_TUPVAL;
  v->marked = 1;  // open upvalues are not collected
  v->v = level;
  setnilvalue(&v->value);
  v->next = *pp;
  *pp = valtogco(v);
  return v;
}

void luaF_close(lua_State *L, StkId level) {
  UpVal *p;
  while ((p = (L->openupval ? gcotouv(L->openupval) : NULL)) != NULL && p->v >= level) {
    // The copy must precede the redirection, because p->v still points at the stack slot.
    setobj(&p->value, p->v);
    p->v = &p->value;
    // Unlinked first, since luaC_link overwrites next.
    L->openupval = p->next;
    luaC_link(L, valtogco(p), LUA_TUPVAL);
  }
}

Proto *luaF_newproto(lua_State *L) {
  Proto *f = luaM_new(L, Proto);
  luaC_link(L, valtogco(f), LUA_TPROTO);
  f->k = NULL;
  f->sizek = 0;
  f->p = NULL;
  f->sizep = 0;
  f->code = NULL;
  f->sizecode = 0;
  f->sizelineinfo = 0;
  f->sizeupvalues = 0;
  f->nups = 0;
  f->upvalues = NULL;
  f->numparams = 0;
  f->is_vararg = 0;
  f->maxstacksize = 0;
  f->lineinfo = NULL;
  f->sizelocvars = 0;
  f->locvars = NULL;
  f->lineDefined = 0;
  f->source = NULL;
  f->gclist = NULL;
  return f;
}

void luaF_freeproto(lua_State *L, Proto *f) {
  luaM_freearray(L, f->code, f->sizecode, Instruction);
  // Only the pointer array goes; nested prototypes are collected separately.
  luaM_freearray(L, f->p, f->sizep, Proto *);
  luaM_freearray(L, f->k, f->sizek, TObject);
  luaM_freearray(L, f->lineinfo, f->sizelineinfo, int);
  luaM_freearray(L, f->locvars, f->sizelocvars, struct LocVar);
  luaM_freearray(L, f->upvalues, f->sizeupvalues, TString *);
  luaM_freelem(L, f);
}

void luaF_freeclosure(lua_State *L, Closure *c) {
  int size = (c->c.isC) ? sizeCclosure(c->c.nupvalues) : sizeLclosure(c->l.nupvalues);
  luaM_free(L, c, size);
}

// Counts only variables active at pc, from 1, relying on locvars being ordered by startpc. With
// ranges 0-10, 2-5 and 6-10, number 2 at pc 7 is the third entry.
const char *luaF_getlocalname(const Proto *f, int local_number, int pc) {
  for (int i = 0; i < f->sizelocvars && f->locvars[i].startpc <= pc; i++) {
    if (pc < f->locvars[i].endpc) {
      local_number--;
      if (local_number == 0) return getstr(f->locvars[i].varname);
    }
  }
  return NULL;
}
