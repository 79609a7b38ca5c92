/*
 * Runs the pinned function through ProtectedScriptCall, while the stack guard discards whatever
 * the call leaves.
 */
#include "engine/script/lua_function.h"

#include "engine/script/lua_stack_guard.h"
#include "engine/script/script_alert.h"

int TLuaFunction::Call() const {
  lua_State* L = GetState();
  TLuaStackGuard guard(L);
  Push();
  if (!lua_isfunction(L, -1)) return 0;
  return ProtectedScriptCall(L, 0, 1);
}
