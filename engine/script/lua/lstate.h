// The thread record, the global state shared by a state's threads, and the
// call records of the interpreter.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LSTATE_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LSTATE_H

#include "engine/script/lua/lobject.h"
#include "engine/script/lua/ltm.h"

struct lua_longjmp;

// The interning table: open addressing with linear probing over twice as
// many slots as its size, so it stays at most half full. Each slot has a
// tag byte (zero: empty; one: a removed string's; else the top bit and seven
// bits of the hash) and the string, in two arrays of one block: looking a
// text up reads the small tag array alone until a tag matches, a cache miss
// less per new string.
struct stringtable {
  TString **slot;   // 2 * size slots
  lu_byte *tag;
  lu_int32 nuse;    // number of elements
  lu_int32 nremoved;  // slots of removed strings, which probes pass over
  int size;         // the table doubles when nuse exceeds it
  int slotbits;     // log2 of the slot count
};

// Call record of one active function.
struct CallInfo {
  StkId base;  // first register (the function itself is base - 1)
  StkId top;   // top reserved for this function
  int state;   // CI_* bits
  const Instruction *savedpc;  // script functions: the next instruction
  int tailcalls;               // tail calls lost under this entry
};

#define CI_C (1 << 0)       // a C function
#define CI_YIELD (1 << 4)   // the thread is suspended here

#define ci_func(ci) (clvalue((ci)->base - 1))

// A method read through a metatable's __index table, remembered for the
// call sites that hash to it: the nodes holding "__index" and the method.
// The nodes are read only while no node vector has been freed since
// (tableepoch), and their keys are checked, since a node may be reused.
struct MethodCache {
  unsigned long long epoch;
  Table *mt;
  TString *key;
  Table *cls;  // the __index table
  const Node *index;
  const Node *method;
};
#define METHODCACHE_SIZE 128

struct global_State {
  stringtable strt;
  GCObject *rootgc;     // every collectable object but strings and userdata
  GCObject *rootstr;    // strings and wide strings made since the last collection, newest first
  GCObject *oldstr;     // those that survived one, newest first
  lu_mem oldstrbytes;   // bytes of the old strings, dead ones included
  lu_mem oldstrlimit;   // past it, a collection sweeps the old strings too
  GCObject *rootudata;  // userdata objects
  GCObject *tmudata;    // userdata awaiting their finaliser
  char *buff;           // the concatenation buffer
  size_t buffsize;
  lu_mem GCthreshold;
  lu_mem nblocks;  // bytes allocated
  lu_mem udatafinbytes;  // bytes held by userdata awaiting finalisation
  lua_CFunction panic;
  TObject _registry;
  TObject _defaultmeta;
  TObject typetables[LUA_NUMTYPETABLES];
  struct lua_State *mainthread;
  Node dummynode[1];
  TString *tmname[TM_N];
  lua_Alloc frealloc;
  void *ud;
  lua_MarkHook markhook;
  int gcstress;
  int gcstresscycles;  // stress collections alternate between young and full sweeps
  int gcrunning;  // a collection is in progress (no nested one)
  int cdepth;     // native nesting of calls across every thread
  unsigned long long tableepoch;  // node vectors freed so far
  MethodCache methodcache[METHODCACHE_SIZE];
};

struct lua_State {
  CommonHeader;
  StkId top;
  StkId base;
  global_State *l_G;
  CallInfo *ci;
  StkId stack_last;  // last free slot in the stack
  StkId stack;
  int stacksize;
  CallInfo *end_ci;
  CallInfo *base_ci;
  unsigned short size_ci;
  unsigned short nCcalls;  // nested C calls on this thread (yield boundary)
  lu_byte hookmask;
  lu_byte allowhook;
  lu_byte hookinit;
  lu_byte allockind;  // 1 while the concatenation buffer is resized
  int basehookcount;
  int hookcount;
  lua_Hook hook;
  TObject _gt;  // globals table of this thread
  GCObject *openupval;
  GCObject *gclist;
  int nprotected;  // enclosing protected calls on this thread
  ptrdiff_t errfunc;
};

#define G(L) (L->l_G)
#define registry(L) (&G(L)->_registry)
#define defaultmeta(L) (&G(L)->_defaultmeta)
#define gt(L) (&L->_gt)

union GCObject {
  GCheader gch;
  union TString ts;
  union Udata u;
  union Closure cl;
  struct Table h;
  struct Proto p;
  struct UpVal uv;
  struct lua_State th;
};

#define gcotots(o) (&(o)->ts)
#define gcotou(o) (&(o)->u)
#define gcotocl(o) (&(o)->cl)
#define gcotoh(o) (&(o)->h)
#define gcotop(o) (&(o)->p)
#define gcotouv(o) (&(o)->uv)
#define gcototh(o) (&(o)->th)
#define valtogco(v) (cast(GCObject *, (v)))

lua_State *luaE_newthread(lua_State *L);
void luaE_freethread(lua_State *L, lua_State *L1);

#endif
