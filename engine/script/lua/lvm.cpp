// The register virtual machine.
//
// [SECTION] Conversions
// [SECTION] Indexing through type tables and metamethods
// [SECTION] Comparison
// [SECTION] Concatenation
// [SECTION] Arithmetic and bitwise operators
// [SECTION] Hooks
// [SECTION] The instruction loop
#include "engine/script/lua/lvm.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "engine/script/lua/ldebug.h"
#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lfunc.h"
#include "engine/script/lua/lgc.h"
#include "engine/script/lua/lmem.h"
#include "engine/script/lua/lopcodes.h"
#include "engine/script/lua/lstate.h"
#include "engine/script/lua/lstring.h"
#include "engine/script/lua/ltable.h"
#include "engine/script/lua/ltm.h"

// ---------------------------------------------------------------------------
// [SECTION] Conversions
// ---------------------------------------------------------------------------

static const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Integers below 1e14 print the same under "%.14g" as plain decimals, which
// are far cheaper to make; everything else goes through the C library.
int luaV_number2str(lua_Number n, char *buff) {
  if (n > -1e14 && n < 1e14) {
    long long i = cast(long long, n);
    if (cast(lua_Number, i) == n && !(i == 0 && signbit(n))) {
      unsigned long long u = i < 0 ? cast(unsigned long long, -i) : cast(unsigned long long, i);
      // The digit count from the bit length, off by one at most.
      static const unsigned long long kTens[] = {0, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                                 10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                                 100000000000ull, 1000000000000ull, 10000000000000ull,
                                                 100000000000000ull};
      int tens = ((64 - __builtin_clzll(u | 1)) * 1233) >> 12;
      int len = (i < 0) + tens + (u >= kTens[tens]);
      // The digits go straight to their places, from the last.
      char *p = buff + len;
      *p = '\0';
      for (; u >= 100; u /= 100) {
        p -= 2;
        p[0] = kDigitPairs[2 * (u % 100)];
        p[1] = kDigitPairs[2 * (u % 100) + 1];
      }
      if (u >= 10) {
        p[-2] = kDigitPairs[2 * u];
        p[-1] = kDigitPairs[2 * u + 1];
      } else {
        p[-1] = cast(char, '0' + u);
      }
      if (i < 0) buff[0] = '-';
      return len;
    }
  }
  return snprintf(buff, 32, LUA_NUMBER_FMT, n);
}

const TObject *luaV_tonumber(const TObject *obj, TObject *n) {
  lua_Number num;
  if (ttisnumber(obj)) return obj;
  if (ttisstring(obj) && luaO_str2d(svalue(obj), &num)) {
    setnvalue(n, num);
    return n;
  }
  if (ttiswstring(obj) && luaO_wstr2d(wsvalue(obj), tsvalue(obj)->tsv.len, &num)) {
    setnvalue(n, num);
    return n;
  }
  return NULL;
}

int luaV_tostring(lua_State *L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[32];
  int n = luaV_number2str(nvalue(obj), s);
  setsvalue2s(obj, luaS_newlstr(L, s, n));
  return 1;
}

int luaV_towstring(lua_State *L, StkId obj) {
  if (!ttisnumber(obj)) return ttiswstring(obj);
  char s[32];
  lua_WChar w[32];
  int n = luaV_number2str(nvalue(obj), s);
  for (int i = 0; i < n; i++) w[i] = cast(unsigned char, s[i]);
  setwsvalue(obj, luaS_newlwstr(L, w, n));
  return 1;
}

// ---------------------------------------------------------------------------
// [SECTION] Indexing through type tables and metamethods
// ---------------------------------------------------------------------------

// Calls f(p1, p2) and stores its first result in `res' (a stack slot, kept
// by offset since the call may move the stack).
static void callTMres(lua_State *L, const TObject *f, const TObject *p1, const TObject *p2, StkId res) {
  ptrdiff_t result = savestack(L, res);
  setobj2s(L->top, f);
  setobj2s(L->top + 1, p1);
  setobj2s(L->top + 2, p2);
  luaD_checkstack(L, 3);
  L->top += 3;
  luaD_call(L, L->top - 3, 1);
  res = restorestack(L, result);
  L->top--;
  setobjs2s(res, L->top);
}

static void callTM(lua_State *L, const TObject *f, const TObject *p1, const TObject *p2, const TObject *p3) {
  setobj2s(L->top, f);
  setobj2s(L->top + 1, p1);
  setobj2s(L->top + 2, p2);
  setobj2s(L->top + 3, p3);
  luaD_checkstack(L, 4);
  L->top += 4;
  luaD_call(L, L->top - 4, 0);
}

static const TObject *typetable(lua_State *L, const TObject *t) {
  return &G(L)->typetables[ttype(t)];
}

void luaV_gettable(lua_State *L, const TObject *t, const TObject *key, StkId res) {
  TObject mtobj;
  for (int loop = 0; loop < MAXTAGLOOP; loop++) {
    const TObject *tm;
    switch (ttype(t)) {
      case LUA_TTABLE: {
        Table *h = hvalue(t);
        const TObject *v = luaH_get(h, key);
        if (!ttisnil(v) || (tm = fasttm(L, h->metatable, TM_INDEX)) == NULL) {
          setobj2s(res, v);
          return;
        }
        if (ttisfunction(tm)) {
          callTMres(L, tm, t, key, res);
          return;
        }
        t = tm;
        break;
      }
      case LUA_TUSERDATA: {
        Table *mt = uvalue(t)->uv.metatable;
        tm = fasttm(L, mt, TM_INDEX);
        if (tm != NULL && ttisfunction(tm)) {
          callTMres(L, tm, t, key, res);
          return;
        }
        if (tm != NULL) {
          t = tm;
        } else {
          // No __index: the metatable itself is searched.
          sethvalue(&mtobj, mt);
          t = &mtobj;
        }
        break;
      }
      case LUA_TNIL:
        luaG_typeerror(L, t, "index");
      default:
        t = typetable(L, t);
        if (ttisnil(t)) luaG_typeerror(L, t, "index");
        break;
    }
  }
  luaG_runerror(L, "loop in gettable");
}

void luaV_settable(lua_State *L, const TObject *t, const TObject *key, const TObject *val) {
  for (int loop = 0; loop < MAXTAGLOOP; loop++) {
    const TObject *tm;
    switch (ttype(t)) {
      case LUA_TTABLE: {
        Table *h = hvalue(t);
        TObject *oldval = cast(TObject *, luaH_get(h, key));
        if (!ttisnil(oldval) || (tm = fasttm(L, h->metatable, TM_NEWINDEX)) == NULL) {
          if (oldval != &luaO_nilobject) {
            // A field coming back may be a metamethod whose absence is cached.
            if (ttisnil(oldval)) h->flags = 0;
            h->oldstringsonly = 0;
            setobj2t(oldval, val);
          } else {
            TObject *slot = luaH_set(L, h, key);
            setobj2t(slot, val);
          }
          return;
        }
        if (ttisfunction(tm)) {
          callTM(L, tm, t, key, val);
          return;
        }
        t = tm;
        break;
      }
      case LUA_TUSERDATA: {
        tm = fasttm(L, uvalue(t)->uv.metatable, TM_NEWINDEX);
        if (tm == NULL) luaG_typeerror(L, t, "index");
        if (ttisfunction(tm)) {
          callTM(L, tm, t, key, val);
          return;
        }
        t = tm;
        break;
      }
      case LUA_TNIL:
        luaG_typeerror(L, t, "index");
      default:
        t = typetable(L, t);
        if (ttisnil(t)) luaG_typeerror(L, t, "index");
        break;
    }
  }
  luaG_runerror(L, "loop in settable");
}

static int call_binTM(lua_State *L, const TObject *p1, const TObject *p2, StkId res, TMS event) {
  const TObject *tm = luaT_gettmbyobj(L, p1, event);
  if (ttisnil(tm)) tm = luaT_gettmbyobj(L, p2, event);
  if (!ttisfunction(tm)) return 0;
  callTMres(L, tm, p1, p2, res);
  return 1;
}

// ---------------------------------------------------------------------------
// [SECTION] Comparison
// ---------------------------------------------------------------------------

static const TObject *get_compTM(lua_State *L, Table *mt1, Table *mt2, TMS event) {
  const TObject *tm1 = fasttm(L, mt1, event);
  if (tm1 == NULL) return NULL;
  if (mt1 == mt2) return tm1;
  const TObject *tm2 = fasttm(L, mt2, event);
  if (tm2 == NULL) return NULL;
  if (luaO_rawequalObj(tm1, tm2)) return tm1;
  return NULL;
}

static int call_orderTM(lua_State *L, const TObject *p1, const TObject *p2, TMS event) {
  const TObject *tm1 = luaT_gettmbyobj(L, p1, event);
  if (ttisnil(tm1)) return -1;
  const TObject *tm2 = luaT_gettmbyobj(L, p2, event);
  if (!luaO_rawequalObj(tm1, tm2)) return -1;
  luaD_checkstack(L, 1);
  L->top++;
  callTMres(L, tm1, p1, p2, L->top - 1);
  L->top--;
  return !l_isfalse(L->top);
}

// Compares segment by segment across embedded zeros with the C collation.
static int l_strcmp(const TString *ls, const TString *rs) {
  const char *l = getstr(ls);
  size_t ll = ls->tsv.len;
  const char *r = getstr(rs);
  size_t lr = rs->tsv.len;
  for (;;) {
    int temp = strcoll(l, r);
    if (temp != 0) return temp;
    size_t len = strlen(l);
    if (len == lr) return (len == ll) ? 0 : 1;
    if (len == ll) return -1;
    len++;
    l += len;
    ll -= len;
    r += len;
    lr -= len;
  }
}

int luaV_lessthan(lua_State *L, const TObject *l, const TObject *r) {
  int res;
  if (ttype(l) != ttype(r)) luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) < nvalue(r);
  if (ttisstring(l)) return l_strcmp(tsvalue(l), tsvalue(r)) < 0;
  if ((res = call_orderTM(L, l, r, TM_LT)) != -1) return res;
  luaG_ordererror(L, l, r);
}

int luaV_lessequal(lua_State *L, const TObject *l, const TObject *r) {
  int res;
  if (ttype(l) != ttype(r)) luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) <= nvalue(r);
  if (ttisstring(l)) return l_strcmp(tsvalue(l), tsvalue(r)) <= 0;
  if ((res = call_orderTM(L, l, r, TM_LE)) != -1) return res;
  if ((res = call_orderTM(L, r, l, TM_LT)) != -1) return !res;
  luaG_ordererror(L, l, r);
}

int luaV_equalval(lua_State *L, const TObject *t1, const TObject *t2) {
  const TObject *tm;
  switch (ttype(t1)) {
    case LUA_TNIL:
      return 1;
    case LUA_TNUMBER:
      return nvalue(t1) == nvalue(t2);
    case LUA_TBOOLEAN:
      return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA:
      return pvalue(t1) == pvalue(t2);
    case LUA_TUSERDATA:
      if (uvalue(t1) == uvalue(t2)) return 1;
      tm = get_compTM(L, uvalue(t1)->uv.metatable, uvalue(t2)->uv.metatable, TM_EQ);
      break;
    case LUA_TTABLE:
      if (hvalue(t1) == hvalue(t2)) return 1;
      tm = get_compTM(L, hvalue(t1)->metatable, hvalue(t2)->metatable, TM_EQ);
      break;
    default:
      return gcvalue(t1) == gcvalue(t2);
  }
  if (tm == NULL) return 0;
  luaD_checkstack(L, 1);
  L->top++;
  callTMres(L, tm, t1, t2, L->top - 1);
  L->top--;
  return !l_isfalse(L->top);
}

// ---------------------------------------------------------------------------
// [SECTION] Concatenation
// ---------------------------------------------------------------------------

static char *openbuffer(lua_State *L, size_t n) {
  global_State *g = G(L);
  if (n > g->buffsize) {
    if (n < LUA_MINBUFFER) n = LUA_MINBUFFER;
    L->allockind = 1;
    luaM_reallocvector(L, g->buff, g->buffsize, n, char);
    L->allockind = 0;
    g->buffsize = n;
  }
  return g->buff;
}

#define SHORTCONCAT 64

// Numbers are written straight into a concatenation's result instead of
// becoming strings of their own first.
static size_t textlength(const TObject *o) {
  if (ttisstring(o)) return tsvalue(o)->tsv.len;
  char num[32];
  return luaV_number2str(nvalue(o), num);
}

// Writes the texts of the n strings and numbers below top, in order.
static void writetexts(StkId top, int n, char *out) {
  for (int i = n; i > 0; i--) {
    const TObject *o = top - i;
    if (ttisstring(o)) {
      size_t l = tsvalue(o)->tsv.len;
      memcpy(out, svalue(o), l);
      out += l;
    } else {
      char num[32];
      int l = luaV_number2str(nvalue(o), num);
      memcpy(out, num, l);
      out += l;
    }
  }
}

// The hash of the joined texts of the n values below top (l bytes in all)
// when they are all strings, read from where the bytes now lie.
static bool hashstrings(StkId top, int n, size_t l, lu_hash *h) {
  for (int k = 1; k <= n; k++)
    if (!ttisstring(top - k)) return false;
  lu_hash hash = cast(lu_hash, l);
  size_t step = luaS_hashstride(l);
  int k = 1;  // the string holding byte l1 - 1 is top - k, from byte start
  size_t start = l - tsvalue(top - 1)->tsv.len;
  for (size_t l1 = l; l1 >= step; l1 -= step) {
    while (l1 - 1 < start) {
      k++;
      start -= tsvalue(top - k)->tsv.len;
    }
    hash = luaS_hashstep(hash, svalue(top - k)[l1 - 1 - start]);
  }
  *h = hash;
  return true;
}

// Writes the texts of the n strings and numbers below top into buffer
// (SHORTCONCAT + 32 bytes) while they fit in SHORTCONCAT; the length
// written, or more than SHORTCONCAT when they do not fit.
static size_t writeshort(StkId top, int n, char *buffer) {
  size_t tl = 0;
  for (int i = n; i > 0 && tl <= SHORTCONCAT; i--) {
    const TObject *o = top - i;
    if (ttisstring(o)) {
      size_t l = tsvalue(o)->tsv.len;
      if (l > SHORTCONCAT - tl) return SHORTCONCAT + 1;
      memcpy(buffer + tl, svalue(o), l);
      tl += l;
    } else {
      tl += luaV_number2str(nvalue(o), buffer + tl);  // room for 32 bytes
    }
  }
  return tl;
}

void luaV_concat(lua_State *L, int total, int last) {
  // The last string of either kind decides between narrow and wide joining.
  int wide = 0;
  {
    StkId top = L->base + last + 1;
    for (int k = 1; k <= total; k++) {
      int tt = ttype(top - k);
      if (tt == LUA_TSTRING) break;
      if (tt == LUA_TWSTRING) {
        wide = 1;
        break;
      }
    }
  }
  do {
    StkId top = L->base + last + 1;
    int n = 2;
    if (!wide && (ttisstring(top - 2) || ttisnumber(top - 2)) && (ttisstring(top - 1) || ttisnumber(top - 1))) {
      n = 0;
      while (n < total && (ttisstring(top - n - 1) || ttisnumber(top - n - 1))) n++;
      // Short results are often made again and again: found interned, they
      // cost no allocation. A number's text is written once, where it goes.
      char buffer[SHORTCONCAT + 32];
      size_t tl = writeshort(top, n, buffer);
      TString *ts;
      if (tl <= SHORTCONCAT) {
        ts = luaS_newlstr(L, buffer, tl);
      } else {
        lu_mem len = 0;
        for (int k = 1; k <= n; k++) len += textlength(top - k);
        if (len >= MAX_CONCAT_LEN) luaG_runerror(L, "string size overflow");
        ts = luaS_newpending(L, len);
        lu_hash h;
        bool hashed = hashstrings(top, n, len, &h);
        if (hashed) luaS_prefetch(L, h);  // the lookup's first read overlaps the copying
        writetexts(top, n, cast(char *, getstr(ts)));
        ts = hashed ? luaS_internhashed(L, ts, h) : luaS_intern(L, ts);
      }
      setsvalue2s(top - n, ts);
      total -= n - 1;
      last -= n - 1;
      continue;
    }
    bool ok1 = wide ? luaV_towstring(L, top - 2) : tostring(L, top - 2);
    bool ok2 = ok1 && (wide ? luaV_towstring(L, top - 1) : tostring(L, top - 1));
    if (!ok1 || !ok2) {
      if (!call_binTM(L, top - 2, top - 1, top - 2, TM_CONCAT)) luaG_concaterror(L, top - 2, top - 1);
    } else if (tsvalue(top - 1)->tsv.len > 0) {
      lu_mem tl = cast(lu_mem, tsvalue(top - 1)->tsv.len) + cast(lu_mem, tsvalue(top - 2)->tsv.len);
      while (n < total && (wide ? luaV_towstring(L, top - n - 1) : tostring(L, top - n - 1))) {
        tl += tsvalue(top - n - 1)->tsv.len;
        n++;
      }
      if (tl >= MAX_CONCAT_LEN) luaG_runerror(L, "string size overflow");
      // Only wide joining comes here: narrow values that convert were joined above.
      lua_WChar *buffer = cast(lua_WChar *, openbuffer(L, tl * 2));
      tl = 0;
      for (int i = n; i > 0; i--) {
        size_t l = tsvalue(top - i)->tsv.len;
        memcpy(buffer + tl, wsvalue(top - i), l * sizeof(lua_WChar));
        tl += l;
      }
      setwsvalue(top - n, luaS_newlwstr(L, buffer, tl));
    }
    total -= n - 1;
    last -= n - 1;
  } while (total > 1);
}

// ---------------------------------------------------------------------------
// [SECTION] Arithmetic and bitwise operators
// ---------------------------------------------------------------------------

static void Arith(lua_State *L, StkId ra, const TObject *rb, const TObject *rc, TMS op) {
  TObject tempb, tempc;
  const TObject *b, *c;
  if ((b = luaV_tonumber(rb, &tempb)) != NULL && (c = luaV_tonumber(rc, &tempc)) != NULL) {
    switch (op) {
      case TM_ADD:
        setnvalue(ra, nvalue(b) + nvalue(c));
        break;
      case TM_SUB:
        setnvalue(ra, nvalue(b) - nvalue(c));
        break;
      case TM_MUL:
        setnvalue(ra, nvalue(b) * nvalue(c));
        break;
      case TM_DIV:
        setnvalue(ra, nvalue(b) / nvalue(c));
        break;
      case TM_UNM:
        setnvalue(ra, -nvalue(b));
        break;
      case TM_POW: {
        // Converted operands go to the "__pow" global function.
        const TObject *f = luaH_getstr(hvalue(&clvalue(L->base - 1)->l.g), luaS_newliteral(L, "__pow"));
        if (!ttisfunction(f)) luaG_runerror(L, "`__pow' (`^' operator) is not a function");
        ptrdiff_t res = savestack(L, ra);
        TObject nb = *b, nc = *c;
        callTMres(L, f, &nb, &nc, restorestack(L, res));
        break;
      }
      default:
        break;
    }
  } else if (!call_binTM(L, rb, rc, ra, op)) {
    luaG_aritherror(L, rb, rc);
  }
}

static inline lua_Number bitop(OpCode op, lua_Number nb, lua_Number nc) {
  unsigned int x = luai_numbertouint32(nb);
  unsigned int y = luai_numbertouint32(nc);
  switch (op) {
    case OP_BAND:
      return x & y;
    case OP_BOR:
      return x | y;
    case OP_SHL:
      return cast(unsigned int, x << (y & 31));
    case OP_SHR:
      return x >> (y & 31);
    default:  // OP_POW on numbers is exclusive or
      return x ^ y;
  }
}

[[noreturn]] static void biterror(lua_State *L, const TObject *rb, const TObject *rc) {
  luaG_typeerror(L, ttisnumber(rb) ? rc : rb, "perform arithmetic on");
}

// ---------------------------------------------------------------------------
// [SECTION] Hooks
// ---------------------------------------------------------------------------

// `pc' is the instruction about to run; `oldsaved' the frame's saved pc
// before it (one past the previous instruction).
static void traceexec(lua_State *L, const Instruction *pc, const Instruction *oldsaved) {
  lu_byte mask = L->hookmask;
  if (mask & LUA_MASKCOUNT) {
    if (--L->hookcount == 0) {
      resethookcount(L);
      luaD_callhook(L, LUA_HOOKCOUNT, -1);
    }
  }
  if (mask & LUA_MASKLINE) {
    CallInfo *ci = L->ci;
    Proto *p = ci_func(ci)->l.p;
    int npc = cast(int, pc - p->code);
    int oldidx = oldsaved ? cast(int, oldsaved - p->code) - 1 : -1;
    int newline = getline(p, npc);
    // A new line, a jump backwards, or the start of the function.
    if (npc == 0 || oldidx < 0 || oldidx >= p->sizecode || npc <= oldidx || getline(p, oldidx) != newline)
      luaD_callhook(L, LUA_HOOKLINE, newline);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] The instruction loop
// ---------------------------------------------------------------------------

#define CI_CALLING (1 << 2)

static inline const TObject *rawget(Table *h, const TObject *key) {
  return ttisstring(key) ? luaH_getstr(h, tsvalue(key)) : luaH_get(h, key);
}

// The rest of a read whose raw value was nil, as long as it stays among
// tables: nil without __index, or the value of the __index table (the usual
// class layout); NULL when metamethods or more levels are involved, for
// luaV_gettable to do the whole read again.
static const TObject *indexget(lua_State *L, Table *h, const TObject *key) {
  const TObject *tm = fasttm(L, h->metatable, TM_INDEX);
  if (tm == NULL) return &luaO_nilobject;
  if (!ttistable(tm)) return NULL;
  h = hvalue(tm);
  const TObject *v = rawget(h, key);
  if (!ttisnil(v) || fasttm(L, h->metatable, TM_INDEX) == NULL) return v;
  return NULL;
}

// indexget's rule for a string key; *index is left at h's __index value
// when that is a table.
__attribute__((always_inline)) static inline const TObject *indexgetstr(lua_State *L, Table *h, TString *key,
                                                                        const TObject **index) {
  const TObject *tm = fasttm(L, h->metatable, TM_INDEX);
  if (tm == NULL) return &luaO_nilobject;
  if (!ttistable(tm)) return NULL;
  *index = tm;
  h = hvalue(tm);
  const TObject *v = luaH_getstr(h, key);
  if (!ttisnil(v) || fasttm(L, h->metatable, TM_INDEX) == NULL) return v;
  return NULL;
}

// A whole read of a string key as long as it stays among tables (the raw
// read, then indexget's rule), inline: fields and methods are read so.
__attribute__((always_inline)) static inline const TObject *strget(lua_State *L, Table *h, TString *key) {
  const TObject *v = luaH_getstr(h, key);
  if (!ttisnil(v)) return v;
  const TObject *index;
  return indexgetstr(L, h, key, &index);
}

#define nodeofvalue(v) cast(const Node *, cast(const char *, v) - offsetof(Node, i_val))

// The rest of a method read whose raw value was nil, when the cache entry
// does not hold it: indexget's rule, and the entry is filled when the method
// is a field of the __index table.
static const TObject *methodfill(lua_State *L, MethodCache *e, Table *h, TString *key) {
  const TObject *index = NULL;
  const TObject *v = indexgetstr(L, h, key, &index);
  if (v == NULL || ttisnil(v)) return v;
  e->epoch = G(L)->tableepoch;
  e->mt = h->metatable;
  e->key = key;
  e->cls = hvalue(index);
  e->index = nodeofvalue(index);
  e->method = nodeofvalue(v);
  return v;
}

// A method read (`self') of a string key the table lacks: the entry of the
// call site, when it still describes the metatable, or methodfill. Its loads
// do not wait for the table's, so the call can go ahead early.
__attribute__((always_inline)) static inline const TObject *methodget(lua_State *L, const Instruction *site,
                                                                      Table *h, TString *key) {
  global_State *g = G(L);
  MethodCache *e = &g->methodcache[(cast(uintptr_t, site) / sizeof(Instruction)) % METHODCACHE_SIZE];
  if (e->mt == h->metatable && e->key == key && e->epoch == g->tableepoch) {
    const Node *in = e->index;
    const Node *mn = e->method;
    if (ttisstring(gkey(in)) && tsvalue(gkey(in)) == g->tmname[TM_INDEX] && ttistable(gval(in)) &&
        hvalue(gval(in)) == e->cls && ttisstring(gkey(mn)) && tsvalue(gkey(mn)) == key && !ttisnil(gval(mn)))
      return gval(mn);
  }
  return methodfill(L, e, h, key);
}

#define RA(i) (base + GETARG_A(i))
#define RB(i) (base + GETARG_B(i))
#define RKB(i) ((GETARG_B(i) < MAXSTACK) ? RB(i) : k + GETARG_B(i) - MAXSTACK)
#define RKC(i) ((GETARG_C(i) < MAXSTACK) ? base + GETARG_C(i) : k + GETARG_C(i) - MAXSTACK)
#define KBx(i) (k + GETARG_Bx(i))

#define dojump(pc, i) ((pc) += (i))

// The frame's saved pc is written only before what may read it: errors
// (line numbers, variable names), calls and returns, allocations (a
// collection may run finalisers that walk the stack) and hooks.
#define savepc() (ci->savedpc = pc)

// After anything that may run other code (metamethods, finalisers, hooks)
// the stack and the call records may have moved, and hooks may have been set:
// while line or count hooks are set every opcode goes through L_TRAP first.
#define reload()                                                                       \
  {                                                                                    \
    base = L->base;                                                                    \
    ci = L->ci;                                                                        \
    dispatch = (L->hookmask & (LUA_MASKLINE | LUA_MASKCOUNT)) ? kTrapDispatch : kDispatch; \
  }
#define Protect(x) \
  {                \
    savepc();      \
    x;             \
    reload();      \
  }

// Fetches the next instruction and jumps straight to its code; the code of
// every opcode ends with this.
#define vmfetch()                        \
  {                                      \
    i = *pc++;                           \
    ra = RA(i);                          \
    goto *dispatch[GET_OPCODE(i)];       \
  }

// R(A) := t[key]: among tables here, through luaV_gettable otherwise.
#define tableget(t, key)                                \
  {                                                     \
    if (ttistable(t)) {                                 \
      const TObject *v;                                 \
      if (ttisstring(key)) {                            \
        v = strget(L, hvalue(t), tsvalue(key));         \
      } else {                                          \
        v = luaH_get(hvalue(t), key);                   \
        if (ttisnil(v)) v = indexget(L, hvalue(t), key); \
      }                                                 \
      if (v != NULL) {                                  \
        setobj2s(ra, v);                                \
        vmfetch();                                      \
      }                                                 \
    }                                                   \
    Protect(luaV_gettable(L, t, key, ra));              \
    vmfetch();                                          \
  }

// The results of a C function that has run (or yielded) in a call.
#define cresults(firstResult)                      \
  {                                                \
    if ((firstResult) > L->top) return NULL;       \
    int nresults = GETARG_C(i) - 1;                \
    luaD_poscall(L, nresults, firstResult);        \
    reload();                                      \
    if (nresults >= 0) L->top = ci->top;           \
    vmfetch();                                     \
  }

// A test's end: the jump after it is skipped unless res is the wanted outcome.
#define dotest(res)                     \
  {                                     \
    if ((res) != GETARG_A(i))           \
      pc++;                             \
    else                                \
      dojump(pc, GETARG_sBx(*pc) + 1);  \
    vmfetch();                          \
  }

#define arithop(op, event)                                  \
  {                                                         \
    TObject *rb = RKB(i);                                   \
    TObject *rc = RKC(i);                                   \
    if (ttisnumber(rb) && ttisnumber(rc)) {                 \
      setnvalue(ra, nvalue(rb) op nvalue(rc));              \
    } else {                                                \
      Protect(Arith(L, ra, rb, rc, event));                 \
    }                                                       \
    vmfetch();                                              \
  }

#define orderop(op, compare)                  \
  {                                           \
    TObject *rb = RKB(i);                     \
    TObject *rc = RKC(i);                     \
    int res;                                  \
    if (ttisnumber(rb) && ttisnumber(rc))     \
      res = nvalue(rb) op nvalue(rc);         \
    else                                      \
      Protect(res = compare(L, rb, rc));      \
    dotest(res);                              \
  }

[[noreturn]] static void badcode(lua_State *L) { luaG_runerror(L, "bad code in running function"); }

// The error of a numeric `for' whose control values are not all numbers.
[[noreturn]] static void forerror(lua_State *L, StkId ra) {
  TObject n;
  if (!ttisnumber(ra)) luaG_runerror(L, "`for' initial value must be a number");
  if (!ttisnumber(ra + 1) && luaV_tonumber(ra + 1, &n) == NULL) luaG_runerror(L, "`for' limit must be a number");
  luaG_runerror(L, "`for' step must be a number");
}

// Runs script frames until the frame this call entered returns (its first
// result is returned) or the thread yields (NULL). GCC merges the indirect
// jumps that end the opcodes into one unless told not to, and one shared
// jump predicts the next opcode far worse than one per opcode.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-gcse", "no-crossjumping")))
#endif
StkId luaV_execute(lua_State *L) {
  // In the order of the opcodes.
  static const void *const kDispatch[] = {
      &&L_OP_MOVE, &&L_OP_LOADK, &&L_OP_LOADBOOL, &&L_OP_LOADNIL, &&L_OP_GETUPVAL, &&L_OP_GETGLOBAL,
      &&L_OP_GETTABLE, &&L_OP_SETGLOBAL, &&L_OP_SETUPVAL, &&L_OP_SETTABLE, &&L_OP_NEWTABLE, &&L_OP_SELF,
      &&L_OP_ADD, &&L_OP_SUB, &&L_OP_MUL, &&L_OP_DIV, &&L_OP_BAND, &&L_OP_BOR, &&L_OP_SHL, &&L_OP_SHR,
      &&L_OP_POW, &&L_OP_UNM, &&L_OP_NOT, &&L_OP_CONCAT, &&L_OP_JMP, &&L_OP_EQ, &&L_OP_LT, &&L_OP_LE,
      &&L_OP_TEST, &&L_OP_CALL, &&L_OP_TAILCALL, &&L_OP_RETURN, &&L_OP_FORLOOP, &&L_OP_TFORLOOP,
      &&L_OP_TFORPREP, &&L_OP_SETLIST, &&L_OP_SETLISTO, &&L_OP_CLOSE, &&L_OP_CLOSURE};
  static_assert(sizeof(kDispatch) / sizeof(kDispatch[0]) == NUM_OPCODES);
#define TRAP8 &&L_TRAP, &&L_TRAP, &&L_TRAP, &&L_TRAP, &&L_TRAP, &&L_TRAP, &&L_TRAP, &&L_TRAP
  static const void *const kTrapDispatch[] = {TRAP8, TRAP8, TRAP8, TRAP8, TRAP8};
#undef TRAP8
  static_assert(sizeof(kTrapDispatch) / sizeof(kTrapDispatch[0]) >= NUM_OPCODES);
  LClosure *cl;
  TObject *k;
  StkId base;
  CallInfo *ci;  // L->ci
  const void *const *dispatch;  // kDispatch, or kTrapDispatch while line or count hooks are set
  const Instruction *pc;
  Instruction i;
  StkId ra;
callentry:
  if (L->hookmask & LUA_MASKCALL) luaD_callhook(L, LUA_HOOKCALL, -1);
retentry:
  reload();
  pc = ci->savedpc;
  cl = &clvalue(base - 1)->l;
  k = cl->p->k;
  vmfetch();
  L_TRAP: {
    const Instruction *old = ci->savedpc;
    savepc();
    traceexec(L, pc - 1, old);
    reload();
    ra = RA(i);
    goto *kDispatch[GET_OPCODE(i)];
  }
  L_OP_MOVE:
    setobjs2s(ra, RB(i));
    vmfetch();
  L_OP_LOADK:
    setobj2s(ra, KBx(i));
    vmfetch();
  L_OP_LOADBOOL:
    setbvalue(ra, GETARG_B(i));
    if (GETARG_C(i)) pc++;
    vmfetch();
  L_OP_LOADNIL: {
    TObject *rb = RB(i);
    do {
      setnilvalue(rb--);
    } while (rb >= ra);
    vmfetch();
  }
  L_OP_GETUPVAL:
    setobj2s(ra, cl->upvals[GETARG_B(i)]->v);
    vmfetch();
  L_OP_GETGLOBAL: {
    TObject *rb = KBx(i);
    const TObject *v;
    if (ttistable(&cl->g) && !ttisnil(v = luaH_getstr(hvalue(&cl->g), tsvalue(rb)))) {
      setobj2s(ra, v);
    } else {
      Protect(luaV_gettable(L, &cl->g, rb, ra));
    }
    vmfetch();
  }
  L_OP_GETTABLE: {
    StkId rb = RB(i);
    TObject *rc = RKC(i);
    tableget(rb, rc);
  }
  L_OP_SETGLOBAL:
    Protect(luaV_settable(L, &cl->g, KBx(i), ra));
    vmfetch();
  L_OP_SETUPVAL: {
    UpVal *uv = cl->upvals[GETARG_B(i)];
    setobj(uv->v, ra);
    vmfetch();
  }
  L_OP_SETTABLE: {
    TObject *rb = RKB(i);
    TObject *rc = RKC(i);
    if (ttistable(ra)) {
      // Replacing a present value is a raw store whatever the metatable.
      TObject *slot = cast(TObject *, rawget(hvalue(ra), rb));
      if (!ttisnil(slot)) {
        hvalue(ra)->oldstringsonly = 0;
        setobj2t(slot, rc);
        vmfetch();
      }
    }
    Protect(luaV_settable(L, ra, rb, rc));
    vmfetch();
  }
  L_OP_NEWTABLE: {
    int b = GETARG_B(i);
    b = fb2int(b);
    savepc();
    sethvalue(ra, luaH_new(L, b, GETARG_C(i)));
    Protect(luaC_checkGC(L));
    vmfetch();
  }
  L_OP_SELF: {
    StkId rb = RB(i);
    TObject *rc = RKC(i);
    setobjs2s(ra + 1, rb);
    if (ttistable(rb) && ttisstring(rc)) {
      Table *h = hvalue(rb);
      const TObject *v = luaH_getstr(h, tsvalue(rc));
      if (ttisnil(v)) v = methodget(L, pc, h, tsvalue(rc));
      if (v != NULL) {
        setobj2s(ra, v);
        vmfetch();
      }
    }
    Protect(luaV_gettable(L, ra + 1, rc, ra));
    vmfetch();
  }
  L_OP_ADD:
    arithop(+, TM_ADD);
  L_OP_SUB:
    arithop(-, TM_SUB);
  L_OP_MUL:
    arithop(*, TM_MUL);
  L_OP_DIV:
    arithop(/, TM_DIV);
  L_OP_BAND:
  L_OP_BOR:
  L_OP_SHL:
  L_OP_SHR: {
    TObject *rb = RKB(i);
    TObject *rc = RKC(i);
    if (!ttisnumber(rb) || !ttisnumber(rc)) {
      savepc();
      biterror(L, rb, rc);
    }
    setnvalue(ra, bitop(GET_OPCODE(i), nvalue(rb), nvalue(rc)));
    vmfetch();
  }
  L_OP_POW: {
    TObject *rb = RKB(i);
    TObject *rc = RKC(i);
    if (ttisnumber(rb) && ttisnumber(rc)) {
      setnvalue(ra, bitop(OP_POW, nvalue(rb), nvalue(rc)));
    } else {
      Protect(Arith(L, ra, rb, rc, TM_POW));
    }
    vmfetch();
  }
  L_OP_UNM: {
    const TObject *rb = RB(i);
    TObject temp;
    if (tonumber(rb, &temp)) {
      setnvalue(ra, -nvalue(rb));
    } else {
      setnilvalue(&temp);
      savepc();
      if (!call_binTM(L, RB(i), &temp, ra, TM_UNM)) luaG_aritherror(L, RB(i), &temp);
      reload();
    }
    vmfetch();
  }
  L_OP_NOT: {
    int res = l_isfalse(RB(i));
    setbvalue(ra, res);
    vmfetch();
  }
  L_OP_CONCAT: {
    int b = GETARG_B(i);
    int c = GETARG_C(i);
    Protect(luaV_concat(L, c - b + 1, c));
    setobjs2s(RA(i), base + b);
    Protect(luaC_checkGC(L));
    vmfetch();
  }
  L_OP_JMP:
    dojump(pc, GETARG_sBx(i));
    vmfetch();
  L_OP_EQ: {
    TObject *rb = RKB(i);
    TObject *rc = RKC(i);
    int res;
    if (ttype(rb) != ttype(rc))
      res = 0;
    else if (ttisnumber(rb))
      res = nvalue(rb) == nvalue(rc);
    else
      Protect(res = luaV_equalval(L, rb, rc));
    dotest(res);
  }
  L_OP_LT:
    orderop(<, luaV_lessthan);
  L_OP_LE:
    orderop(<=, luaV_lessequal);
  L_OP_TEST: {
    TObject *rb = RB(i);
    if (l_isfalse(rb) == GETARG_C(i)) {
      pc++;
    } else {
      setobjs2s(ra, rb);
      dojump(pc, GETARG_sBx(*pc) + 1);
    }
    vmfetch();
  }
  L_OP_CALL: {
    savepc();
    int b = GETARG_B(i);
    if (b != 0) L->top = ra + b;
    if (ttisfunction(ra) && !clvalue(ra)->c.isC) {
      // A script function called from a script: the frame is made here
      // when nothing needs to grow (luaD_precall does the general case).
      Proto *p = clvalue(ra)->l.p;
      CallInfo *callee = ci + 1;
      if (!p->is_vararg && callee != L->end_ci &&
          cast(char *, L->stack_last) - cast(char *, L->top) > p->maxstacksize * cast(int, sizeof(TObject))) {
        ci->state |= CI_CALLING;
        L->ci = callee;
        L->base = callee->base = ra + 1;
        callee->top = ra + 1 + p->maxstacksize;
        callee->savedpc = p->code;
        callee->tailcalls = 0;
        callee->state = 0;
        for (StkId t = L->top; t < callee->top; t++) setnilvalue(t);
        L->top = callee->top;
        if (L->hookmask & LUA_MASKCALL) goto callentry;
        ci = callee;
        base = callee->base;
        cl = &clvalue(ra)->l;
        k = p->k;
        pc = p->code;
        vmfetch();
      }
    }
    StkId firstResult = luaD_precall(L, ra);
    if (firstResult == NULL) {
      (L->ci - 1)->state |= CI_CALLING;
      goto callentry;
    }
    cresults(firstResult);
  }
  L_OP_TAILCALL: {
    savepc();
    int b = GETARG_B(i);
    if (b != 0) L->top = ra + b;
    StkId firstResult = luaD_precall(L, ra);
    if (firstResult != NULL) cresults(firstResult);  // a C function: its results are the call's
    // The new frame replaces the caller's.
    CallInfo *caller = L->ci - 1;
    StkId func = L->ci->base - 1;
    base = caller->base;
    if (L->openupval) luaF_close(L, base);
    int aux;
    for (aux = 0; func + aux < L->top; aux++) setobjs2s(base + aux - 1, func + aux);
    caller->top = base + clvalue(base - 1)->l.p->maxstacksize;
    L->top = caller->top;
    caller->savedpc = L->ci->savedpc;
    caller->tailcalls++;
    caller->state = 0;
    L->ci--;
    L->base = base;
    goto callentry;
  }
  L_OP_RETURN: {
    CallInfo *caller = ci - 1;
    int b = GETARG_B(i);
    if (b != 0) L->top = ra + b - 1;
    if (L->openupval && gcotouv(L->openupval)->v >= base) luaF_close(L, base);
    if (!(caller->state & CI_CALLING)) {
      savepc();  // return hooks read the line
      return ra;
    }
    caller->state &= ~CI_CALLING;
    int nresults = GETARG_C(*(caller->savedpc - 1)) - 1;
    if (L->hookmask & LUA_MASKRET) {
      savepc();
      luaD_poscall(L, nresults, ra);
      if (nresults >= 0) L->top = caller->top;
      goto retentry;
    }
    // luaD_poscall without its hooks, for the common return to a script.
    StkId res = base - 1;
    StkId top = L->top;
    L->ci = caller;
    L->base = caller->base;
    if (nresults == 1) {  // the usual case
      if (ra < top) {
        setobjs2s(res, ra);
      } else {
        setnilvalue(res);
      }
    } else {
      int wanted = nresults;
      for (; wanted != 0 && ra < top; wanted--) setobjs2s(res++, ra++);
      for (; wanted > 0; wanted--) setnilvalue(res++);
      L->top = res;
    }
    if (nresults >= 0) L->top = caller->top;
    ci = caller;
    base = caller->base;
    cl = &clvalue(base - 1)->l;
    k = cl->p->k;
    pc = caller->savedpc;
    vmfetch();
  }
  L_OP_FORLOOP: {
    const TObject *plimit = ra + 1;
    const TObject *pstep = ra + 2;
    if (!ttisnumber(ra) || !tonumber(plimit, ra + 1) || !tonumber(pstep, ra + 2)) {
      savepc();
      forerror(L, ra);
    }
    lua_Number step = nvalue(pstep);
    lua_Number idx = nvalue(ra) + step;
    lua_Number limit = nvalue(plimit);
    if (step > 0 ? idx <= limit : idx >= limit) {
      dojump(pc, GETARG_sBx(i));
      chgnvalue(ra, idx);
    }
    vmfetch();
  }
  L_OP_TFORLOOP: {
    savepc();
    int nvar = GETARG_C(i) + 1;
    StkId cb = ra + nvar + 2;
    setobjs2s(cb, ra);
    setobjs2s(cb + 1, ra + 1);
    setobjs2s(cb + 2, ra + 2);
    L->top = cb + 3;
    Protect(luaD_call(L, cb, nvar));
    L->top = L->ci->top;
    ra = RA(i) + 2;
    cb = ra + nvar;
    do {
      nvar--;
      setobjs2s(ra + nvar, cb + nvar);
    } while (nvar > 0);
    if (ttisnil(ra))
      pc++;
    else
      dojump(pc, GETARG_sBx(*pc) + 1);
    vmfetch();
  }
  L_OP_TFORPREP: {
    if (ttistable(ra)) {
      savepc();
      setobjs2s(ra + 1, ra);
      const TObject *nx = ttistable(gt(L)) ? luaH_getstr(hvalue(gt(L)), luaS_newliteral(L, "next")) : &luaO_nilobject;
      setobj2s(RA(i), nx);
    }
    dojump(pc, GETARG_sBx(i));
    vmfetch();
  }
  L_OP_SETLIST:
  L_OP_SETLISTO: {
    savepc();
    if (!ttistable(ra)) badcode(L);
    Table *h = hvalue(ra);
    int bc = GETARG_Bx(i);
    int n;
    if (GET_OPCODE(i) == OP_SETLIST) {
      n = (bc & (LFIELDS_PER_FLUSH - 1)) + 1;
    } else {
      n = cast(int, L->top - ra) - 1;
      L->top = L->ci->top;
    }
    bc &= ~(LFIELDS_PER_FLUSH - 1);
    for (; n > 0; n--) {
      TObject *slot = luaH_setnum(L, h, bc + n);
      setobj2t(slot, ra + n);
    }
    vmfetch();
  }
  L_OP_CLOSE:
    savepc();
    luaF_close(L, ra);
    vmfetch();
  L_OP_CLOSURE: {
    Proto *p = cl->p->p[GETARG_Bx(i)];
    int nup = p->nups;
    savepc();
    Closure *ncl = luaF_newLclosure(L, nup, &cl->g);
    ncl->l.p = p;
    setclvalue(ra, ncl);
    for (int j = 0; j < nup; j++, pc++) {
      if (GET_OPCODE(*pc) == OP_GETUPVAL) {
        ncl->l.upvals[j] = cl->upvals[GETARG_B(*pc)];
      } else {
        ncl->l.upvals[j] = luaF_findupval(L, base + GETARG_B(*pc));
      }
    }
    Protect(luaC_checkGC(L));
    vmfetch();
  }
}
