#include "engine/script/lua_object_wrapper.h"

// The registry is read and written raw: like every table it has the table
// type's table as metatable, which scripts can reach and fill with __index
// or __newindex, and pinning must not run script code or be diverted.

namespace {

// Its address is the registry key of the main thread; scripts have no way to
// make a light userdata, so they cannot reach or replace the entry.
const char kMainStateKey = 0;

}  // namespace

void RegisterMainScriptState(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kMainStateKey));
  lua_pushlightuserdata(L, L);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

lua_State* MainScriptState(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kMainStateKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_State* main = static_cast<lua_State*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return main ? main : L;
}

TLuaObjectWrapper::TLuaObjectWrapper(lua_State* L) : L_(MainScriptState(L)) {
  // The value lies on L's own stack, so the pinning happens there.
  lua_pushlightuserdata(L, this);
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::~TLuaObjectWrapper() {
  lua_pushlightuserdata(L_, this);
  lua_pushnil(L_);
  lua_rawset(L_, LUA_REGISTRYINDEX);
}

void TLuaObjectWrapper::Push() const { PushOnto(L_); }

void TLuaObjectWrapper::PushOnto(lua_State* thread) const {
  lua_pushlightuserdata(thread, const_cast<TLuaObjectWrapper*>(this));
  lua_rawget(thread, LUA_REGISTRYINDEX);
}

int TLuaObjectWrapper::GetType() const {
  Push();
  int type = lua_type(L_, -1);
  lua_pop(L_, 1);
  return type;
}
