/*
 * Helpers the binding templates share: storing or clearing a global function, and passing on or
 * deleting argument handles.
 */
#include "engine/script/script_binding.h"

#include "engine/script/lua/lauxlib.h"
#include "engine/script/script.h"

namespace script_binding {

void HandOverToScript(TLuaObjectWrapper* handle) {
  if (!TScript::Adopt(handle)) delete handle;
}

int ObjectGone(lua_State* L) {
  return luaL_error(L, "the object behind this script function no longer exists");
}

void SetBoundGlobal(lua_State* L, lua_CFunction thunk, TLuaObjectWrapper** pin) {
  if (pin) {
    // The handle consumes this copy, so the record itself stays on top to become the closure's
    // upvalue.
    lua_pushvalue(L, -1);
    *pin = new TLuaObjectWrapper(L);
  }
  lua_pushcclosure(L, thunk, 1);
  lua_settable(L, LUA_GLOBALSINDEX);
}

}  // namespace script_binding

void UnbindScriptFunction(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_pushnil(L);
  lua_settable(L, LUA_GLOBALSINDEX);
}
