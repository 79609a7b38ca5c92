// The auxiliary library of the engine's script language: argument checks,
// error helpers, string buffers (narrow and wide), references, chunk loading
// from buffers and files, and the file-reading seam behind luaL_loadfile.
//
// [SECTION] Library registration and metatables
// [SECTION] Argument checks
// [SECTION] Errors
// [SECTION] References and table sizes
// [SECTION] Loading chunks
// [SECTION] File-reading seam
// [SECTION] String buffers
// [SECTION] Running chunks with error reports

#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LAUXLIB_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LAUXLIB_H

#include <stddef.h>
#include <stdio.h>

#include "engine/script/lua/lua.h"

#ifndef LUALIB_API
#define LUALIB_API LUA_API
#endif

// ---------------------------------------------------------------------------
// [SECTION] Library registration and metatables
// ---------------------------------------------------------------------------

typedef struct luaL_reg {
  const char *name;
  lua_CFunction func;
} luaL_reg;

// Registers the functions of l (ended by a null name) into the global table
// libname (made when missing; left on the stack) or, with a null libname,
// into the table on top of the stack below the nup upvalues, which every
// function shares.
LUALIB_API void luaL_openlib(lua_State *L, const char *libname, const luaL_reg *l, int nup);
LUALIB_API int luaL_getmetafield(lua_State *L, int obj, const char *e);
LUALIB_API int luaL_callmeta(lua_State *L, int obj, const char *e);
LUALIB_API int luaL_newmetatable(lua_State *L, const char *tname);
LUALIB_API void luaL_getmetatable(lua_State *L, const char *tname);
LUALIB_API void *luaL_checkudata(lua_State *L, int ud, const char *tname);

// ---------------------------------------------------------------------------
// [SECTION] Argument checks
// ---------------------------------------------------------------------------

LUALIB_API int luaL_typerror(lua_State *L, int narg, const char *tname);
LUALIB_API int luaL_argerror(lua_State *L, int numarg, const char *extramsg);
LUALIB_API const char *luaL_checklstring(lua_State *L, int numArg, size_t *l);
LUALIB_API const char *luaL_optlstring(lua_State *L, int numArg, const char *def, size_t *l);
// The units of a wide string argument (a number converts in place); anything
// else is the error "wstring expected, got ...".
LUALIB_API const lua_WChar *luaL_checklwstring(lua_State *L, int numArg, size_t *l);
LUALIB_API lua_Number luaL_checknumber(lua_State *L, int numArg);
LUALIB_API lua_Number luaL_optnumber(lua_State *L, int nArg, lua_Number def);
LUALIB_API void luaL_checkstack(lua_State *L, int sz, const char *msg);
LUALIB_API void luaL_checktype(lua_State *L, int narg, int t);
LUALIB_API void luaL_checkany(lua_State *L, int narg);

#define luaL_argcheck(L, cond, numarg, extramsg) \
  if (!(cond)) luaL_argerror(L, numarg, extramsg)
#define luaL_checkstring(L, n) (luaL_checklstring(L, (n), NULL))
#define luaL_optstring(L, n, d) (luaL_optlstring(L, (n), (d), NULL))
#define luaL_checkint(L, n) (LuaNumberToInt(luaL_checknumber(L, n)))
#define luaL_checklong(L, n) ((long)LuaNumberToInt(luaL_checknumber(L, n)))
#define luaL_optint(L, n, d) (LuaNumberToInt(luaL_optnumber(L, n, (lua_Number)(d))))
#define luaL_optlong(L, n, d) ((long)LuaNumberToInt(luaL_optnumber(L, n, (lua_Number)(d))))

// ---------------------------------------------------------------------------
// [SECTION] Errors
// ---------------------------------------------------------------------------

// Pushes "chunk:line: " of the function at the given level, or "".
LUALIB_API void luaL_where(lua_State *L, int lvl);
LUALIB_API int luaL_error(lua_State *L, const char *fmt, ...);

LUALIB_API int luaL_findstring(const char *st, const char *const lst[]);

// ---------------------------------------------------------------------------
// [SECTION] References and table sizes
// ---------------------------------------------------------------------------

LUALIB_API int luaL_ref(lua_State *L, int t);
LUALIB_API void luaL_unref(lua_State *L, int t, int ref);

LUALIB_API int luaL_getn(lua_State *L, int t);
LUALIB_API void luaL_setn(lua_State *L, int t, int n);

// ---------------------------------------------------------------------------
// [SECTION] Loading chunks
// ---------------------------------------------------------------------------

// Loads a script file (text, UTF-16 text or compiled chunk) through the
// file-reading seam; a name is required. Status 2 ("cannot read ...") when
// the file cannot be read.
LUALIB_API int luaL_loadfile(lua_State *L, const char *filename);
LUALIB_API int luaL_loadbuffer(lua_State *L, const char *buff, size_t sz, const char *name);

// ---------------------------------------------------------------------------
// [SECTION] File-reading seam
// ---------------------------------------------------------------------------
// luaL_loadfile reads files only through these functions, so the engine can
// route script files through its own file layer. The default reads with
// std::FILE. The set is process-wide and meant to be installed once at
// start-up, before any state loads a file.

typedef struct luaL_FileOps {
  // Opens name; text_mode is 1 for text, 0 for binary. Null on failure,
  // with errno telling why.
  void *(*open)(const char *name, int text_mode);
  int (*getc)(void *file);  // next byte, or EOF
  int (*ungetc)(int c, void *file);
  size_t (*read)(void *buffer, size_t size, void *file);
  int (*eof)(void *file);
  int (*error)(void *file);
  void (*close)(void *file);
} luaL_FileOps;

// Installs ops (copied); null restores the std::FILE default.
LUALIB_API void luaL_setfileops(const luaL_FileOps *ops);
LUALIB_API const luaL_FileOps *luaL_getfileops(void);

// ---------------------------------------------------------------------------
// [SECTION] String buffers
// ---------------------------------------------------------------------------
// A buffer collects text in its array and pushes full arrays as pieces on
// the stack, merging them as it goes; luaL_pushresult leaves one value. A
// narrow buffer makes a string, a wide buffer (luaL_wbuffinit) a wide string
// (units of two bytes in the array). Between luaL_buffinit and
// luaL_pushresult the caller must keep the stack balanced above the pieces.

#define LUAL_BUFFERSIZE 512

typedef struct luaL_Buffer {
  char *p;  // current position in buffer
  int lvl;  // number of pieces on the stack
  int wide;
  lua_State *L;
  alignas(lua_WChar) char buffer[LUAL_BUFFERSIZE];
} luaL_Buffer;

#define luaL_putchar(B, c)                                                  \
  ((void)((B)->p < ((B)->buffer + LUAL_BUFFERSIZE) || luaL_prepbuffer(B)), \
   (*(B)->p++ = (char)(c)))

#define luaL_addsize(B, n) ((B)->p += (n))

LUALIB_API void luaL_buffinit(lua_State *L, luaL_Buffer *B);
LUALIB_API void luaL_wbuffinit(lua_State *L, luaL_Buffer *B);
LUALIB_API char *luaL_prepbuffer(luaL_Buffer *B);
LUALIB_API void luaL_addlstring(luaL_Buffer *B, const char *s, size_t l);
LUALIB_API void luaL_addstring(luaL_Buffer *B, const char *s);
LUALIB_API void luaL_addlwstring(luaL_Buffer *B, const lua_WChar *s, size_t n);
// Adds the value on top of the stack (and pops it): a string or number to a
// narrow buffer, a wide string or number to a wide buffer. Wide and narrow
// text do not mix: that is the concatenation error of the language.
LUALIB_API void luaL_addvalue(luaL_Buffer *B);
LUALIB_API void luaL_pushresult(luaL_Buffer *B);

// ---------------------------------------------------------------------------
// [SECTION] Running chunks with error reports
// ---------------------------------------------------------------------------
// Load and run in protected mode; an error goes to the global _ALERT when it
// is a function, otherwise to standard error.

LUALIB_API int lua_dofile(lua_State *L, const char *filename);
LUALIB_API int lua_dostring(lua_State *L, const char *str);
LUALIB_API int lua_dobuffer(lua_State *L, const char *buff, size_t sz, const char *n);
// Runs a chunk just loaded (status: what the load returned) as lua_dobuffer
// runs the chunk it loads.
LUALIB_API int lua_doloaded(lua_State *L, int status);

#endif  // KESTRANE_ENGINE_SCRIPT_LUA_LAUXLIB_H
