// The base library (with the coroutine functions) of the script language.
//
// [SECTION] Text helpers
// [SECTION] Output and conversions
// [SECTION] Metatables and environments
// [SECTION] Tables, errors and protected calls
// [SECTION] Loading and require
// [SECTION] Coroutines
// [SECTION] Opening the library

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lualib.h"

namespace {

// ---------------------------------------------------------------------------
// [SECTION] Text helpers
// ---------------------------------------------------------------------------

// Writes wide text to standard output as UTF-8, up to its first zero unit.
// Standard output is byte-oriented (narrow text goes there too), and a C
// stream cannot take both byte and wide writes, so wide text is encoded
// here rather than handed to the wide output functions.
void WriteWideText(const lua_WChar *s, size_t n) {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n && s[i] != 0; i++) {
    unsigned long c = s[i];
    // The bound on i + 1 is tested before the next unit is read, so a high surrogate in last place
    // falls to the next branch and becomes U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Each half of the pair gives ten bits. For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200
      // = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    // The lead byte tells the length and each following byte carries six bits: U+00E9 becomes C3
    // A9, U+20AC becomes E2 82 AC and U+1F600 becomes F0 9F 98 80.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

// Pushes bytes as a wide string, one unit per byte.
void PushWidened(lua_State *L, const char *s, size_t n) {
  std::basic_string<lua_WChar> units(n, 0);
  // The cast through unsigned char prevents sign extension: byte 0xE9 becomes unit 0x00E9 even
  // where char is signed.
  for (size_t i = 0; i < n; i++) units[i] = static_cast<unsigned char>(s[i]);
  lua_pushlwstring(L, units.data(), n);
}

// Writes "<kind>: <address>" for values shown by identity.
int FormatIdentity(lua_State *L, int idx, char *buff, size_t size) {
  switch (lua_type(L, idx)) {
    case LUA_TTABLE:
      return std::snprintf(buff, size, "table: %p", lua_topointer(L, idx));
    case LUA_TFUNCTION:
      return std::snprintf(buff, size, "function: %p", lua_topointer(L, idx));
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA:
      return std::snprintf(buff, size, "userdata: %p", lua_touserdata(L, idx));
    case LUA_TTHREAD:
      return std::snprintf(buff, size, "thread: %p", static_cast<void *>(lua_tothread(L, idx)));
    default:
      return std::snprintf(buff, size, "%s", lua_typename(L, lua_type(L, idx)));
  }
}

void PushGlobal(lua_State *L, const char *name) {
  lua_pushstring(L, name);
  lua_gettable(L, LUA_GLOBALSINDEX);
}

void SetGlobal(lua_State *L, const char *name) {  // pops the value
  lua_pushstring(L, name);
  // lua_settable wants the key below the value, so the name is moved under the value that was on
  // top.
  lua_insert(L, -2);
  lua_settable(L, LUA_GLOBALSINDEX);
}

// ---------------------------------------------------------------------------
// [SECTION] Output and conversions
// ---------------------------------------------------------------------------

int luaB_print(lua_State *L) {
  // Both converters are fetched from the globals once and kept above the n arguments, so a script
  // that replaces tostring or towstring changes what print shows. Each round of the loop leaves
  // the stack as it found it.
  int n = lua_gettop(L);
  PushGlobal(L, "towstring");  // n + 1
  PushGlobal(L, "tostring");   // n + 2
  for (int i = 1; i <= n; i++) {
    bool wide = lua_type(L, i) == LUA_TWSTRING;
    lua_pushvalue(L, wide ? n + 1 : n + 2);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    if (i > 1) std::fputs("\t", stdout);
    if (wide) {
      const lua_WChar *ws = lua_towstring(L, -1);
      if (ws == nullptr) return luaL_error(L, "`tostring' must return a string to `print'");
      WriteWideText(ws, lua_strlen(L, -1));
    } else {
      const char *s = lua_tostring(L, -1);
      if (s == nullptr) return luaL_error(L, "`tostring' must return a string to `print'");
      std::fputs(s, stdout);
    }
    lua_pop(L, 1);
  }
  std::fputs("\n", stdout);
  return 0;
}

// Base 10 leaves the parsing to lua_isnumber, which takes numbers and numeric strings. Other bases
// go through strtoul and so yield whole numbers only. Text that does not convert gives nil, while
// a missing argument raises an error.
int luaB_tonumber(lua_State *L) {
  int base = luaL_optint(L, 2, 10);
  if (base == 10) {
    luaL_checkany(L, 1);
    if (lua_isnumber(L, 1)) {
      lua_pushnumber(L, lua_tonumber(L, 1));
      return 1;
    }
  } else {
    std::string narrowed;
    const char *s1;
    if (lua_type(L, 1) == LUA_TWSTRING) {
      size_t n = lua_strlen(L, 1);
      if (n >= 100) {
        lua_pushnil(L);
        return 1;
      }
      const lua_WChar *ws = lua_towstring(L, 1);
      for (size_t i = 0; i < n; i++) narrowed += static_cast<char>(ws[i] & 0xFF);
      s1 = narrowed.c_str();
    } else {
      // A number is accepted here too and is read by its digits: tonumber(10, 16) parses the text
      // 10 and gives 16.
      s1 = luaL_checkstring(L, 1);
    }
    luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
    char *s2;
    unsigned long n = std::strtoul(s1, &s2, base);
    // s2 stops at the first character strtoul could not use, and only white space may follow. In
    // base 16, ff with a trailing space gives 255; in base 8, 129 stops at the 9 and gives nil.
    if (s1 != s2) {  // at least one valid digit
      while (std::isspace(static_cast<unsigned char>(*s2))) s2++;
      if (*s2 == '\0') {
        lua_pushnumber(L, static_cast<lua_Number>(n));
        return 1;
      }
    }
  }
  lua_pushnil(L);
  return 1;
}

// A __tostring metamethod wins over the built-in forms, and its result is returned whatever its
// type, which is why luaB_print checks what it gets.
int luaB_tostring(lua_State *L) {
  luaL_checkany(L, 1);
  if (luaL_callmeta(L, 1, "__tostring")) return 1;
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER:
      lua_pushstring(L, lua_tostring(L, 1));
      return 1;
    case LUA_TSTRING:
      lua_pushvalue(L, 1);
      return 1;
    case LUA_TBOOLEAN:
      lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false");
      return 1;
    case LUA_TNIL:
      lua_pushliteral(L, "nil");
      return 1;
    case LUA_TWSTRING: {
      size_t n = lua_strlen(L, 1);
      const lua_WChar *ws = lua_towstring(L, 1);
      std::string bytes(n, '\0');
      for (size_t i = 0; i < n; i++) bytes[i] = static_cast<char>(ws[i] & 0xFF);
      lua_pushlstring(L, bytes.data(), n);
      return 1;
    }
    default: {
      char buff[64];
      FormatIdentity(L, 1, buff, sizeof buff);
      lua_pushstring(L, buff);
      return 1;
    }
  }
}

// Converts to wide text without metamethods.
int luaB_towstring(lua_State *L) {
  luaL_checkany(L, 1);
  switch (lua_type(L, 1)) {
    case LUA_TNIL:
      PushWidened(L, "nil", 3);
      return 1;
    case LUA_TBOOLEAN:
      if (lua_toboolean(L, 1)) {
        PushWidened(L, "true", 4);
      } else {
        PushWidened(L, "false", 5);
      }
      return 1;
    case LUA_TNUMBER:
      lua_pushvalue(L, 1);
      lua_towstring(L, -1);  // converts the copy in place
      return 1;
    case LUA_TSTRING:
      PushWidened(L, lua_tostring(L, 1), lua_strlen(L, 1));
      return 1;
    case LUA_TWSTRING:
      lua_pushvalue(L, 1);
      return 1;
    default: {
      char buff[64];
      int n = FormatIdentity(L, 1, buff, sizeof buff);
      PushWidened(L, buff, n > 0 ? static_cast<size_t>(n) : 0);
      return 1;
    }
  }
}

int luaB_type(lua_State *L) {
  luaL_checkany(L, 1);
  lua_pushstring(L, lua_typename(L, lua_type(L, 1)));
  return 1;
}

// ---------------------------------------------------------------------------
// [SECTION] Metatables and environments
// ---------------------------------------------------------------------------

int luaB_getmetatable(lua_State *L) {
  // luaL_getmetafield pushes the field above the metatable only when it exists, so the top of the
  // stack is the answer either way. The same field makes luaB_setmetatable refuse a change.
  luaL_checkany(L, 1);
  if (!lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  luaL_getmetafield(L, 1, "__metatable");
  return 1;  // the __metatable field when present, else the metatable
}

// An explicit nil removes the metatable. Leaving the argument out is an error, because a missing
// argument has type LUA_TNONE, which is neither nil nor table.
int luaB_setmetatable(lua_State *L) {
  int t = lua_type(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_argcheck(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table expected");
  if (luaL_getmetafield(L, 1, "__metatable")) luaL_error(L, "cannot change a protected metatable");
  // Extra arguments are cut so that the new metatable is on top, where lua_setmetatable takes it.
  // That call pops it and leaves the table itself as the result.
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

// Pushes the function named by argument 1: a function, or a stack level.
void PushFunctionArg(lua_State *L) {
  if (lua_isfunction(L, 1)) {
    lua_pushvalue(L, 1);
    return;
  }
  lua_Debug ar;
  // Level 0 is the running library function itself, 1 (the default) is the function that called
  // it, and larger numbers go further out.
  int level = luaL_optint(L, 1, 1);
  luaL_argcheck(L, level >= 0, 1, "level must be non-negative");
  if (lua_getstack(L, level, &ar) == 0) luaL_argerror(L, 1, "invalid level");
  lua_getinfo(L, "f", &ar);
  // A level lost to a tail call has no function to push, so the nil found there is reported
  // instead of being passed on.
  if (lua_isnil(L, -1)) luaL_error(L, "no function environment for tail call at level %d", level);
}

// Pushes the environment of the function on top and its "__fenv" field;
// true when the field is set.
bool PushEnvAndProtection(lua_State *L) {
  lua_getfenv(L, -1);
  lua_pushliteral(L, "__fenv");
  lua_rawget(L, -2);
  return !lua_isnil(L, -1);
}

int luaB_getfenv(lua_State *L) {
  PushFunctionArg(L);
  if (!PushEnvAndProtection(L)) lua_pop(L, 1);  // no __fenv: the real environment
  return 1;
}

// The __fenv field that luaB_getfenv reports also blocks a change here. After the checks the stack
// holds the function with the new table above it, the order lua_setfenv expects.
int luaB_setfenv(lua_State *L) {
  luaL_checktype(L, 2, LUA_TTABLE);
  PushFunctionArg(L);
  if (PushEnvAndProtection(L)) luaL_error(L, "`setfenv' cannot change a protected environment");
  lua_pop(L, 2);  // __fenv and the environment
  lua_pushvalue(L, 2);
  // Level 0 stands for the running thread: its global table is replaced and no function is
  // changed. The environment checked for protection above was that of this library function.
  if (lua_isnumber(L, 1) && lua_tonumber(L, 1) == 0) {
    lua_replace(L, LUA_GLOBALSINDEX);
  } else if (lua_setfenv(L, -2) == 0) {
    luaL_error(L, "`setfenv' cannot change environment of given function");
  }
  return 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Tables, errors and protected calls
// ---------------------------------------------------------------------------

int luaB_next(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // Pads a missing key with nil, which starts the traversal, and puts the key on top for lua_next.
  // At the end lua_next pushes nothing, and a single nil is returned.
  lua_settop(L, 2);
  if (lua_next(L, 1)) return 2;
  lua_pushnil(L);
  return 1;
}

// Returns the three values a generic for loop needs: the iterator, the table and a nil first key.
// The iterator is whatever the global next holds at the time of the call.
int luaB_pairs(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushliteral(L, "next");
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

// Plays two parts. Called with the table alone it returns the global ipairs, the table and 0; the
// loop then calls it with a counter. For {10, 20} the counters 0 and 1 give 1, 10 and 2, 20, and
// counter 2 finds nil and returns nothing, which ends the loop.
int luaB_ipairs(lua_State *L) {
  lua_Number i = lua_tonumber(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  // lua_tonumber gives 0 for a missing argument as well, so lua_isnone is what tells the start
  // from the first step with counter 0.
  if (i == 0 && lua_isnone(L, 2)) {  // the loop's start
    lua_pushliteral(L, "ipairs");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushvalue(L, 1);
    lua_pushnumber(L, 0);
    return 3;
  }
  i++;
  lua_pushnumber(L, i);
  lua_rawgeti(L, 1, LuaNumberToInt(i));
  return lua_isnil(L, -1) ? 0 : 2;
}

int luaB_rawequal(lua_State *L) {
  luaL_checkany(L, 1);
  luaL_checkany(L, 2);
  lua_pushboolean(L, lua_rawequal(L, 1, 2));
  return 1;
}

int luaB_rawget(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  lua_rawget(L, 1);
  return 1;
}

int luaB_rawset(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  luaL_checkany(L, 3);
  lua_settop(L, 3);
  lua_rawset(L, 1);
  return 1;
}

int luaB_unpack(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int n = luaL_getn(L, 1);
  // Room is asked for first, because a C function is promised only a small number of stack slots
  // and n depends on the table.
  luaL_checkstack(L, n, "table too big to unpack");
  for (int i = 1; i <= n; i++) lua_rawgeti(L, 1, i);
  return n;
}

// Level 1 blames the function that called error, level 2 the caller of that one, and 0 adds no
// position. A table or other value that lua_isstring rejects is raised unchanged, so it can serve
// as an error object.
int luaB_error(lua_State *L) {
  int level = luaL_optint(L, 2, 1);
  luaL_checkany(L, 1);
  lua_settop(L, 1);
  if (lua_isstring(L, 1) && level != 0) {  // add the position
    luaL_where(L, level);
    lua_pushvalue(L, 1);
    lua_concat(L, 2);
  }
  return lua_error(L);
}

int luaB_assert(lua_State *L) {
  luaL_checkany(L, 1);
  if (!lua_toboolean(L, 1)) return luaL_error(L, "%s", luaL_optstring(L, 2, "assertion failed!"));
  lua_settop(L, 1);
  return 1;
}

// The function and its arguments are replaced by the results or by one error value, and the flag
// goes below them. For pcall(f, a, b) the top is 3, so two arguments are passed; if f returns x
// and y the stack ends as true, x, y.
int luaB_pcall(lua_State *L) {
  luaL_checkany(L, 1);
  int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  lua_pushboolean(L, status == 0);
  lua_insert(L, 1);
  return lua_gettop(L);  // status and every result
}

// lua_pcall needs the handler at an index below the function, so the two swap places. The function
// gets no arguments. The handler's slot is then reused for the flag, so the results need no
// shifting.
int luaB_xpcall(lua_State *L) {
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  lua_insert(L, 1);  // the handler below the function
  int status = lua_pcall(L, 0, LUA_MULTRET, 1);
  lua_pushboolean(L, status == 0);
  lua_replace(L, 1);
  return lua_gettop(L);
}

int luaB_collectgarbage(lua_State *L) {
  lua_setgcthreshold(L, luaL_optint(L, 1, 0));
  return 0;
}

int luaB_gcinfo(lua_State *L) {
  lua_pushnumber(L, static_cast<lua_Number>(lua_getgccount(L)));
  lua_pushnumber(L, static_cast<lua_Number>(lua_getgcthreshold(L)));
  return 2;
}

// ---------------------------------------------------------------------------
// [SECTION] Loading and require
// ---------------------------------------------------------------------------

int LoadResult(lua_State *L, int status) {
  // On success the compiled chunk is already on top. A failure is returned rather than raised, so
  // the script can test for it; luaB_dofile raises instead.
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);  // nil, then the message
  return 2;
}

int luaB_loadstring(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  const char *chunkname = luaL_optstring(L, 2, s);
  return LoadResult(L, luaL_loadbuffer(L, s, l, chunkname));
}

int luaB_loadfile(lua_State *L) {
  const char *fname = luaL_checkstring(L, 1);
  return LoadResult(L, luaL_loadfile(L, fname));
}

// Index 1 keeps the file name, so what lies above it after the call is the chunk's results: with
// two results the top is 3 and 2 is returned.
int luaB_dofile(lua_State *L) {
  const char *fname = luaL_checkstring(L, 1);
  lua_settop(L, 1);
  if (luaL_loadfile(L, fname) != 0) lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

constexpr char kLoadedTable[] = "_LOADED";
constexpr char kPathName[] = "LUA_PATH";
constexpr char kPathDefault[] = "?;?.lua";
constexpr char kPathSep = ';';
constexpr char kPathMark = '?';

// Pushes the search path: the global LUA_PATH, else the environment
// variable, else the default. Kept on the stack so it outlives the lookups.
void PushPath(lua_State *L) {
  PushGlobal(L, kPathName);
  // The exact type is tested, so a value of another kind, a wide string included, is passed over.
  // lua_tostring turns a number into a string in its slot, which luaB_require reads later.
  if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
    lua_tostring(L, -1);
    return;
  }
  lua_pop(L, 1);
  const char *path = std::getenv(kPathName);
  lua_pushstring(L, path ? path : kPathDefault);
}

// Pushes the next component of path; returns where the rest starts, or
// null when there is none.
const char *PushNextPath(lua_State *L, const char *path) {
  // path is either the start or the separator where the previous call stopped. For ?;?.lua the
  // calls give ?, then ?.lua, then null. Two separators in a row give an empty component, not the
  // end.
  if (*path == '\0') return nullptr;
  if (*path == kPathSep) path++;
  const char *l = std::strchr(path, kPathSep);
  if (l == nullptr) l = path + std::strlen(path);
  lua_pushlstring(L, path, l - path);
  return l;
}

// Replaces the path component on top with its marks replaced by the name.
void PushComposedName(lua_State *L) {
  // The component stays below the pieces, which keeps path valid until they are joined. Each mark
  // adds two pieces and the tail one, so n starts at 1: for ?.lua and the name foo the pieces are
  // an empty string, foo and .lua, and n is 3.
  const char *path = lua_tostring(L, -1);
  const char *wild;
  int n = 1;
  while ((wild = std::strchr(path, kPathMark)) != nullptr) {
    luaL_checkstack(L, 3, "too many marks in a path component");
    lua_pushlstring(L, path, wild - path);
    lua_pushvalue(L, 1);
    path = wild + 1;
    n += 2;
  }
  lua_pushstring(L, path);
  lua_concat(L, n);
}

// Fixed slots hold the name at 1, the _LOADED table at 2 and the path at 3. Path components are
// tried in order until a file loads; its chunk is then run and the result stored, so that later
// calls can skip the work.
int luaB_require(lua_State *L) {
  luaL_checkstring(L, 1);
  lua_settop(L, 1);
  PushGlobal(L, kLoadedTable);  // 2
  if (!lua_istable(L, 2)) return luaL_error(L, "`%s' is not a table", kLoadedTable);
  PushPath(L);  // 3
  lua_pushvalue(L, 1);
  lua_rawget(L, 2);
  // A false entry counts as not loaded, so a package whose chunk returned false is run again on
  // the next call.
  if (lua_toboolean(L, -1)) return 1;  // loaded before: its result
  const char *path = lua_tostring(L, 3);
  int status = LUA_ERRFILE;
  // Only a file that could not be opened or read moves the search on. One that does not compile
  // ends it and is reported by the default case below.
  while (status == LUA_ERRFILE) {
    lua_settop(L, 3);
    if ((path = PushNextPath(L, path)) == nullptr) break;
    PushComposedName(L);
    status = luaL_loadfile(L, lua_tostring(L, -1));
  }
  switch (status) {
    case 0: {
      // The saved name stays on the stack while the chunk runs, so a nested require puts back the
      // name it found before the outer chunk goes on.
      PushGlobal(L, "_REQUIREDNAME");  // the previous name
      lua_insert(L, -2);
      lua_pushvalue(L, 1);
      SetGlobal(L, "_REQUIREDNAME");
      lua_call(L, 0, 1);
      lua_insert(L, -2);
      SetGlobal(L, "_REQUIREDNAME");  // back to the previous name
      if (lua_isnil(L, -1)) {
        // A chunk with no result is recorded as true, since storing nil would leave the package
        // marked as not loaded.
        lua_pushboolean(L, 1);
        lua_replace(L, -2);
      }
      lua_pushvalue(L, 1);
      lua_pushvalue(L, -2);
      lua_rawset(L, 2);  // mark it loaded
      return 1;
    }
    case LUA_ERRFILE:
      return luaL_error(L, "could not load package `%s' from path `%s'", lua_tostring(L, 1),
                        lua_tostring(L, 3));
    default: {
      const char *msg = lua_tostring(L, -1);
      return luaL_error(L, "error loading package `%s' (%s)", lua_tostring(L, 1),
                        msg ? msg : "(error object is not a string)");
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Coroutines
// ---------------------------------------------------------------------------

// Resumes co with narg values from L; returns the number of values moved
// back, or -1 with the error on top of L.
int ResumeCoroutine(lua_State *L, lua_State *co, int narg) {
  // Values move from one stack to the other, so room is checked on the receiving side in both
  // directions. Status 0 covers a yield as well as a normal end; either way, what is on co's stack
  // is the result.
  if (!lua_checkstack(co, narg)) luaL_error(L, "too many arguments to resume");
  lua_xmove(L, co, narg);
  int status = lua_resume(co, narg);
  if (status == 0) {
    int nres = lua_gettop(co);
    if (!lua_checkstack(L, nres)) luaL_error(L, "too many results to resume");
    lua_xmove(co, L, nres);
    return nres;
  }
  lua_xmove(co, L, 1);
  return -1;
}

// The new thread stays on top of L as the result, while a copy of the function waits on the
// thread's own stack for the first resume.
int luaB_cocreate(lua_State *L) {
  lua_State *NL = lua_newthread(L);
  luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
  lua_pushvalue(L, 1);
  lua_xmove(L, NL, 1);
  return 1;
}

int luaB_coresume(lua_State *L) {
  lua_State *co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  int r = ResumeCoroutine(L, co, lua_gettop(L) - 1);
  if (r < 0) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;  // false and the error
  }
  lua_pushboolean(L, 1);
  lua_insert(L, -(r + 1));
  return r + 1;
}

// The body of the functions made by luaB_cowrap. The coroutine is in upvalue 1, so no argument is
// taken up by it, and an error is raised in the caller rather than returned after false.
int luaB_auxwrap(lua_State *L) {
  lua_State *co = lua_tothread(L, lua_upvalueindex(1));
  int r = ResumeCoroutine(L, co, lua_gettop(L));
  if (r < 0) {
    int t = lua_type(L, -1);
    if (t == LUA_TSTRING || t == LUA_TNUMBER) {  // narrow text takes the position
      luaL_where(L, 1);
      lua_insert(L, -2);
      lua_concat(L, 2);
    }
    lua_error(L);
  }
  return r;
}

int luaB_cowrap(lua_State *L) {
  luaB_cocreate(L);
  lua_pushcclosure(L, luaB_auxwrap, 1);
  return 1;
}

int luaB_yield(lua_State *L) { return lua_yield(L, lua_gettop(L)); }

int luaB_costatus(lua_State *L) {
  lua_State *co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  if (L == co) {
    lua_pushliteral(L, "running");
  } else {
    lua_Debug ar;
    // A coroutine that has not started has no active call either, but its function is still on its
    // stack, so it counts as suspended. So does one that is waiting for another coroutine it
    // resumed.
    if (lua_getstack(co, 0, &ar) == 0 && lua_gettop(co) == 0) {
      lua_pushliteral(L, "dead");
    } else {
      lua_pushliteral(L, "suspended");
    }
  }
  return 1;
}

// Index 1 holds the argument and index 2 the new userdata. True gives it a fresh metatable, and an
// existing proxy shares its own metatable with it. Upvalue 1 is the table that records the
// metatables made here.
int luaB_newproxy(lua_State *L) {
  lua_settop(L, 1);
  lua_newuserdata(L, 0);
  if (lua_toboolean(L, 1) == 0) return 1;  // the userdata type's table stays
  if (lua_isboolean(L, 1)) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_pushboolean(L, 1);
    lua_rawset(L, lua_upvalueindex(1));  // a metatable made here
  } else {
    bool valid = false;  // is the metatable one made by newproxy?
    if (lua_type(L, 1) == LUA_TUSERDATA && lua_getmetatable(L, 1)) {
      // Replaces the metatable on top with its entry in the upvalue table, true or nil, so a
      // userdata whose metatable came from elsewhere is refused.
      lua_rawget(L, lua_upvalueindex(1));
      valid = lua_toboolean(L, -1);
      lua_pop(L, 1);
    }
    luaL_argcheck(L, valid, 1, "boolean or proxy expected");
    lua_getmetatable(L, 1);
  }
  lua_setmetatable(L, 2);
  return 1;
}

// ---------------------------------------------------------------------------
// [SECTION] Opening the library
// ---------------------------------------------------------------------------

const luaL_reg kBaseFunctions[] = {
    {"error", luaB_error},
    {"getmetatable", luaB_getmetatable},
    {"setmetatable", luaB_setmetatable},
    {"getfenv", luaB_getfenv},
    {"setfenv", luaB_setfenv},
    {"next", luaB_next},
    {"ipairs", luaB_ipairs},
    {"pairs", luaB_pairs},
    {"print", luaB_print},
    {"tonumber", luaB_tonumber},
    {"tostring", luaB_tostring},
    {"towstring", luaB_towstring},
    {"type", luaB_type},
    {"assert", luaB_assert},
    {"unpack", luaB_unpack},
    {"rawequal", luaB_rawequal},
    {"rawget", luaB_rawget},
    {"rawset", luaB_rawset},
    {"pcall", luaB_pcall},
    {"xpcall", luaB_xpcall},
    {"collectgarbage", luaB_collectgarbage},
    {"gcinfo", luaB_gcinfo},
    {"loadfile", luaB_loadfile},
    {"dofile", luaB_dofile},
    {"loadstring", luaB_loadstring},
    {"require", luaB_require},
    {nullptr, nullptr},
};

const luaL_reg kCoroutineFunctions[] = {
    {"create", luaB_cocreate},
    {"wrap", luaB_cowrap},
    {"resume", luaB_coresume},
    {"yield", luaB_yield},
    {"status", luaB_costatus},
    {nullptr, nullptr},
};

// Registry names of the per-type tables, by tag ("_nil" is never stored).
const char *const kTypeTableNames[] = {
    "_nil",   "_boolean",  "_lightuserdata", "_number", "_string",
    "_table", "_function", "_userdata",      "_thread", "_wstring",
};

// The globals table stays on the stack during the whole setup. With a null library name,
// luaL_openlib registers the functions into the table on top.
void OpenBase(lua_State *L) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  luaL_openlib(L, nullptr, kBaseFunctions, 0);
  lua_pushliteral(L, "_G");
  lua_pushvalue(L, -2);
  lua_rawset(L, -3);
  lua_pushliteral(L, "_VERSION");
  lua_pushliteral(L, LUA_VERSION);
  lua_rawset(L, -3);
  // newproxy remembers the metatables it made in a weak-keyed table.
  lua_pushliteral(L, "newproxy");
  lua_newtable(L);
  lua_pushvalue(L, -1);
  // The table is its own metatable, so the __mode entry set next applies to it. Weak keys let a
  // recorded metatable be collected once nothing else refers to it.
  lua_setmetatable(L, -2);
  lua_pushliteral(L, "__mode");
  lua_pushliteral(L, "k");
  lua_rawset(L, -3);
  lua_pushcclosure(L, luaB_newproxy, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

}  // namespace

LUALIB_API int luaopen_base(lua_State *L) {
  OpenBase(L);
  luaL_openlib(L, LUA_COLIBNAME, kCoroutineFunctions, 0);
  // luaB_require stops with an error unless this global is a table.
  lua_newtable(L);
  SetGlobal(L, kLoadedTable);
  // The tag indexes kTypeTableNames directly, so the order of the names must follow the tag
  // values.
  for (int tag = LUA_TBOOLEAN; tag <= LUA_TWSTRING; tag++) {
    lua_pushstring(L, kTypeTableNames[tag]);
    lua_gettypetable(L, tag);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  return 0;
}
