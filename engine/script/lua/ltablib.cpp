// The table library: concat, foreach, foreachi, getn, setn, sort, insert and
// remove. Sizes are those of luaL_getn / luaL_setn.
//
// [SECTION] Sizes and iteration
// [SECTION] insert and remove
// [SECTION] concat
// [SECTION] sort
// [SECTION] Opening the library

#include <climits>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lualib.h"

namespace {

// ---------------------------------------------------------------------------
// [SECTION] Sizes and iteration
// ---------------------------------------------------------------------------

int CheckedSize(lua_State *L, int n) {
  luaL_checktype(L, n, LUA_TTABLE);
  return luaL_getn(L, n);
}

int tab_foreachi(lua_State *L) {
  int n = CheckedSize(L, 1);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  for (int i = 1; i <= n; i++) {
    lua_pushvalue(L, 2);
    lua_pushnumber(L, static_cast<lua_Number>(i));
    lua_rawgeti(L, 1, i);
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
  }
  return 0;
}

int tab_foreach(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2);
  lua_pushnil(L);  // first key
  while (lua_next(L, 1)) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -3);  // key
    lua_pushvalue(L, -3);  // value
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 2);  // value and result
  }
  return 0;
}

int tab_getn(lua_State *L) {
  lua_pushnumber(L, static_cast<lua_Number>(CheckedSize(L, 1)));
  return 1;
}

int tab_setn(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_setn(L, 1, luaL_checkint(L, 2));
  return 0;
}

// ---------------------------------------------------------------------------
// [SECTION] insert and remove
// ---------------------------------------------------------------------------

int tab_insert(lua_State *L) {
  int v = lua_gettop(L);  // the value is the last argument
  int size = CheckedSize(L, 1);
  if (size == INT_MAX) luaL_error(L, "table overflow");
  int n = size + 1;
  int pos;
  if (v == 2) {
    pos = n;  // append
  } else {
    pos = luaL_checkint(L, 2);
    if (pos > n) n = pos;  // grow the size to reach pos
    v = 3;                 // extra arguments are ignored
  }
  luaL_setn(L, 1, n);
  while (--n >= pos) {  // move the elements up
    lua_rawgeti(L, 1, n);
    lua_rawseti(L, 1, n + 1);
  }
  lua_pushvalue(L, v);
  lua_rawseti(L, 1, pos);
  return 0;
}

int tab_remove(lua_State *L) {
  int n = CheckedSize(L, 1);
  int pos = luaL_optint(L, 2, n);
  if (n <= 0) return 0;  // an empty table
  luaL_setn(L, 1, n - 1);
  lua_rawgeti(L, 1, pos);  // the result
  for (; pos < n; pos++) {
    lua_rawgeti(L, 1, pos + 1);
    lua_rawseti(L, 1, pos);
  }
  lua_pushnil(L);
  lua_rawseti(L, 1, n);
  return 1;
}

// ---------------------------------------------------------------------------
// [SECTION] concat
// ---------------------------------------------------------------------------

int tab_concat(lua_State *L) {
  size_t lsep;
  const char *sep = luaL_optlstring(L, 2, "", &lsep);
  int i = luaL_optint(L, 3, 1);
  int last = luaL_optint(L, 4, 0);
  luaL_checktype(L, 1, LUA_TTABLE);
  if (last == 0) last = luaL_getn(L, 1);
  if (lua_concatrange(L, 1, i, last, sep, lsep)) return 1;
  for (;; i++) {  // the element that cannot be joined
    lua_rawgeti(L, 1, i);
    int type = lua_type(L, -1);
    // As joining the texts with the language's "..": the narrow result cannot hold it.
    if (type == LUA_TWSTRING) return luaL_error(L, "attempt to concatenate a wstring value");
    luaL_argcheck(L, type == LUA_TSTRING || type == LUA_TNUMBER, 1, "table contains non-strings");
    lua_pop(L, 1);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] sort
// ---------------------------------------------------------------------------
// Quicksort with the median of three as pivot; it recurses into the smaller
// part and loops on the larger, so the native depth stays logarithmic.

void Set2(lua_State *L, int i, int j) {
  lua_rawseti(L, 1, i);
  lua_rawseti(L, 1, j);
}

bool SortLess(lua_State *L, int a, int b) {
  if (!lua_isnil(L, 2)) {  // a comparison function
    lua_pushvalue(L, 2);
    lua_pushvalue(L, a - 1);  // -1 for the function pushed
    lua_pushvalue(L, b - 2);  // -2 for the function and a
    lua_call(L, 2, 1);
    bool res = lua_toboolean(L, -1);
    lua_pop(L, 1);
    return res;
  }
  return lua_lessthan(L, a, b);
}

void AuxSort(lua_State *L, int l, int u) {
  while (l < u) {
    // Order a[l], a[(l+u)/2] and a[u].
    lua_rawgeti(L, 1, l);
    lua_rawgeti(L, 1, u);
    if (SortLess(L, -1, -2)) {  // a[u] < a[l]
      Set2(L, l, u);
    } else {
      lua_pop(L, 2);
    }
    if (u - l == 1) break;  // two elements
    int i = l + (u - l) / 2;
    lua_rawgeti(L, 1, i);
    lua_rawgeti(L, 1, l);
    if (SortLess(L, -2, -1)) {  // a[i] < a[l]
      Set2(L, i, l);
    } else {
      lua_pop(L, 1);
      lua_rawgeti(L, 1, u);
      if (SortLess(L, -1, -2)) {  // a[u] < a[i]
        Set2(L, i, u);
      } else {
        lua_pop(L, 2);
      }
    }
    if (u - l == 2) break;  // three elements
    lua_rawgeti(L, 1, i);  // the pivot
    lua_pushvalue(L, -1);
    lua_rawgeti(L, 1, u - 1);
    Set2(L, i, u - 1);
    // a[l] <= P == a[u-1] <= a[u]: only l+1 .. u-2 remain.
    i = l;
    int j = u - 1;
    for (;;) {
      // Repeat ++i while a[i] < P.
      for (;;) {
        lua_rawgeti(L, 1, ++i);
        if (!SortLess(L, -1, -2)) break;
        if (i > u) luaL_error(L, "invalid order function for sorting");
        lua_pop(L, 1);
      }
      // Repeat --j while P < a[j].
      for (;;) {
        lua_rawgeti(L, 1, --j);
        if (!SortLess(L, -3, -1)) break;
        if (j < l) luaL_error(L, "invalid order function for sorting");
        lua_pop(L, 1);
      }
      if (j < i) {
        lua_pop(L, 3);  // pivot, a[i], a[j]
        break;
      }
      Set2(L, i, j);
    }
    lua_rawgeti(L, 1, u - 1);
    lua_rawgeti(L, 1, i);
    Set2(L, u - 1, i);  // the pivot goes to a[i]
    // a[l..i-1] <= a[i] == P <= a[i+1..u]; sort the smaller part first.
    if (i - l < u - i) {
      j = l;
      i = i - 1;
      l = i + 2;
    } else {
      j = i + 1;
      i = u;
      u = j - 2;
    }
    AuxSort(L, j, i);
  }
}

int tab_sort(lua_State *L) {
  int n = CheckedSize(L, 1);
  luaL_checkstack(L, 40, "");  // room for the partitions' values
  if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2);
  AuxSort(L, 1, n);
  return 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Opening the library
// ---------------------------------------------------------------------------

const luaL_reg kTableFunctions[] = {
    {"concat", tab_concat},
    {"foreach", tab_foreach},
    {"foreachi", tab_foreachi},
    {"getn", tab_getn},
    {"setn", tab_setn},
    {"sort", tab_sort},
    {"insert", tab_insert},
    {"remove", tab_remove},
    {nullptr, nullptr},
};

}  // namespace

LUALIB_API int luaopen_table(lua_State *L) {
  luaL_openlib(L, LUA_TABLIBNAME, kTableFunctions, 0);
  return 1;
}
