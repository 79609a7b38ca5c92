#pragma once
// What every script state starts with (its coroutines share it): the
// base library with coroutines, the string library and the table library,
// in that order and no other (no math, io or os); then the globals
//   _ALERT     writes "Lua error: %s" to the trace log
//   DebugOut   takes one string and does nothing with it
//   toparams   toparams(t) returns t[1] .. t[n], n = lua_maxn(t), exactly n
//              values (missing ones nil)
//   DumpTable  DumpTable(t) hands a readable dump of t to DebugOut, with its
//              helpers _Internal_DumpEntry and _Internal_DumpTable
#include "engine/script/lua/lua.h"

void StartScriptState(lua_State* L);

// toparams itself.
int ScriptToParams(lua_State* L);
