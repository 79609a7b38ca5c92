// The string table: interned strings and wide strings, and userdata blocks.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LSTRING_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LSTRING_H

#include "engine/script/lua/lobject.h"
#include "engine/script/lua/lstate.h"

#define sizestring(l) (cast(lu_mem, sizeof(union TString)) + (cast(lu_mem, l) + 1) * sizeof(char))
#define sizewstring(l) (cast(lu_mem, sizeof(union TString)) + (cast(lu_mem, l) + 1) * sizeof(lua_WChar))
#define sizeudata(l) (cast(lu_mem, sizeof(union Udata)) + (l))

#define luaS_new(L, s) (luaS_newlstr(L, s, strlen(s)))
#define luaS_newliteral(L, s) (luaS_newlstr(L, "" s, (sizeof(s) / sizeof(char)) - 1))

// Fixed strings are never collected.
#define FIXEDBIT 4
#define luaS_fix(s) ((s)->tsv.marked |= (1 << FIXEDBIT))

void luaS_resize(lua_State *L, int newsize);
Udata *luaS_newudata(lua_State *L, size_t s);
Udata *luaS_newudataref(lua_State *L, void *p);
void luaS_freeall(lua_State *L);
TString *luaS_newlstr(lua_State *L, const char *str, size_t l);
TString *luaS_newlwstr(lua_State *L, const lua_WChar *str, size_t l);
// A string of l bytes to be written in place (its terminator is set) and
// then passed to luaS_intern, which gives the interned string of its text
// (freeing the new one when an equal string exists). Nothing may raise an
// error in between, or the new string is lost.
TString *luaS_newpending(lua_State *L, size_t l);
TString *luaS_intern(lua_State *L, TString *ts);
// As luaS_intern, for a string whose text hashes to h.
TString *luaS_internhashed(lua_State *L, TString *ts, lu_hash h);

// A text of l bytes hashes as: h = l, then for every stride-th byte from
// the last, h = luaS_hashstep(h, byte).
#define luaS_hashstride(l) (((l) >> 5) + 1)
#define luaS_hashstep(h, c) ((h) ^ (((h) << 5) + ((h) >> 2) + cast(unsigned char, (c))))
// Starts the read of where a text of hash h is looked up, so that it may
// overlap other work.
void luaS_prefetch(lua_State *L, lu_hash h);
// Takes the ndead strings chained from dead (none of them on the string
// list any more) out of the table and frees them.
void luaS_freedead(lua_State *L, GCObject *dead, lu_int32 ndead);
void luaS_freestr(lua_State *L, TString *ts);

#endif
