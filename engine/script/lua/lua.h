// The C interface of the engine's script language interpreter.
//
// Everything a binding or a library needs lives here; the interpreter's
// internal headers are not for use outside engine/script/lua/ core files.
// The interface is the classic 5.0-era one with the engine's additions:
// wide strings (LUA_TWSTRING), per-type tables, a pseudo-index into the
// registry's integer keys, reference userdata, an allocation hook and a
// collector mark hook.
//
// Errors raised inside the interpreter travel as a private C++ exception and
// are caught at lua_pcall, lua_cpcall, lua_resume and lua_load; bound C
// functions may therefore hold objects with destructors.
//
// [SECTION] Basic constants and types
// [SECTION] State manipulation
// [SECTION] Stack manipulation
// [SECTION] Access functions (stack -> C)
// [SECTION] Push functions (C -> stack)
// [SECTION] Get and set functions
// [SECTION] Calls, loading and dumping
// [SECTION] Coroutines, collector, misc
// [SECTION] Engine additions
// [SECTION] Number conversions
// [SECTION] Convenience macros
// [SECTION] Debug interface

#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LUA_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LUA_H

#include <stdarg.h>
#include <stddef.h>

#ifndef LUA_API
#define LUA_API extern
#endif

// ---------------------------------------------------------------------------
// [SECTION] Basic constants and types
// ---------------------------------------------------------------------------

#define LUA_VERSION "Lua 5.0.2"

// Option for multiple returns in lua_pcall and lua_call.
#define LUA_MULTRET (-1)

// Pseudo-indices.
#define LUA_REGISTRYINDEX (-10000)
#define LUA_GLOBALSINDEX (-10001)
#define lua_upvalueindex(i) (LUA_GLOBALSINDEX - (i))
// Indices below this read registry[LUA_REGISTRYINTBASE - index] by raw integer
// key (-40001 is registry[1]); read only, and the base itself is invalid.
#define LUA_REGISTRYINTBASE (-40000)
#define lua_registryintindex(n) (LUA_REGISTRYINTBASE - (n))

// Status codes of lua_load, lua_pcall, lua_cpcall and lua_resume.
#define LUA_ERRRUN 1
#define LUA_ERRFILE 2
#define LUA_ERRSYNTAX 3
#define LUA_ERRMEM 4
#define LUA_ERRERR 5

typedef struct lua_State lua_State;

typedef int (*lua_CFunction)(lua_State *L);

// Functions that read or write blocks of chunks (lua_load, lua_dump).
typedef const char *(*lua_Chunkreader)(lua_State *L, void *ud, size_t *size);
typedef int (*lua_Chunkwriter)(lua_State *L, const void *p, size_t size, void *ud);

// Basic types.
#define LUA_TNONE (-1)
#define LUA_TNIL 0
#define LUA_TBOOLEAN 1
#define LUA_TLIGHTUSERDATA 2
#define LUA_TNUMBER 3
#define LUA_TSTRING 4
#define LUA_TTABLE 5
#define LUA_TFUNCTION 6
#define LUA_TUSERDATA 7
#define LUA_TTHREAD 8
#define LUA_TWSTRING 9
// Internal tags; LUA_TPROTO still owns a per-type table slot.
#define LUA_TPROTO 10
#define LUA_TUPVAL 11
// Number of per-type table slots (tags 0 to 10).
#define LUA_NUMTYPETABLES 11

// Minimum stack space available to a C function.
#define LUA_MINSTACK 20

#define LUA_NUMBER double
typedef LUA_NUMBER lua_Number;
#define LUA_NUMBER_SCAN "%lf"
#define LUA_NUMBER_FMT "%.14g"

// A 16-bit code unit of a wide string (UTF-16 as the engine uses it).
typedef unsigned short lua_WChar;

// Allocation hook: (user value, block, old size, new size, flags (always 0),
// allocation kind (1 while the concatenation buffer is resized, else 0)).
// A new size of 0 frees the block and must return null.
typedef void *(*lua_Alloc)(void *ud, void *block, size_t oldsize, size_t newsize,
                           int flags, int allockind);

// The collector's marking state, handed to the mark hook.
typedef struct lua_GCMarkState lua_GCMarkState;
typedef void (*lua_MarkHook)(lua_GCMarkState *mark);

// ---------------------------------------------------------------------------
// [SECTION] State manipulation
// ---------------------------------------------------------------------------

LUA_API lua_State *lua_open(void);
LUA_API void lua_close(lua_State *L);
LUA_API lua_State *lua_newthread(lua_State *L);

LUA_API lua_CFunction lua_atpanic(lua_State *L, lua_CFunction panicf);

// ---------------------------------------------------------------------------
// [SECTION] Stack manipulation
// ---------------------------------------------------------------------------

LUA_API int lua_gettop(lua_State *L);
LUA_API void lua_settop(lua_State *L, int idx);
LUA_API void lua_pushvalue(lua_State *L, int idx);
LUA_API void lua_remove(lua_State *L, int idx);
LUA_API void lua_insert(lua_State *L, int idx);
LUA_API void lua_replace(lua_State *L, int idx);
LUA_API int lua_checkstack(lua_State *L, int sz);

LUA_API void lua_xmove(lua_State *from, lua_State *to, int n);

// ---------------------------------------------------------------------------
// [SECTION] Access functions (stack -> C)
// ---------------------------------------------------------------------------

LUA_API int lua_isnumber(lua_State *L, int idx);
LUA_API int lua_isstring(lua_State *L, int idx);  // numbers, strings, wide strings
LUA_API int lua_iscfunction(lua_State *L, int idx);
LUA_API int lua_isuserdata(lua_State *L, int idx);
LUA_API int lua_type(lua_State *L, int idx);
LUA_API const char *lua_typename(lua_State *L, int tp);

LUA_API int lua_equal(lua_State *L, int idx1, int idx2);
LUA_API int lua_rawequal(lua_State *L, int idx1, int idx2);
LUA_API int lua_lessthan(lua_State *L, int idx1, int idx2);

LUA_API lua_Number lua_tonumber(lua_State *L, int idx);
LUA_API int lua_toboolean(lua_State *L, int idx);
// Null for a wide string; a number is converted in place.
LUA_API const char *lua_tostring(lua_State *L, int idx);
// Bytes of a string, units of a wide string, length of a number's text.
LUA_API size_t lua_strlen(lua_State *L, int idx);
LUA_API lua_CFunction lua_tocfunction(lua_State *L, int idx);
LUA_API void *lua_touserdata(lua_State *L, int idx);
LUA_API lua_State *lua_tothread(lua_State *L, int idx);
LUA_API const void *lua_topointer(lua_State *L, int idx);

// ---------------------------------------------------------------------------
// [SECTION] Push functions (C -> stack)
// ---------------------------------------------------------------------------

LUA_API void lua_pushnil(lua_State *L);
LUA_API void lua_pushnumber(lua_State *L, lua_Number n);
LUA_API void lua_pushlstring(lua_State *L, const char *s, size_t l);
LUA_API void lua_pushstring(lua_State *L, const char *s);
// Formats %% %s %d %f %c and %p (the interpreter's own small formatter).
LUA_API const char *lua_pushvfstring(lua_State *L, const char *fmt, va_list argp);
LUA_API const char *lua_pushfstring(lua_State *L, const char *fmt, ...);
LUA_API void lua_pushcclosure(lua_State *L, lua_CFunction fn, int n);
LUA_API void lua_pushboolean(lua_State *L, int b);
LUA_API void lua_pushlightuserdata(lua_State *L, void *p);

// ---------------------------------------------------------------------------
// [SECTION] Get and set functions
// ---------------------------------------------------------------------------

LUA_API void lua_gettable(lua_State *L, int idx);
LUA_API void lua_rawget(lua_State *L, int idx);
LUA_API void lua_rawgeti(lua_State *L, int idx, int n);
// The n before the first nil among t[1], t[2], ... (raw reads) of the
// table at idx.
LUA_API int lua_rawcount(lua_State *L, int idx);
LUA_API void lua_newtable(lua_State *L);
LUA_API void *lua_newuserdata(lua_State *L, size_t sz);
LUA_API int lua_getmetatable(lua_State *L, int objindex);
LUA_API void lua_getfenv(lua_State *L, int idx);

LUA_API void lua_settable(lua_State *L, int idx);
LUA_API void lua_rawset(lua_State *L, int idx);
LUA_API void lua_rawseti(lua_State *L, int idx, int n);
LUA_API int lua_setmetatable(lua_State *L, int objindex);
LUA_API int lua_setfenv(lua_State *L, int idx);

// ---------------------------------------------------------------------------
// [SECTION] Calls, loading and dumping
// ---------------------------------------------------------------------------

LUA_API void lua_call(lua_State *L, int nargs, int nresults);
LUA_API int lua_pcall(lua_State *L, int nargs, int nresults, int errfunc);
LUA_API int lua_cpcall(lua_State *L, lua_CFunction func, void *ud);
// Text (byte or UTF-16LE with byte-order mark) or a compiled chunk.
LUA_API int lua_load(lua_State *L, lua_Chunkreader reader, void *dt, const char *chunkname);

// Writes the script function on top of the stack; 0 when it is not a script
// function or it has upvalues.
LUA_API int lua_dump(lua_State *L, lua_Chunkwriter writer, void *data);

// ---------------------------------------------------------------------------
// [SECTION] Coroutines, collector, misc
// ---------------------------------------------------------------------------

LUA_API int lua_yield(lua_State *L, int nresults);
LUA_API int lua_resume(lua_State *L, int narg);
// Whether the running C function may yield: it was called by a script
// function of a coroutine, with no C call between them and the resume.
LUA_API int lua_isyieldable(lua_State *L);

// Sizes in kilobytes.
LUA_API int lua_getgcthreshold(lua_State *L);
LUA_API int lua_getgccount(lua_State *L);
LUA_API void lua_setgcthreshold(lua_State *L, int newthreshold);

LUA_API const char *lua_version(void);

LUA_API int lua_error(lua_State *L);

LUA_API int lua_next(lua_State *L, int idx);

LUA_API void lua_concat(lua_State *L, int n);
// Pushes the texts of the strings and numbers t[i] .. t[j] (raw reads) of
// the table at idx joined with the sep of lsep bytes between them, and
// returns 1; returns 0 and pushes nothing when another value is among them.
LUA_API int lua_concatrange(lua_State *L, int idx, int i, int j, const char *sep, size_t lsep);

// Pushes the upvalues of the running C function; returns their number.
LUA_API int lua_pushupvalues(lua_State *L);

// ---------------------------------------------------------------------------
// [SECTION] Engine additions
// ---------------------------------------------------------------------------

// The units of a wide string (zero-terminated); a number is converted in
// place to a wide string; anything else gives null.
LUA_API const lua_WChar *lua_towstring(lua_State *L, int idx);
LUA_API void lua_pushlwstring(lua_State *L, const lua_WChar *s, size_t n);
// A null pointer pushes nil.
LUA_API void lua_pushwstring(lua_State *L, const lua_WChar *s);

// Per-type tables, tags 1 to LUA_NUMTYPETABLES - 1.
LUA_API void lua_gettypetable(lua_State *L, int tag);
// Pops the top value; a table becomes the tag's type table.
LUA_API void lua_settypetable(lua_State *L, int tag);

// Field "n" of the table when a number; else the largest positive integer
// key in use.
LUA_API int lua_maxn(lua_State *L, int idx);

// A full userdata whose payload is an outside pointer; lua_touserdata gives
// that pointer back.
LUA_API void lua_pushuserdataref(lua_State *L, void *p);

// The state's allocation function and user value.
LUA_API lua_Alloc lua_getallocf(lua_State *L, void **ud);
LUA_API void lua_setallocf(lua_State *L, lua_Alloc f, void *ud);

// The collector's mark hook (null for none) and the thread whose stack was
// just traversed when the hook runs.
LUA_API void lua_setmarkhook(lua_State *L, lua_MarkHook hook);
LUA_API lua_MarkHook lua_getmarkhook(lua_State *L);
LUA_API lua_State *lua_gcmarkthread(lua_GCMarkState *mark);

// Debugging switch: when on, every allocation runs a collection first (every
// other one full).
LUA_API void lua_setgcstress(lua_State *L, int on);

// ---------------------------------------------------------------------------
// [SECTION] Number conversions
// ---------------------------------------------------------------------------
// Every place a script number becomes a C integer goes through these, so the
// results are defined for any double.

// Truncation toward zero; a value outside the int range gives INT_MIN
// (0x80000000, as stored files expect); NaN gives 0.
LUA_API int LuaNumberToInt(lua_Number n);
// Truncation toward zero into 64 bits, then the low 32 bits (-1 gives
// 0xFFFFFFFF); values outside the 64-bit range and NaN give 0.
LUA_API unsigned int LuaNumberToUInt32(lua_Number n);

// ---------------------------------------------------------------------------
// [SECTION] Convenience macros
// ---------------------------------------------------------------------------

#define lua_boxpointer(L, u) (*(void **)(lua_newuserdata(L, sizeof(void *))) = (u))
#define lua_unboxpointer(L, i) (*(void **)(lua_touserdata(L, i)))

#define lua_pop(L, n) lua_settop(L, -(n)-1)

#define lua_register(L, n, f) \
  (lua_pushstring(L, n), lua_pushcfunction(L, f), lua_settable(L, LUA_GLOBALSINDEX))

#define lua_pushcfunction(L, f) lua_pushcclosure(L, f, 0)

#define lua_isfunction(L, n) (lua_type(L, n) == LUA_TFUNCTION)
#define lua_istable(L, n) (lua_type(L, n) == LUA_TTABLE)
#define lua_islightuserdata(L, n) (lua_type(L, n) == LUA_TLIGHTUSERDATA)
#define lua_isnil(L, n) (lua_type(L, n) == LUA_TNIL)
#define lua_isboolean(L, n) (lua_type(L, n) == LUA_TBOOLEAN)
#define lua_iswstring(L, n) (lua_type(L, n) == LUA_TWSTRING)
#define lua_isnone(L, n) (lua_type(L, n) == LUA_TNONE)
#define lua_isnoneornil(L, n) (lua_type(L, n) <= 0)

#define lua_pushliteral(L, s) lua_pushlstring(L, "" s, (sizeof(s) / sizeof(char)) - 1)

// References (luaL_ref and luaL_unref live in lauxlib.h).
#define LUA_NOREF (-2)
#define LUA_REFNIL (-1)
#define lua_ref(L, lock)                                                    \
  ((lock) ? luaL_ref(L, LUA_REGISTRYINDEX)                                  \
          : (lua_pushstring(L, "unlocked references are obsolete"), lua_error(L), 0))
#define lua_unref(L, ref) luaL_unref(L, LUA_REGISTRYINDEX, (ref))
#define lua_getref(L, ref) lua_rawgeti(L, LUA_REGISTRYINDEX, ref)

#define lua_getregistry(L) lua_pushvalue(L, LUA_REGISTRYINDEX)

// ---------------------------------------------------------------------------
// [SECTION] Debug interface
// ---------------------------------------------------------------------------

// Event codes.
#define LUA_HOOKCALL 0
#define LUA_HOOKRET 1
#define LUA_HOOKLINE 2
#define LUA_HOOKCOUNT 3
#define LUA_HOOKTAILRET 4

// Event masks.
#define LUA_MASKCALL (1 << LUA_HOOKCALL)
#define LUA_MASKRET (1 << LUA_HOOKRET)
#define LUA_MASKLINE (1 << LUA_HOOKLINE)
#define LUA_MASKCOUNT (1 << LUA_HOOKCOUNT)

#define LUA_IDSIZE 60

typedef struct lua_Debug lua_Debug;

typedef void (*lua_Hook)(lua_State *L, lua_Debug *ar);

LUA_API int lua_getstack(lua_State *L, int level, lua_Debug *ar);
LUA_API int lua_getinfo(lua_State *L, const char *what, lua_Debug *ar);
LUA_API const char *lua_getlocal(lua_State *L, const lua_Debug *ar, int n);
LUA_API const char *lua_setlocal(lua_State *L, const lua_Debug *ar, int n);
LUA_API const char *lua_getupvalue(lua_State *L, int funcindex, int n);
LUA_API const char *lua_setupvalue(lua_State *L, int funcindex, int n);

LUA_API int lua_sethook(lua_State *L, lua_Hook func, int mask, int count);
LUA_API lua_Hook lua_gethook(lua_State *L);
LUA_API int lua_gethookmask(lua_State *L);
LUA_API int lua_gethookcount(lua_State *L);

struct lua_Debug {
  int event;
  const char *name;      // (n)
  const char *namewhat;  // (n) "global", "local", "field", "method"
  const char *what;      // (S) "Lua" function, "C" function, Lua "main"
  const char *source;    // (S)
  int currentline;       // (l)
  int nups;              // (u) number of upvalues
  int linedefined;       // (S)
  char short_src[LUA_IDSIZE];  // (S)
  // private part
  int i_ci;  // active function
};

#endif  // KESTRANE_ENGINE_SCRIPT_LUA_LUA_H
