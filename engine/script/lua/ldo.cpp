// Calls and returns, stack growth, errors and protected calls, coroutines
// and the protected parser.
//
// [SECTION] Errors and protection
// [SECTION] Stack and call-record growth
// [SECTION] Hooks
// [SECTION] Calls and returns
// [SECTION] Coroutines
// [SECTION] Protected calls and loading
#include "engine/script/lua/ldo.h"

#include <stdlib.h>
#include <string.h>

#include <new>

#include "engine/script/lua/ldebug.h"
#include "engine/script/lua/lfunc.h"
#include "engine/script/lua/lgc.h"
#include "engine/script/lua/lmem.h"
#include "engine/script/lua/lopcodes.h"
#include "engine/script/lua/lparser.h"
#include "engine/script/lua/lstate.h"
#include "engine/script/lua/lstring.h"
#include "engine/script/lua/ltable.h"
#include "engine/script/lua/ltm.h"
#include "engine/script/lua/lundump.h"
#include "engine/script/lua/lvm.h"

// ---------------------------------------------------------------------------
// [SECTION] Errors and protection
// ---------------------------------------------------------------------------

void luaD_seterrorobj(lua_State *L, int errcode, StkId oldtop) {
  // Leaves exactly one error value at oldtop. Memory, handler and foreign failures have no message
  // of their own on the stack, so they get a fixed text.
  switch (errcode) {
    case LUA_ERRMEM:
      setsvalue2s(oldtop, luaS_newliteral(L, MEMERRMSG));
      break;
    case LUA_ERRERR:
      setsvalue2s(oldtop, luaS_newliteral(L, "error in error handling"));
      break;
    case LUA_ERRSYNTAX:
    case LUA_ERRRUN:
      // The message is the topmost value, so it has to be copied before L->top is lowered.
      setobjs2s(oldtop, L->top - 1);
      break;
    case LUAI_ERRFOREIGN:
      setsvalue2s(oldtop, luaS_newliteral(L, "C++ exception"));
      break;
  }
  L->top = oldtop + 1;
}

void luaD_throw(lua_State *L, int errcode) {
  // Caught by the nearest luaD_rawrunprotected; the counter, kept per thread, tells whether there
  // is one.
  if (L->nprotected > 0) throw LuaException{errcode};
  // No protected call on this thread: as the classic interpreter does, call
  // the panic function and end the process.
  if (G(L)->panic) G(L)->panic(L);
  // Reached when no panic function is set or when it returns.
  exit(EXIT_FAILURE);
}

int luaD_rawrunprotected(lua_State *L, Pfunc f, void *ud) {
  global_State *g = G(L);
  // An exception skips the code that would count these back down, so the values from entry are
  // kept for the failure path.
  int oldcdepth = g->cdepth;
  unsigned short oldnCcalls = L->nCcalls;
  int status = 0;
  L->nprotected++;
  try {
    f(L, ud);
  } catch (const LuaException &e) {
    status = e.status;
  } catch (const std::bad_alloc &) {
    // A failed C++ allocation is reported just like the interpreter's own memory error.
    status = LUA_ERRMEM;
  } catch (...) {
    // An exception of a bound C++ function: it becomes a run-time error
    // here rather than leave a protected call.
    status = LUAI_ERRFOREIGN;
  }
  // Done on success and failure alike, so the count matches the protected calls still open.
  L->nprotected--;
  if (status != 0) {
    g->cdepth = oldcdepth;
    L->nCcalls = oldnCcalls;
    L->allockind = 0;
    g->gcrunning = 0;
  }
  return status;
}

void luaD_enterC(lua_State *L) {
  // The depth is shared by all coroutines, as they nest on one native stack.
  int d = ++G(L)->cdepth;
  if (d >= LUA_MAXCCALLS) {
    // Exactly at the limit an ordinary error is raised, and an eighth more is left for the handler
    // to run in. Were the limit 200, depth 200 would raise it, 201 to 224 would pass and 225 would
    // throw at once without calling a handler.
    if (d == LUA_MAXCCALLS) luaG_runerror(L, "C stack overflow");
    if (d >= LUA_MAXCCALLS + (LUA_MAXCCALLS >> 3)) luaD_throw(L, LUA_ERRERR);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Stack and call-record growth
// ---------------------------------------------------------------------------

static void restore_stack_limit(lua_State *L) {
  // The array exceeds the limit only after a call overflow. It is shrunk once the live frames fit
  // again; otherwise luaD_growCI would take the next overflow for one inside overflow handling.
  if (L->size_ci > LUA_MAXCALLS) {
    int inuse = cast(int, L->ci - L->base_ci);
    if (inuse + 1 < LUA_MAXCALLS) luaD_reallocCI(L, LUA_MAXCALLS);
  }
}

// The new stack is made before the old one is released so that every
// pointer can be moved over while both are valid.
void luaD_reallocstack(lua_State *L, int newsize) {
  // One slot and EXTRA_STACK more than asked for lie beyond stack_last, so small pushes made just
  // before a check still land in owned memory.
  int realsize = newsize + 1 + EXTRA_STACK;
  TObject *oldstack = L->stack;
  TObject *newstack = luaM_newvector(L, realsize, TObject);
  // Covers growing and shrinking: no more is copied than both blocks can hold.
  int keep = L->stacksize < realsize ? L->stacksize : realsize;
  memcpy(newstack, oldstack, keep * sizeof(TObject));
  for (int i = keep; i < realsize; i++) setnilvalue(newstack + i);
  L->top = (L->top - oldstack) + newstack;
  // Open upvalues point straight into the stack and must follow it, or closures would go on using
  // the released block.
  for (GCObject *up = L->openupval; up != NULL; up = up->gch.next)
    gcotouv(up)->v = (gcotouv(up)->v - oldstack) + newstack;
  for (CallInfo *ci = L->base_ci; ci <= L->ci; ci++) {
    ci->top = (ci->top - oldstack) + newstack;
    ci->base = (ci->base - oldstack) + newstack;
  }
  L->base = L->ci->base;
  // Needs the old stacksize, so it comes before the fields are updated.
  luaM_freearray(L, oldstack, L->stacksize, TObject);
  L->stack = newstack;
  L->stacksize = realsize;
  L->stack_last = L->stack + newsize;
}

void luaD_reallocCI(lua_State *L, int newsize) {
  CallInfo *oldci = L->base_ci;
  luaM_reallocvector(L, L->base_ci, L->size_ci, newsize, CallInfo);
  L->size_ci = cast(unsigned short, newsize);
  // The current frame is carried over by its index, since the array may have moved.
  L->ci = (L->ci - oldci) + L->base_ci;
  L->end_ci = L->base_ci + L->size_ci;
}

void luaD_growstack(lua_State *L, int n) {
  int cur = L->stacksize - 1 - EXTRA_STACK;
  // Doubling keeps repeated growth cheap. With 40 usable slots, a request for 10 gives 80, while
  // one for 60 gives 40 + 60 + EXTRA_STACK.
  if (n <= cur)
    luaD_reallocstack(L, 2 * cur);
  else
    luaD_reallocstack(L, cur + n + EXTRA_STACK);
}

static void luaD_growCI(lua_State *L) {
  if (L->size_ci > LUA_MAXCALLS) luaD_throw(L, LUA_ERRERR);  // overflow while handling overflow
  luaD_reallocCI(L, 2 * L->size_ci);
  // The error is raised after the growth, so that the message and the handler have call records to
  // work with.
  if (L->size_ci > LUA_MAXCALLS) luaG_runerror(L, "stack overflow");
}

// ---------------------------------------------------------------------------
// [SECTION] Hooks
// ---------------------------------------------------------------------------

void luaD_callhook(lua_State *L, int event, int line) {
  lua_Hook hook = L->hook;
  if (hook && L->allowhook) {
    // Saved as offsets, because the hook may make the stack move.
    ptrdiff_t top = savestack(L, L->top);
    ptrdiff_t ci_top = savestack(L, L->ci->top);
    lua_Debug ar;
    ar.event = event;
    ar.currentline = line;
    // A lost tail call has no frame of its own; index 0 says so to lua_getinfo.
    ar.i_ci = (event == LUA_HOOKTAILRET) ? 0 : cast(int, L->ci - L->base_ci);
    luaD_checkstack(L, LUA_MINSTACK);
    L->ci->top = L->top + LUA_MINSTACK;
    // Keeps code run by the hook from triggering hooks again. If the hook throws, the line that
    // sets it back is skipped, and luaD_pcall or lua_resume restores the flag.
    L->allowhook = 0;
    (*hook)(L, &ar);
    L->allowhook = 1;
    L->ci->top = restorestack(L, ci_top);
    L->top = restorestack(L, top);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Calls and returns
// ---------------------------------------------------------------------------

static void adjust_varargs(lua_State *L, int nfixargs, StkId base) {
  // For two fixed parameters and five arguments, the last three move into a table with n = 3,
  // which becomes the third value. With one argument, a nil fills the second place and the table
  // is empty with n = 0.
  int actual = cast(int, L->top - base);
  if (actual < nfixargs) {
    luaD_checkstack(L, nfixargs - actual);
    for (; actual < nfixargs; ++actual) setnilvalue(L->top++);
  }
  actual -= nfixargs;
  Table *htab = luaH_new(L, actual, 1);
  for (int i = 0; i < actual; i++) setobj2n(luaH_setnum(L, htab, i + 1), L->top - actual + i);
  TObject nname;
  setsvalue(&nname, luaS_newliteral(L, "n"));
  setnvalue(luaH_set(L, htab, &nname), cast(lua_Number, actual));
  L->top -= actual;
  sethvalue(L->top, htab);
  incr_top(L);
}

static StkId tryfuncTM(lua_State *L, StkId func) {
  const TObject *tm = luaT_gettmbyobj(L, func, TM_CALL);
  // incr_top may move the stack, so the slot is remembered as an offset.
  ptrdiff_t funcr = savestack(L, func);
  if (!ttisfunction(tm)) luaG_typeerror(L, func, "call");
  // Opens a hole in the stack at `func'.
  for (StkId p = L->top; p > func; p--) setobjs2s(p, p - 1);
  incr_top(L);
  func = restorestack(L, funcr);
  setobj2s(func, tm);
  return func;
}

// Enters a function. A script function gets its frame and NULL is returned
// (the caller runs it); a C function runs here and the address of its first
// result is returned, or one past the top when it yielded.
StkId luaD_precall(lua_State *L, StkId func) {
  // Several steps below can reallocate the stack, so the base is computed from this offset and not
  // from func.
  ptrdiff_t funcr = savestack(L, func);
  if (!ttisfunction(func)) func = tryfuncTM(L, func);
  if (L->ci + 1 == L->end_ci) luaD_growCI(L);
  LClosure *cl = &clvalue(func)->l;
  if (!cl->isC) {
    Proto *p = cl->p;
    if (p->is_vararg) adjust_varargs(L, p->numparams, func + 1);
    luaD_checkstack(L, p->maxstacksize);
    CallInfo *ci = ++L->ci;
    L->base = L->ci->base = restorestack(L, funcr) + 1;
    ci->top = L->base + p->maxstacksize;
    ci->savedpc = p->code;
    ci->tailcalls = 0;
    ci->state = 0;
    while (L->top < ci->top) setnilvalue(L->top++);
    // Arguments beyond the frame's size are dropped here; missing ones were set to nil by the loop
    // above.
    L->top = ci->top;
    return NULL;
  } else {
    luaD_checkstack(L, LUA_MINSTACK);
    CallInfo *ci = ++L->ci;
    L->base = L->ci->base = restorestack(L, funcr) + 1;
    ci->top = L->top + LUA_MINSTACK;
    ci->state = CI_C;
    ci->savedpc = NULL;
    ci->tailcalls = 0;
    if (L->hookmask & LUA_MASKCALL) luaD_callhook(L, LUA_HOOKCALL, -1);
    // Fetched again through the base, since the call hook may have moved the stack.
    int n = (*clvalue(L->base - 1)->c.f)(L);
    // lua_yield gives -1. A real first result is never above the top, so top + 1 cannot be
    // mistaken for one.
    if (n < 0) return L->top + 1;  // yielded
    return L->top - n;
  }
}

static StkId callrethooks(lua_State *L, StkId firstResult) {
  ptrdiff_t fr = savestack(L, firstResult);
  luaD_callhook(L, LUA_HOOKRET, -1);
  // Each frame replaced by a tail call gets its own return event, to balance the calls seen by the
  // hook.
  if (!(L->ci->state & CI_C)) {
    while (L->ci->tailcalls--) luaD_callhook(L, LUA_HOOKTAILRET, -1);
  }
  return restorestack(L, fr);
}

void luaD_poscall(lua_State *L, int wanted, StkId firstResult) {
  // The hook runs first, while the returning function is still the current frame.
  if (L->hookmask & LUA_MASKRET) firstResult = callrethooks(L, firstResult);
  StkId res = L->base - 1;
  L->ci--;
  L->base = L->ci->base;
  // Results move down to the function's slot. Wanting three with one available copies one and adds
  // two nils; LUA_MULTRET is negative, never reaches zero and so copies all without padding.
  while (wanted != 0 && firstResult < L->top) {
    setobjs2s(res++, firstResult++);
    wanted--;
  }
  while (wanted-- > 0) setnilvalue(res++);
  L->top = res;
}

// Calls a function (C or script) from C; nesting is bounded across the
// whole state so that the native stack cannot overflow.
void luaD_call(lua_State *L, StkId func, int nResults) {
  luaD_enterC(L);
  // While this is above zero, lua_yield refuses to suspend the thread, because the native frames
  // in between could not be resumed.
  L->nCcalls++;
  StkId firstResult = luaD_precall(L, func);
  if (firstResult == NULL) firstResult = luaV_execute(L);
  if (firstResult > L->top) {
    // Only a yield that cannot happen here (guarded by nCcalls) gets here.
    luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
  }
  luaD_poscall(L, nResults, firstResult);
  L->nCcalls--;
  luaD_leaveC(L);
  // Comes last, when the results are in place below the top.
  luaC_checkGC(L);
}

// ---------------------------------------------------------------------------
// [SECTION] Coroutines
// ---------------------------------------------------------------------------

static void resume(lua_State *L, void *ud) {
  int nargs = *cast(int *, ud);
  CallInfo *ci = L->ci;
  StkId firstResult;
  if (ci == L->base_ci) {  // start the coroutine
    // The function lies just under its arguments.
    firstResult = luaD_precall(L, L->top - (nargs + 1));
    if (firstResult != NULL) {
      // The body is a C function: it has run to its end (or yielded).
      if (firstResult > L->top) return;
      luaD_poscall(L, LUA_MULTRET, firstResult);
      return;
    }
  } else {  // inside a yield of a C function called from a script
    int nresults;
    // The saved pc of the caller is one past the call that led to the yield. That instruction's C
    // operand tells how many results it expects, with 0 becoming -1 for an open number.
    const Instruction *callpc = (ci - 1)->savedpc - 1;
    nresults = GETARG_C(*callpc) - 1;
    ci->state &= ~CI_YIELD;
    // The arguments of the resume become the results of the yield.
    luaD_poscall(L, nresults, L->top - nargs);
    // With a fixed number the caller expects its full frame; with an open number the top must
    // stay, as it marks the last result.
    if (nresults >= 0) L->top = L->ci->top;
  }
  firstResult = luaV_execute(L);
  // A real first result means that the body has finished; after another yield the frames are left
  // for the next resume.
  if (firstResult != NULL && firstResult <= L->top) luaD_poscall(L, LUA_MULTRET, firstResult);
}

static int resume_error(lua_State *L, const char *msg) {
  // The arguments are replaced by the message, and the call records are left as they were.
  L->top = L->ci->base;
  setsvalue2s(L->top, luaS_new(L, msg));
  incr_top(L);
  return LUA_ERRRUN;
}

LUA_API int lua_resume(lua_State *L, int nargs) {
  if (L->ci == L->base_ci) {
    // A coroutine not yet started holds its body below the arguments. With two arguments there
    // must be three values; with only two there is no body to run.
    if (nargs >= L->top - L->base) return resume_error(L, "cannot resume dead coroutine");
  } else if (!(L->ci->state & CI_YIELD)) {
    return resume_error(L, "cannot resume non-suspended coroutine");
  }
  // Tested here without luaD_enterC, which would raise its error outside the protected call.
  if (G(L)->cdepth >= LUA_MAXCCALLS) return resume_error(L, "C stack overflow");
  lu_byte old_allowhooks = L->allowhook;
  G(L)->cdepth++;
  int status = luaD_rawrunprotected(L, resume, &nargs);
  G(L)->cdepth--;
  if (status != 0) {
    // An error ends the coroutine: all frames are dropped, its open upvalues closed and only the
    // error value kept.
    L->ci = L->base_ci;
    L->base = L->ci->base;
    L->nCcalls = 0;
    luaF_close(L, L->base);
    luaD_seterrorobj(L, status, L->base);
    L->allowhook = old_allowhooks;
    restore_stack_limit(L);
    // Changed only now, because luaD_seterrorobj picks its text by the foreign status.
    if (status == LUAI_ERRFOREIGN) status = LUA_ERRRUN;
  }
  return status;
}

// Has to accept the same cases as the checks in lua_yield.
LUA_API int lua_isyieldable(lua_State *L) {
  CallInfo *ci = L->ci;
  return L->nCcalls == 0 && (ci->state & CI_C) && ci - 1 >= L->base_ci && !((ci - 1)->state & CI_C);
}

LUA_API int lua_yield(lua_State *L, int nresults) {
  CallInfo *ci = L->ci;
  if (L->nCcalls > 0) luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
  // Resuming reads the call instruction of the frame below, so that frame must belong to a script
  // function.
  if (!(ci->state & CI_C) || ci - 1 < L->base_ci || ((ci - 1)->state & CI_C))
    luaG_runerror(L, "cannot yield a C function");
  // Values below the results are dropped by moving the results to the base, where the resumer
  // finds them alone.
  if (L->top - nresults > L->base) {
    for (int i = 0; i < nresults; i++) setobjs2s(L->base + i, L->top - nresults + i);
    L->top = L->base + nresults;
  }
  // lua_resume accepts a started coroutine only with this mark.
  ci->state |= CI_YIELD;
  return -1;
}

// ---------------------------------------------------------------------------
// [SECTION] Protected calls and loading
// ---------------------------------------------------------------------------

int luaD_pcall(lua_State *L, Pfunc func, void *u, ptrdiff_t old_top, ptrdiff_t ef) {
  // Everything needed after a failure is kept by value or as an offset, since both the stack and
  // the call records may move during the call.
  unsigned short oldnCcalls = L->nCcalls;
  ptrdiff_t old_ci = saveci(L, L->ci);
  lu_byte old_allowhooks = L->allowhook;
  ptrdiff_t old_errfunc = L->errfunc;
  L->errfunc = ef;
  int status = luaD_rawrunprotected(L, func, u);
  if (status != 0) {
    StkId oldtop = restorestack(L, old_top);
    // Upvalues must be closed before the slots they refer to are overwritten by the error value.
    luaF_close(L, oldtop);
    luaD_seterrorobj(L, status, oldtop);
    L->nCcalls = oldnCcalls;
    L->ci = restoreci(L, old_ci);
    L->base = L->ci->base;
    L->allowhook = old_allowhooks;
    restore_stack_limit(L);
    if (status == LUAI_ERRFOREIGN) status = LUA_ERRRUN;
  }
  // Put back on success and failure alike, so a handler applies only to its own protected call.
  L->errfunc = old_errfunc;
  return status;
}

struct SParser {
  ZIO *z;
  Mbuffer buff;
  int bin;
};

static void f_parser(lua_State *L, void *ud) {
  luaC_checkGC(L);
  SParser *p = cast(SParser *, ud);
  Proto *tf = p->bin ? luaU_undump(L, p->z, &p->buff) : luaY_parser(L, p->z, &p->buff);
  // A main chunk has no upvalues and starts with the thread's global table.
  Closure *cl = luaF_newLclosure(L, 0, gt(L));
  cl->l.p = tf;
  setclvalue(L->top, cl);
  incr_top(L);
}

int luaD_protectedparser(lua_State *L, ZIO *z, int bin) {
  SParser p;
  ptrdiff_t oldtopr = savestack(L, L->top);
  ptrdiff_t old_ci = saveci(L, L->ci);
  p.z = z;
  p.bin = bin;
  luaZ_initbuffer(L, &p.buff);
  int status = luaD_rawrunprotected(L, f_parser, &p);
  // The buffer is owned by this function and freed before the status is examined, so a failed
  // parse releases it too.
  luaZ_freebuffer(L, &p.buff);
  if (status != 0) {
    StkId oldtop = restorestack(L, oldtopr);
    L->ci = restoreci(L, old_ci);
    L->base = L->ci->base;
    luaD_seterrorobj(L, status, oldtop);
    if (status == LUAI_ERRFOREIGN) status = LUA_ERRRUN;
  }
  return status;
}
