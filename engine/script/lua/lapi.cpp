// The C interface.
//
// [SECTION] Index resolution
// [SECTION] State and stack manipulation
// [SECTION] Access functions
// [SECTION] Push functions
// [SECTION] Get and set functions
// [SECTION] Calls, loading and dumping
// [SECTION] Collector and miscellaneous
// [SECTION] Engine additions
#include <stdarg.h>
#include <string.h>

#include "engine/script/lua/ldebug.h"
#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lfunc.h"
#include "engine/script/lua/lgc.h"
#include "engine/script/lua/lmem.h"
#include "engine/script/lua/lstate.h"
#include "engine/script/lua/lstring.h"
#include "engine/script/lua/ltable.h"
#include "engine/script/lua/ltm.h"
#include "engine/script/lua/lundump.h"
#include "engine/script/lua/lvm.h"

// Grows the stack by one slot when a push reaches the reserved top, so that
// C functions may push past their reserved slots without lua_checkstack.
#define api_grow(L)                   \
  {                                   \
    if (L->top >= L->ci->top) {       \
      luaD_checkstack(L, 1);          \
      L->ci->top = L->top + 1;        \
    }                                 \
  }
// Makes no check of its own: each use relies on an api_grow earlier in the same function.
#define api_incr_top(L) (L->top++)

// ---------------------------------------------------------------------------
// [SECTION] Index resolution
// ---------------------------------------------------------------------------

static TObject *negindex(lua_State *L, int idx) {
  // Plain negative indices count down from the top, which points one past the last element, so -1
  // is the newest value. One that reaches below the base yields the shared nil object instead of a
  // slot of the frame beneath.
  if (idx > LUA_REGISTRYINDEX) {
    TObject *o = L->top + idx;
    return (o >= L->base) ? o : cast(TObject *, &luaO_nilobject);
  }
  if (idx == LUA_REGISTRYINDEX) return registry(L);
  if (idx == LUA_GLOBALSINDEX) return gt(L);
  if (idx < LUA_REGISTRYINTBASE) {
    // Indices below LUA_REGISTRYINTBASE name integer keys of the registry: base - 5 is key 5. The
    // difference is taken in long long so that it cannot overflow before the test against INT_MAX.
    long long key = cast(long long, LUA_REGISTRYINTBASE) - idx;
    if (key > INT_MAX || !ttistable(registry(L))) return cast(TObject *, &luaO_nilobject);
    // lua_replace stores straight into the slot returned here, without luaH_set, so the mark is
    // dropped before the slot is handed out.
    hvalue(registry(L))->oldstringsonly = 0;  // the slot may be written through
    return cast(TObject *, luaH_getnum(hvalue(registry(L)), cast(int, key)));
  }
  if (idx == LUA_REGISTRYINTBASE) return cast(TObject *, &luaO_nilobject);
  TObject *func = L->base - 1;
  // What remains are the upvalues of the running C function, which sits just below the base.
  // LUA_GLOBALSINDEX - 1 gives n = 1, held in upvalue[0]; a number past nupvalues, or a running
  // script function, reads as nil.
  long long n = cast(long long, LUA_GLOBALSINDEX) - idx;
  if (ttisfunction(func) && clvalue(func)->c.isC && n <= clvalue(func)->c.nupvalues)
    return &clvalue(func)->c.upvalue[n - 1];
  return cast(TObject *, &luaO_nilobject);
}

// Any index; a position above the top reads as nil.
static TObject *luaA_index(lua_State *L, int idx) {
  if (idx > 0) {
    TObject *o = L->base + (idx - 1);
    return (o < L->top) ? o : cast(TObject *, &luaO_nilobject);
  }
  return negindex(L, idx);
}

// NULL for an index that holds no value.
static TObject *luaA_indexAcceptable(lua_State *L, int idx) {
  if (idx > 0) {
    TObject *o = L->base + (idx - 1);
    if (o >= L->top) return NULL;
    return o;
  }
  // negindex would resolve 0 to the free slot at the top, so it is turned away first.
  if (idx == 0) return NULL;
  TObject *o = negindex(L, idx);
  // Only plain stack positions count as missing. An upvalue or registry index that finds nothing
  // keeps the nil object, so lua_type answers LUA_TNIL for it and LUA_TNONE for an empty stack
  // position.
  if (idx > LUA_REGISTRYINDEX && o == &luaO_nilobject) return NULL;
  return o;
}

// The nil object stands in for missing values everywhere, so a store into it would change what
// later lookups of absent values read. Code that writes through a resolved index tests this first.
static bool writable(const TObject *o) { return o != &luaO_nilobject; }

// ---------------------------------------------------------------------------
// [SECTION] State and stack manipulation
// ---------------------------------------------------------------------------

LUA_API lua_CFunction lua_atpanic(lua_State *L, lua_CFunction panicf) {
  lua_CFunction old = G(L)->panic;
  G(L)->panic = panicf;
  return old;
}

LUA_API lua_State *lua_newthread(lua_State *L) {
  // The collector gets its turn before the thread exists, because the new object is held by
  // nothing on the stack until it is pushed below.
  luaC_checkGC(L);
  lua_State *L1 = luaE_newthread(L);
  api_grow(L);
  setthvalue(L->top, L1);
  api_incr_top(L);
  return L1;
}

LUA_API int lua_gettop(lua_State *L) { return cast(int, L->top - L->base); }

// A non-negative index is the new element count, a negative one counts from the top: with five
// elements, -1 keeps five and -3 keeps three. Slots gained are set to nil, since they may still
// hold old values.
LUA_API void lua_settop(lua_State *L, int idx) {
  if (idx >= 0) {
    if (L->base + idx > L->ci->top) {
      // luaD_checkstack may move the stack, so the limit on the next line is worked out afresh
      // from L->base.
      luaD_checkstack(L, cast(int, L->base + idx - L->top));
      L->ci->top = L->base + idx;
    }
    while (L->top < L->base + idx) setnilvalue(L->top++);
    L->top = L->base + idx;
  } else {
    L->top += idx + 1;
    // Popping more than the frame holds leaves it empty and does not reach the function slot below
    // the base.
    if (L->top < L->base) L->top = L->base;
  }
}

LUA_API void lua_remove(lua_State *L, int idx) {
  StkId p = luaA_index(L, idx);
  // An index that resolves outside the live part of this frame, such as the registry or the nil
  // object, leaves the stack unchanged.
  if (p < L->base || p >= L->top) return;
  while (++p < L->top) setobjs2s(p - 1, p);
  L->top--;
}

LUA_API void lua_insert(lua_State *L, int idx) {
  StkId p = luaA_index(L, idx);
  if (p < L->base || p >= L->top) return;
  // Copies from the top downwards so that no value is overwritten before it has moved, with the
  // free slot at the top as scratch. For a, b, c and index 1 the slots become a, a, b, c, and then
  // c goes into the first: c, a, b.
  for (StkId q = L->top; q > p; q--) setobjs2s(q, q - 1);
  setobjs2s(p, L->top);
}

LUA_API void lua_replace(lua_State *L, int idx) {
  TObject *o = luaA_index(L, idx);
  if (writable(o)) setobj(o, L->top - 1);
  // The value is popped even when the index could not be written, so the depth after the call does
  // not depend on the index.
  L->top--;
}

LUA_API void lua_pushvalue(lua_State *L, int idx) {
  // Growing comes before the index is resolved: it can move the stack, and a pointer resolved
  // earlier would still refer to the old block.
  api_grow(L);
  setobj2s(L->top, luaA_index(L, idx));
  api_incr_top(L);
}

LUA_API int lua_checkstack(lua_State *L, int size) {
  // The limit covers the elements already in the frame plus the request. A refusal returns 0 and
  // changes nothing; on success the reserved top is raised where needed but not lowered.
  if (size < 0 || (L->top - L->base + size) > LUA_MAXCSTACK) return 0;
  luaD_checkstack(L, size);
  if (L->ci->top < L->top + size) L->ci->top = L->top + size;
  return 1;
}

LUA_API void lua_xmove(lua_State *from, lua_State *to, int n) {
  if (from == to) return;
  // The source is popped first and its values are then read from just above the new top, which
  // keeps their order. Growing the target moves only the target's stack. Both threads must share
  // one global state, since the copied values refer to objects of its collector.
  from->top -= n;
  for (int i = 0; i < n; i++) {
    api_grow(to);
    setobj2s(to->top, from->top + i);
    api_incr_top(to);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Access functions
// ---------------------------------------------------------------------------

LUA_API int lua_type(lua_State *L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  return (o == NULL) ? LUA_TNONE : ttype(o);
}

LUA_API const char *lua_typename(lua_State *, int t) {
  if (t == LUA_TNONE) return "no value";
  // A negative tag other than LUA_TNONE, or one above LUA_TWSTRING, must not be used to index
  // luaT_typenames.
  if (t < 0 || t > LUA_TWSTRING) return "?";
  return luaT_typenames[t];
}

LUA_API int lua_iscfunction(lua_State *L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  return (o == NULL) ? 0 : iscfunction(o);
}

LUA_API int lua_isnumber(lua_State *L, int idx) {
  TObject n;
  const TObject *o = luaA_indexAcceptable(L, idx);
  return (o != NULL && tonumber(o, &n));
}

LUA_API int lua_isstring(lua_State *L, int idx) {
  int t = lua_type(L, idx);
  // Numbers count because lua_tostring can convert them. A wide string also answers yes, though
  // lua_tostring returns NULL for it, so a caller that needs bytes has to tell the two apart with
  // lua_type.
  return (t == LUA_TSTRING || t == LUA_TNUMBER || t == LUA_TWSTRING);
}

LUA_API int lua_isuserdata(lua_State *L, int idx) {
  const TObject *o = luaA_indexAcceptable(L, idx);
  return (o != NULL && (ttisuserdata(o) || ttislightuserdata(o)));
}

LUA_API int lua_rawequal(lua_State *L, int index1, int index2) {
  StkId o1 = luaA_indexAcceptable(L, index1);
  StkId o2 = luaA_indexAcceptable(L, index2);
  // An index without a value equals nothing, not even another such index, whereas two nil values
  // are equal.
  return (o1 == NULL || o2 == NULL) ? 0 : luaO_rawequalObj(o1, o2);
}

LUA_API int lua_equal(lua_State *L, int index1, int index2) {
  StkId o1 = luaA_indexAcceptable(L, index1);
  StkId o2 = luaA_indexAcceptable(L, index2);
  // Unlike lua_rawequal, this comparison and the one in lua_lessthan may call metamethods, so they
  // can run script code and raise errors.
  return (o1 == NULL || o2 == NULL) ? 0 : equalobj(L, o1, o2);
}

LUA_API int lua_lessthan(lua_State *L, int index1, int index2) {
  StkId o1 = luaA_indexAcceptable(L, index1);
  StkId o2 = luaA_indexAcceptable(L, index2);
  return (o1 == NULL || o2 == NULL) ? 0 : luaV_lessthan(L, o1, o2);
}

LUA_API lua_Number lua_tonumber(lua_State *L, int idx) {
  TObject n;
  const TObject *o = luaA_indexAcceptable(L, idx);
  // For a numeric string, tonumber points o at n, so nvalue reads the converted number while the
  // stack slot keeps its string.
  if (o != NULL && tonumber(o, &n)) return nvalue(o);
  return 0;
}

LUA_API int lua_toboolean(lua_State *L, int idx) {
  const TObject *o = luaA_indexAcceptable(L, idx);
  // Only nil, false and a missing value are false; the number 0 and the empty string count as
  // true.
  return (o != NULL) && !l_isfalse(o);
}

LUA_API const char *lua_tostring(lua_State *L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == NULL) return NULL;
  if (ttisstring(o)) return svalue(o);
  // A number is converted in its own slot, which holds a string from then on. Doing this to the
  // key of a running lua_next traversal would make the next step look up a different key.
  if (ttisnumber(o) && writable(o)) {
    luaV_tostring(L, o);
    luaC_checkGC(L);
    return svalue(o);
  }
  return NULL;
}

LUA_API size_t lua_strlen(lua_State *L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == NULL) return 0;
  if (ttisstring(o) || ttiswstring(o)) return tsvalue(o)->tsv.len;
  if (ttisnumber(o) && writable(o)) {
    luaV_tostring(L, o);
    size_t l = tsvalue(o)->tsv.len;
    luaC_checkGC(L);
    return l;
  }
  return 0;
}

LUA_API lua_CFunction lua_tocfunction(lua_State *L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  return (o == NULL || !iscfunction(o)) ? NULL : clvalue(o)->c.f;
}

LUA_API void *lua_touserdata(lua_State *L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == NULL) return NULL;
  switch (ttype(o)) {
    case LUA_TUSERDATA: {
      Udata *u = uvalue(o);
      // The low bit of the length separates the two kinds of userdata: when set, the bytes after
      // the header are a stored pointer, and that pointer is the answer; when clear, they are the
      // block itself.
      if (u->uv.len & 1) {  // a reference userdata
        void *p;
        memcpy(&p, u + 1, sizeof(void *));
        return p;
      }
      return u + 1;
    }
    case LUA_TLIGHTUSERDATA:
      return pvalue(o);
    default:
      return NULL;
  }
}

LUA_API lua_State *lua_tothread(lua_State *L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  return (o == NULL || !ttisthread(o)) ? NULL : thvalue(o);
}

LUA_API const void *lua_topointer(lua_State *L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == NULL) return NULL;
  switch (ttype(o)) {
    case LUA_TTABLE:
      return hvalue(o);
    case LUA_TFUNCTION:
      return clvalue(o);
    case LUA_TTHREAD:
      return thvalue(o);
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA:
      // A reference userdata and a light userdata made from the same pointer therefore give the
      // same address.
      return lua_touserdata(L, idx);
    default:
      return NULL;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Push functions
// ---------------------------------------------------------------------------

LUA_API void lua_pushnil(lua_State *L) {
  api_grow(L);
  setnilvalue(L->top);
  api_incr_top(L);
}

LUA_API void lua_pushnumber(lua_State *L, lua_Number n) {
  api_grow(L);
  setnvalue(L->top, n);
  api_incr_top(L);
}

LUA_API void lua_pushlstring(lua_State *L, const char *s, size_t len) {
  // The collector may run before s is copied, so s must not point into a string that has already
  // been popped and is held by nothing else.
  luaC_checkGC(L);
  api_grow(L);
  setsvalue2s(L->top, luaS_newlstr(L, s, len));
  api_incr_top(L);
}

LUA_API void lua_pushstring(lua_State *L, const char *s) {
  // NULL becomes nil. Otherwise the text ends at its first zero byte; text with zeros inside has
  // to go through lua_pushlstring.
  if (s == NULL)
    lua_pushnil(L);
  else
    lua_pushlstring(L, s, strlen(s));
}

LUA_API const char *lua_pushvfstring(lua_State *L, const char *fmt, va_list argp) {
  luaC_checkGC(L);
  api_grow(L);
  // luaO_pushvfstring pushes the result itself, hence no api_incr_top here. The returned pointer
  // refers to that string and lasts only while something keeps the string reachable.
  return luaO_pushvfstring(L, fmt, argp);
}

LUA_API const char *lua_pushfstring(lua_State *L, const char *fmt, ...) {
  luaC_checkGC(L);
  api_grow(L);
  va_list argp;
  va_start(argp, fmt);
  const char *ret = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return ret;
}

LUA_API void lua_pushcclosure(lua_State *L, lua_CFunction fn, int n) {
  luaC_checkGC(L);
  if (n < 0) n = 0;
  if (n > 255) luaG_runerror(L, "too many upvalues");
  Closure *cl = luaF_newCclosure(L, n);
  cl->c.f = fn;
  // The values are popped but still lie above the top, and nothing overwrites them before they are
  // copied. With a and b on top and n = 2, upvalue[0] is a and upvalue[1] is b, and the closure
  // then takes the slot a had.
  L->top -= n;
  while (n--) setobj2n(&cl->c.upvalue[n], L->top + n);
  api_grow(L);
  setclvalue(L->top, cl);
  api_incr_top(L);
}

LUA_API void lua_pushboolean(lua_State *L, int b) {
  api_grow(L);
  // Any non-zero argument is stored as 1, so that true values made from 1 and from 2 compare
  // equal.
  setbvalue(L->top, (b != 0));
  api_incr_top(L);
}

LUA_API void lua_pushlightuserdata(lua_State *L, void *p) {
  api_grow(L);
  setpvalue(L->top, p);
  api_incr_top(L);
}

// ---------------------------------------------------------------------------
// [SECTION] Get and set functions
// ---------------------------------------------------------------------------

LUA_API void lua_gettable(lua_State *L, int idx) {
  StkId t = luaA_index(L, idx);
  TObject tv = *t;  // the table slot may move with the stack
  // The key's slot also receives the result, so the depth stays the same. A metamethod may run
  // here.
  luaV_gettable(L, &tv, L->top - 1, L->top - 1);
}

// Raises a script error for anything but a table and does not return then, so callers use the
// result unchecked.
static Table *checktable(lua_State *L, const TObject *t) {
  if (!ttistable(t)) luaG_typeerror(L, t, "index");
  return hvalue(t);
}

LUA_API void lua_rawget(lua_State *L, int idx) {
  StkId t = luaA_index(L, idx);
  Table *h = checktable(L, t);
  setobj2s(L->top - 1, luaH_get(h, L->top - 1));
}

LUA_API void lua_rawgeti(lua_State *L, int idx, int n) {
  StkId o = luaA_index(L, idx);
  Table *h = checktable(L, o);
  // Only h is used from here on, because o may point into the stack that this can move.
  api_grow(L);
  setobj2s(L->top, luaH_getnum(h, n));
  api_incr_top(L);
}

LUA_API int lua_rawcount(lua_State *L, int idx) {
  Table *h = checktable(L, luaA_index(L, idx));
  int n = 0;
  while (n < h->sizearray && !ttisnil(&h->array[n])) n++;
  // A nil inside the array part ends the count. Only when that part is completely filled can the
  // run go on in the hash part: with four filled array slots and key 5 in the hash, the search
  // starts at key 5 and returns 5. Elements 1 and 3 without 2 give 1.
  if (n < h->sizearray) return n;
  while (n < INT_MAX && !ttisnil(luaH_getnum(h, n + 1))) n++;
  return n;
}

LUA_API void lua_newtable(lua_State *L) {
  luaC_checkGC(L);
  api_grow(L);
  sethvalue(L->top, luaH_new(L, 0, 0));
  api_incr_top(L);
}

LUA_API int lua_getmetatable(lua_State *L, int objindex) {
  const TObject *obj = luaA_indexAcceptable(L, objindex);
  if (obj == NULL || ttisnil(obj)) return 0;
  Table *mt = NULL;
  switch (ttype(obj)) {
    case LUA_TTABLE:
      mt = hvalue(obj)->metatable;
      break;
    case LUA_TUSERDATA:
      mt = uvalue(obj)->uv.metatable;
      break;
    default: {
      // Other types have no metatable per value; they share the one that lua_settypetable stored
      // for their tag. Without one, nothing is pushed.
      const TObject *tt = &G(L)->typetables[ttype(obj)];
      if (!ttistable(tt)) return 0;
      mt = hvalue(tt);
      break;
    }
  }
  if (mt == NULL) return 0;
  api_grow(L);
  sethvalue(L->top, mt);
  api_incr_top(L);
  return 1;
}

// Only a script function has an environment of its own; a C function or any other value gives the
// globals of this thread.
LUA_API void lua_getfenv(lua_State *L, int idx) {
  StkId o = luaA_index(L, idx);
  api_grow(L);
  if (isLfunction(o)) {
    setobj2s(L->top, &clvalue(o)->l.g);
  } else {
    setobj2s(L->top, gt(L));
  }
  api_incr_top(L);
}

LUA_API void lua_settable(lua_State *L, int idx) {
  StkId t = luaA_index(L, idx);
  TObject tv = *t;
  // Key and value stay on the stack while this runs, since a metamethod may run script code and
  // the collector, and are popped only afterwards. The table is copied for the same reason as in
  // lua_gettable.
  luaV_settable(L, &tv, L->top - 2, L->top - 1);
  L->top -= 2;
}

LUA_API void lua_rawset(lua_State *L, int idx) {
  StkId t = luaA_index(L, idx);
  Table *h = checktable(L, t);
  // luaH_set may rebuild the table to make room for a new key, so the slot is good only until the
  // next insertion and is filled at once.
  TObject *slot = luaH_set(L, h, L->top - 2);
  setobj2t(slot, L->top - 1);
  L->top -= 2;
}

LUA_API void lua_rawseti(lua_State *L, int idx, int n) {
  StkId o = luaA_index(L, idx);
  Table *h = checktable(L, o);
  TObject *slot = luaH_setnum(L, h, n);
  setobj2t(slot, L->top - 1);
  L->top--;
}

LUA_API int lua_setmetatable(lua_State *L, int objindex) {
  TObject *obj = luaA_index(L, objindex);
  TObject *mt = L->top - 1;
  Table *newmt;
  int res = 1;
  if (ttisnil(mt)) {
    // Nil puts back the state's default metatable instead of leaving the field NULL.
    newmt = hvalue(defaultmeta(L));
  } else if (ttistable(mt)) {
    newmt = hvalue(mt);
  } else {
    // Anything but nil or a table is popped and refused, with the object left as it was.
    L->top--;
    return 0;
  }
  switch (ttype(obj)) {
    case LUA_TTABLE:
      hvalue(obj)->metatable = newmt;
      break;
    case LUA_TUSERDATA:
      uvalue(obj)->uv.metatable = newmt;
      break;
    default:
      res = 0;
      break;
  }
  L->top--;
  return res;
}

LUA_API int lua_setfenv(lua_State *L, int idx) {
  StkId o = luaA_index(L, idx);
  int res = 0;
  // The function was resolved before this pop, so index -2 names the one just below the new
  // environment. The popped value is still read from the slot above the top, and it is gone
  // whether or not it could be used.
  L->top--;
  if (isLfunction(o) && ttistable(L->top)) {
    res = 1;
    clvalue(o)->l.g = *(L->top);
  }
  return res;
}

// ---------------------------------------------------------------------------
// [SECTION] Calls, loading and dumping
// ---------------------------------------------------------------------------

LUA_API void lua_call(lua_State *L, int nargs, int nresults) {
  // The function lies below its arguments: with two arguments it is the third value from the top.
  // An error in the call is not caught here but passes to the nearest protected call.
  StkId func = L->top - (nargs + 1);
  luaD_call(L, func, nresults);
}

// luaD_pcall passes its callback a single pointer, so the arguments of luaD_call travel in this
// struct.
struct CallS {
  StkId func;
  int nresults;
};

static void f_call(lua_State *L, void *ud) {
  CallS *c = cast(CallS *, ud);
  luaD_call(L, c->func, c->nresults);
}

LUA_API int lua_pcall(lua_State *L, int nargs, int nresults, int errfunc) {
  // The handler is kept as an offset from the start of the stack, because the call can move the
  // stack before an error needs it. Offset 0 means no handler; a real one lies at or above the
  // base and so has a larger offset.
  ptrdiff_t func = (errfunc == 0) ? 0 : savestack(L, luaA_index(L, errfunc));
  CallS c;
  c.func = L->top - (nargs + 1);
  c.nresults = nresults;
  return luaD_pcall(L, f_call, &c, savestack(L, c.func), func);
}

struct CCallS {
  lua_CFunction func;
  void *ud;
};

static void f_Ccall(lua_State *L, void *ud) {
  CCallS *c = cast(CCallS *, ud);
  // The closure is created inside the protected call, so running out of memory here comes back
  // from lua_cpcall as a status instead of an unprotected error. The function receives ud as its
  // only argument, and its results are dropped.
  Closure *cl = luaF_newCclosure(L, 0);
  cl->c.f = c->func;
  setclvalue(L->top, cl);
  incr_top(L);
  setpvalue(L->top, c->ud);
  incr_top(L);
  luaD_call(L, L->top - 2, 0);
}

LUA_API int lua_cpcall(lua_State *L, lua_CFunction func, void *ud) {
  CCallS c;
  c.func = func;
  c.ud = ud;
  return luaD_pcall(L, f_Ccall, &c, savestack(L, L->top), 0);
}

LUA_API int lua_load(lua_State *L, lua_Chunkreader reader, void *data, const char *chunkname) {
  ZIO z;
  if (!chunkname) chunkname = "?";
  luaZ_init(&z, reader, data, chunkname, L);
  // Looks at the first byte without consuming it: the signature byte selects the loader for
  // compiled chunks, anything else the parser. That is how LoadBufferCached can load source text
  // and dumped bytes with the same call.
  int c = luaZ_lookahead(&z);
  return luaD_protectedparser(L, &z, (c == LUA_SIGNATURE[0]));
}

LUA_API int lua_dump(lua_State *L, lua_Chunkwriter writer, void *data) {
  TObject *o = L->top - 1;
  // Only a script function without upvalues can be dumped, which a freshly loaded main chunk is.
  // It stays on the stack, and 0 means that the writer was not called.
  if (L->top > L->base && isLfunction(o) && clvalue(o)->l.nupvalues == 0) {
    luaU_dump(L, clvalue(o)->l.p, writer, data);
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Collector and miscellaneous
// ---------------------------------------------------------------------------

#define GCscalel(x) ((x) >> 10)
// The state counts bytes while the interface speaks of kilobytes in an int. The unlimited
// threshold, all bits set, is thus reported as INT_MAX.
#define GCscale(x) (cast(int, GCscalel(x) > INT_MAX ? INT_MAX : GCscalel(x)))
// Widened before the shift: 3000000 kilobytes are 3072000000 bytes, more than an int holds.
#define GCunscale(x) (cast(lu_mem, x) << 10)

LUA_API int lua_getgcthreshold(lua_State *L) { return GCscale(G(L)->GCthreshold); }
LUA_API int lua_getgccount(lua_State *L) { return GCscale(G(L)->nblocks); }

LUA_API void lua_setgcthreshold(lua_State *L, int newthreshold) {
  if (newthreshold < 0)
    G(L)->GCthreshold = ~cast(lu_mem, 0);
  else
    G(L)->GCthreshold = GCunscale(newthreshold);
  // Asked for by the program: nothing unreachable is left.
  if (G(L)->nblocks >= G(L)->GCthreshold || G(L)->gcstress) luaC_fullgc(L);
}

LUA_API const char *lua_version(void) { return LUA_VERSION; }

// The error value is the one on top of the stack. luaG_errormsg does not return; the int result
// only lets a C function write the call as its return statement.
LUA_API int lua_error(lua_State *L) { luaG_errormsg(L); }

LUA_API int lua_next(lua_State *L, int idx) {
  StkId t = luaA_index(L, idx);
  Table *h = checktable(L, t);
  // The next key replaces the old one in its slot and the value goes into the slot above, so only
  // the top has to be adjusted: up by one for a pair, down by one at the end, which drops the key.
  // A nil key starts the traversal.
  int more = luaH_next(L, h, L->top - 1);
  if (more) {
    api_grow(L);
    api_incr_top(L);
  } else {
    L->top -= 1;
  }
  return more;
}

LUA_API void lua_concat(lua_State *L, int n) {
  if (n >= 2) {
    luaC_checkGC(L);
    // The result lands in the slot of the first operand, so for n = 3 the top then drops by two.
    // With n = 1 the value is left as it is, without conversion to a string.
    luaV_concat(L, n, cast(int, L->top - L->base) - 1);
    L->top -= (n - 1);
  } else if (n == 0) {
    api_grow(L);
    setsvalue2s(L->top, luaS_newlstr(L, NULL, 0));
    api_incr_top(L);
  }
}

// The text of a string or number element of a join; false for any other.
static bool jointext(const TObject *o, const char **text, size_t *len, char *num) {
  if (ttisstring(o)) {
    *text = svalue(o);
    *len = tsvalue(o)->tsv.len;
    return true;
  }
  // From here on the text lies in the caller's buffer, so it must be used before the next call
  // with the same buffer.
  if (!ttisnumber(o)) return false;
  *text = num;
  *len = luaV_number2str(nvalue(o), num);
  return true;
}

// memcpy for the short texts that most joins are made of: fixed-size
// copies the compiler writes inline, overlapping when the length is not
// their size.
static inline void copytext(char *out, const char *text, size_t len) {
  // For 11 bytes the two copies cover 0 to 7 and 3 to 10; the shared bytes are written twice with
  // the same content.
  if (len >= 8 && len <= 16) {
    memcpy(out, text, 8);
    memcpy(out + len - 8, text + len - 8, 8);
  } else if (len >= 4 && len < 8) {
    memcpy(out, text, 4);
    memcpy(out + len - 4, text + len - 4, 4);
  } else if (len < 4) {
    // Copies nothing for length 0, so a separator of length 0 is not read at all and may be NULL.
    for (size_t b = 0; b < len; b++) out[b] = text[b];
  } else {
    memcpy(out, text, len);
  }
}

// Measured first, the result is written once, straight into its string.
// Nothing between the two passes may run script code (a finaliser could
// change the table), so the collector runs before.
LUA_API int lua_concatrange(lua_State *L, int idx, int i, int j, const char *sep, size_t lsep) {
  luaC_checkGC(L);
  // Takes the table without checktable, so the caller must pass an index that holds one.
  Table *h = hvalue(luaA_index(L, idx));
  const char *text;
  size_t len;
  char num[32];
  lu_mem total = 0;
  for (int k = i; k <= j; k++) {
    // The first element that is neither string nor number ends the join with 0 and nothing pushed,
    // before the result is allocated.
    if (!jointext(luaH_getnum(h, k), &text, &len, num)) return 0;
    // The separator counts only between elements: "a", "b", "c" joined with a two-byte separator
    // take 3 + 4 = 7 bytes. An empty range leaves 0 and produces the empty string.
    total += len + (k < j ? lsep : 0);
    if (k == j) break;  // j may be INT_MAX
  }
  if (total >= MAX_CONCAT_LEN) luaG_runerror(L, "string size overflow");
  TString *ts = luaS_newpending(L, total);
  char *out = cast(char *, getstr(ts));
  for (int k = i; k <= j; k++) {
    jointext(luaH_getnum(h, k), &text, &len, num);
    copytext(out, text, len);
    out += len;
    if (k == j) break;
    copytext(out, sep, lsep);
    out += lsep;
  }
  api_grow(L);
  // Interning has to wait until all bytes are written, since it goes by the content. Its result is
  // pushed rather than ts.
  setsvalue2s(L->top, luaS_intern(L, ts));
  api_incr_top(L);
  return 1;
}

LUA_API int lua_pushupvalues(lua_State *L) {
  // Meant for a running C function, whose closure sits just below the base. Its upvalues are
  // pushed in order, so the last one ends on top.
  Closure *func = clvalue(L->base - 1);
  int n = func->c.nupvalues;
  luaD_checkstack(L, n + LUA_MINSTACK);
  if (L->ci->top < L->top + n) L->ci->top = L->top + n;
  for (int i = 0; i < n; i++) {
    setobj2s(L->top, &func->c.upvalue[i]);
    L->top++;
  }
  return n;
}

static const char *aux_upvalue(lua_State *L, int funcindex, int n, TObject **val) {
  StkId fi = luaA_index(L, funcindex);
  if (!ttisfunction(fi) || n < 1) return NULL;
  Closure *f = clvalue(fi);
  if (f->c.isC) {
    if (n > f->c.nupvalues) return NULL;
    *val = &f->c.upvalue[n - 1];
    // Upvalues of C functions have no names, but the empty name still means success; callers must
    // test for NULL, not for an empty text.
    return "";
  }
  Proto *p = f->l.p;
  // The name list and the closure's own upvalues are bounded separately, and both are indexed
  // below, so n has to fit both.
  if (n > p->sizeupvalues || n > f->l.nupvalues || f->l.upvals[n - 1] == NULL) return NULL;
  *val = f->l.upvals[n - 1]->v;
  return p->upvalues[n - 1] ? getstr(p->upvalues[n - 1]) : "?";
}

LUA_API const char *lua_getupvalue(lua_State *L, int funcindex, int n) {
  TObject *val;
  const char *name = aux_upvalue(L, funcindex, n, &val);
  if (name) {
    api_grow(L);
    setobj2s(L->top, val);
    api_incr_top(L);
  }
  return name;
}

LUA_API const char *lua_setupvalue(lua_State *L, int funcindex, int n) {
  TObject *val;
  const char *name = aux_upvalue(L, funcindex, n, &val);
  if (name) {
    // The value is popped only on success; after a NULL result it is still on the stack for the
    // caller to remove.
    L->top--;
    setobj(val, L->top);
  }
  return name;
}

// ---------------------------------------------------------------------------
// [SECTION] Engine additions
// ---------------------------------------------------------------------------

LUA_API const lua_WChar *lua_towstring(lua_State *L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == NULL) return NULL;
  if (ttiswstring(o)) return wsvalue(o);
  if (ttisnumber(o) && writable(o)) {
    luaV_towstring(L, o);
    luaC_checkGC(L);
    return wsvalue(o);
  }
  // A byte string ends here too: only numbers are converted to wide text, and their slot is
  // changed in the same way as by lua_tostring.
  return NULL;
}

LUA_API void lua_pushlwstring(lua_State *L, const lua_WChar *s, size_t n) {
  luaC_checkGC(L);
  api_grow(L);
  setwsvalue(L->top, luaS_newlwstr(L, s, n));
  api_incr_top(L);
}

LUA_API void lua_pushwstring(lua_State *L, const lua_WChar *s) {
  if (s == NULL) {
    lua_pushnil(L);
    return;
  }
  // Counts units, not bytes, up to the first zero; wide text with zeros inside needs
  // lua_pushlwstring.
  size_t n = 0;
  while (s[n]) n++;
  lua_pushlwstring(L, s, n);
}

LUA_API void lua_gettypetable(lua_State *L, int tag) {
  api_grow(L);
  if (tag >= 0 && tag < LUA_NUMTYPETABLES) {
    setobj2s(L->top, &G(L)->typetables[tag]);
  } else {
    setnilvalue(L->top);
  }
  api_incr_top(L);
}

LUA_API void lua_settypetable(lua_State *L, int tag) {
  TObject *v = L->top - 1;
  // Tag 0, the tag of nil, can be read by lua_gettypetable but not set here. As only a table is
  // accepted, an entry can be replaced but not cleared with nil. The value is popped in each case.
  if (tag >= 1 && tag < LUA_NUMTYPETABLES && ttistable(v)) setobj(&G(L)->typetables[tag], v);
  L->top--;
}

// Truncation toward zero, held to the int range: a huge count must not
// read as a negative one.
static int clampedcount(lua_Number n) {
  // The ends are tested before the conversion because converting a floating-point value outside
  // the int range is undefined.
  if (n >= INT_MAX) return INT_MAX;
  if (n <= INT_MIN) return INT_MIN;
  return luai_numbertoint(n);
}

LUA_API int lua_maxn(lua_State *L, int idx) {
  StkId t = luaA_index(L, idx);
  if (!ttistable(t)) return 0;
  Table *h = hvalue(t);
  TString *n = luaS_newliteral(L, "n");
  const TObject *v = luaH_getstr(h, n);
  // A numeric field "n" takes precedence over the search: a table with n = 10 and three elements
  // gives 10. An "n" of any other type, even a numeric string, is ignored.
  return clampedcount(ttisnumber(v) ? nvalue(v) : luaH_maxn(h));
}

LUA_API void lua_pushuserdataref(lua_State *L, void *p) {
  luaC_checkGC(L);
  // The userdata stores the pointer itself, and lua_touserdata returns p rather than the address
  // of the stored copy.
  Udata *u = luaS_newudataref(L, p);
  api_grow(L);
  setuvalue(L->top, u);
  api_incr_top(L);
}

LUA_API void *lua_newuserdata(lua_State *L, size_t size) {
  luaC_checkGC(L);
  Udata *u = luaS_newudata(L, size);
  api_grow(L);
  setuvalue(L->top, u);
  api_incr_top(L);
  // The block begins right after the header and goes away with the userdata, so the pointer is
  // good only while the userdata stays reachable.
  return u + 1;
}

LUA_API lua_Alloc lua_getallocf(lua_State *L, void **ud) {
  if (ud) *ud = G(L)->ud;
  return G(L)->frealloc;
}

LUA_API void lua_setallocf(lua_State *L, lua_Alloc f, void *ud) {
  if (f == NULL) return;
  // Blocks made by the previous function are from now on resized and freed by the new one, so the
  // two must work on the same heap. A NULL function leaves both settings as they were.
  G(L)->frealloc = f;
  G(L)->ud = ud;
}

LUA_API void lua_setmarkhook(lua_State *L, lua_MarkHook hook) { G(L)->markhook = hook; }
LUA_API lua_MarkHook lua_getmarkhook(lua_State *L) { return G(L)->markhook; }
// While this is on, each lua_setgcthreshold call runs a full collection, whatever the threshold.
LUA_API void lua_setgcstress(lua_State *L, int on) { G(L)->gcstress = (on != 0); }
