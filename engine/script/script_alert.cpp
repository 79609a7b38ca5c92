/*
 * Protected calls install a handler that passes the error text to the global _ALERT; when that is
 * no function or itself fails, the text goes straight to the trace log.
 */
#include "engine/script/script_alert.h"

#include "engine/foundation/trace_log.h"
#include "engine/script/lua_stack_guard.h"
#include "engine/script/lua_string_conversion.h"

int ScriptAlert(lua_State* L) {
  TraceLog("Lua error: %s", LuaToTString(L, 1).CStr());
  return 0;
}

void ReportScriptError(lua_State* L, const TString& text) {
  TLuaStackGuard guard(L);
  // Raw: a script's __index on the globals must not run in an error path.
  lua_pushstring(L, "_ALERT");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!lua_isfunction(L, -1)) {
    TraceLog("Lua error: %s", text.CStr());
    return;
  }
  LuaPushString(L, text);
  if (lua_pcall(L, 1, 0, 0) != 0) {
    TString failure = LuaToTString(L, -1);
    TraceLog("Lua error: %s", text.CStr());
    TraceLog("Lua error: _ALERT failed: %s", failure.CStr());
  }
}

int ScriptErrorHandler(lua_State* L) {
  ReportScriptError(L, LuaToTString(L, 1));
  lua_settop(L, 1);
  return 1;
}

int ProtectedScriptCall(lua_State* L, int nargs, int nresults) {
  // Slot of the function: with 5 values on the stack and nargs 2 it is 3. The handler takes slot
  // 3, moving the function to 4.
  int handler = lua_gettop(L) - nargs;
  lua_pushcfunction(L, ScriptErrorHandler);
  lua_insert(L, handler);
  int status = lua_pcall(L, nargs, nresults, handler);
  lua_remove(L, handler);
  return status;
}
