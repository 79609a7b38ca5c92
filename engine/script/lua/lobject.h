// Tagged values and the collectable objects of the interpreter.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LOBJECT_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LOBJECT_H

#include "engine/script/lua/llimits.h"

union GCObject;

// Common header of every collectable object.
#define CommonHeader \
  GCObject *next;    \
  lu_byte tt;        \
  lu_byte marked

struct GCheader {
  CommonHeader;
};

union Value {
  GCObject *gc;
  void *p;
  lua_Number n;
  int b;
};

struct TObject {
  Value value;
  int tt;
};

typedef TObject *StkId;

#define ttisnil(o) ((o)->tt == LUA_TNIL)
#define ttisnumber(o) ((o)->tt == LUA_TNUMBER)
#define ttisstring(o) ((o)->tt == LUA_TSTRING)
#define ttiswstring(o) ((o)->tt == LUA_TWSTRING)
#define ttistable(o) ((o)->tt == LUA_TTABLE)
#define ttisfunction(o) ((o)->tt == LUA_TFUNCTION)
#define ttisboolean(o) ((o)->tt == LUA_TBOOLEAN)
#define ttisuserdata(o) ((o)->tt == LUA_TUSERDATA)
#define ttisthread(o) ((o)->tt == LUA_TTHREAD)
#define ttislightuserdata(o) ((o)->tt == LUA_TLIGHTUSERDATA)

#define ttype(o) ((o)->tt)
#define gcvalue(o) ((o)->value.gc)
#define pvalue(o) ((o)->value.p)
#define nvalue(o) ((o)->value.n)
#define tsvalue(o) (&(o)->value.gc->ts)
#define uvalue(o) (&(o)->value.gc->u)
#define clvalue(o) (&(o)->value.gc->cl)
#define hvalue(o) (&(o)->value.gc->h)
#define bvalue(o) ((o)->value.b)
#define thvalue(o) (&(o)->value.gc->th)

#define l_isfalse(o) (ttisnil(o) || (ttisboolean(o) && bvalue(o) == 0))

#define iscollectable(o) (ttype(o) >= LUA_TSTRING)

#define setnvalue(obj, x)    \
  {                          \
    TObject *i_o = (obj);    \
    i_o->tt = LUA_TNUMBER;   \
    i_o->value.n = (x);      \
  }
#define chgnvalue(obj, x) ((obj)->value.n = (x))
#define setpvalue(obj, x)         \
  {                               \
    TObject *i_o = (obj);         \
    i_o->tt = LUA_TLIGHTUSERDATA; \
    i_o->value.p = (x);           \
  }
#define setbvalue(obj, x)     \
  {                           \
    TObject *i_o = (obj);     \
    i_o->tt = LUA_TBOOLEAN;   \
    i_o->value.b = (x);       \
  }
#define setgcvalue(obj, x, t)            \
  {                                      \
    TObject *i_o = (obj);                \
    i_o->tt = (t);                       \
    i_o->value.gc = cast(GCObject *, (x)); \
  }
#define setsvalue(obj, x) setgcvalue(obj, x, LUA_TSTRING)
#define setwsvalue(obj, x) setgcvalue(obj, x, LUA_TWSTRING)
// A string of either kind (its tag is in the object).
#define setanysvalue(obj, x) setgcvalue(obj, x, (x)->tsv.tt)
#define setuvalue(obj, x) setgcvalue(obj, x, LUA_TUSERDATA)
#define setthvalue(obj, x) setgcvalue(obj, x, LUA_TTHREAD)
#define setclvalue(obj, x) setgcvalue(obj, x, LUA_TFUNCTION)
#define sethvalue(obj, x) setgcvalue(obj, x, LUA_TTABLE)
#define setnilvalue(obj) ((obj)->tt = LUA_TNIL)

#define setobj(obj1, obj2)          \
  {                                 \
    const TObject *o2 = (obj2);     \
    TObject *o1 = (obj1);           \
    o1->tt = o2->tt;                \
    o1->value = o2->value;          \
  }
#define setobjs2s setobj
#define setobj2s setobj
#define setsvalue2s setsvalue
#define setobjt2t setobj
#define setobj2t setobj
#define setobj2n setobj
#define setsvalue2n setsvalue

#define setttype(obj, t) ((obj)->tt = (t))

// Strings and wide strings share one header; the text follows it. The
// reserved byte holds a reserved word's number (1..22) for the lexer, and
// FIXEDBIT-style protection lives in `marked`. `next` links every string in
// the order of allocation.
union TString {
  double dummy_align;
  struct {
    CommonHeader;
    lu_byte reserved;
    lu_hash hash;
    size_t len;  // bytes, or units for a wide string
  } tsv;
};

#define getstr(ts) cast(const char *, (ts) + 1)
#define getwstr(ts) cast(const lua_WChar *, (ts) + 1)
#define svalue(o) getstr(tsvalue(o))
#define wsvalue(o) getwstr(tsvalue(o))

union Udata {
  double dummy_align;
  struct {
    CommonHeader;
    struct Table *metatable;
    size_t len;  // even payload size; 1 marks a reference userdata
  } uv;
};

// Function prototypes.
struct LocVar {
  TString *varname;
  int startpc;
  int endpc;
};

struct Proto {
  CommonHeader;
  TObject *k;
  Instruction *code;
  Proto **p;
  int *lineinfo;
  LocVar *locvars;
  TString **upvalues;
  TString *source;
  int sizeupvalues;
  int sizek;
  int sizecode;
  int sizelineinfo;
  int sizep;
  int sizelocvars;
  int lineDefined;
  GCObject *gclist;
  lu_byte nups;
  lu_byte numparams;
  lu_byte is_vararg;
  lu_byte maxstacksize;
};

struct UpVal {
  CommonHeader;
  TObject *v;     // points to the stack slot or to `value'
  TObject value;  // the value once closed
};

#define ClosureHeader \
  CommonHeader;       \
  lu_byte isC;        \
  lu_byte nupvalues;  \
  GCObject *gclist

struct CClosure {
  ClosureHeader;
  lua_CFunction f;
  TObject upvalue[1];
};

struct LClosure {
  ClosureHeader;
  TObject g;  // globals table
  Proto *p;
  UpVal *upvals[1];
};

union Closure {
  CClosure c;
  LClosure l;
};

#define iscfunction(o) (ttype(o) == LUA_TFUNCTION && clvalue(o)->c.isC)
#define isLfunction(o) (ttype(o) == LUA_TFUNCTION && !clvalue(o)->c.isC)

// Tables.
struct Node {
  TObject i_key;
  TObject i_val;
  Node *next;
};

struct Table {
  CommonHeader;
  lu_byte flags;  // 1<<p means tag method p is absent
  lu_byte lsizenode;
  unsigned int nodemask;  // sizenode - 1, for the hash of a key (fills padding)
  Table *metatable;
  TObject *array;
  Node *node;
  Node *firstfree;
  GCObject *gclist;
  int sizearray;
  // Set by a collection that found no collectable key or value but strings
  // in the table, which thereby became old strings; any store clears it.
  // Until then a collection that sweeps no old string need not visit them.
  lu_byte oldstringsonly;
};

#define lmod(s, size) (cast(int, (s) & ((size)-1)))
#define twoto(x) (1 << (x))
#define sizenode(t) (twoto((t)->lsizenode))

extern const TObject luaO_nilobject;

int luaO_log2(unsigned int x);
int luaO_int2fb(unsigned int x);
#define fb2int(x) (((x) & 7) << ((x) >> 3))

int luaO_rawequalObj(const TObject *t1, const TObject *t2);
int luaO_str2d(const char *s, lua_Number *result);
int luaO_wstr2d(const lua_WChar *s, size_t len, lua_Number *result);

const char *luaO_pushvfstring(lua_State *L, const char *fmt, va_list argp);
const char *luaO_pushfstring(lua_State *L, const char *fmt, ...);
void luaO_chunkid(char *out, const char *source, int len);

#endif
