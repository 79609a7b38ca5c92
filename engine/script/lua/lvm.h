// The virtual machine and the run-time rules for values.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LVM_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LVM_H

#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lobject.h"
#include "engine/script/lua/ltm.h"

#define tostring(L, o) ((ttype(o) == LUA_TSTRING) || (luaV_tostring(L, o)))
#define tonumber(o, n) (ttype(o) == LUA_TNUMBER || (((o) = luaV_tonumber(o, n)) != NULL))
#define equalobj(L, o1, o2) (ttype(o1) == ttype(o2) && luaV_equalval(L, o1, o2))

int luaV_lessthan(lua_State *L, const TObject *l, const TObject *r);
int luaV_lessequal(lua_State *L, const TObject *l, const TObject *r);
int luaV_equalval(lua_State *L, const TObject *t1, const TObject *t2);
const TObject *luaV_tonumber(const TObject *obj, TObject *n);
int luaV_tostring(lua_State *L, StkId obj);
int luaV_towstring(lua_State *L, StkId obj);
void luaV_gettable(lua_State *L, const TObject *t, const TObject *key, StkId res);
void luaV_settable(lua_State *L, const TObject *t, const TObject *key, const TObject *val);
StkId luaV_execute(lua_State *L);
void luaV_concat(lua_State *L, int total, int last);
// Writes the text of a number ("%.14g") into buff (32 bytes) and gives its length.
int luaV_number2str(lua_Number n, char *buff);
// Joined texts reaching this length raise "string size overflow".
#define MAX_CONCAT_LEN 4294967294u

#endif
