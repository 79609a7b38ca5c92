#include "engine/script/script_bindings.h"

#include "engine/script/lua/lua.h"
#include "engine/script/lua_object_wrapper.h"
#include "engine/script/lua_stack_guard.h"

namespace {

// Whether the global still is the closure made over this record: another
// owner may have bound the name since, or a script may have replaced it.
bool GlobalHoldsRecord(lua_State* L, const TString& name, const TScriptBindingRecord* record) {
  TLuaStackGuard guard(L);
  lua_pushstring(L, name.CStr());
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!lua_iscfunction(L, -1)) return false;
  if (!lua_getupvalue(L, -1, 1)) return false;
  return lua_touserdata(L, -1) == record;
}

}  // namespace

void TScriptBindings::Keep(const char* name, TScriptBindingRecord* record, TLuaObjectWrapper* pin) {
  entries_.push_back(Entry{TString(name), record, pin});
}

bool TScriptBindings::StillBinds(const char* name) const {
  for (const Entry& entry : entries_) {
    if (entry.name == TString(name) && GlobalHoldsRecord(entry.pin->GetState(), entry.name, entry.record)) return true;
  }
  return false;
}

void TScriptBindings::RemoveAll() {
  for (Entry& entry : entries_) {
    // The pin kept the record alive, so writing it is safe even when the
    // global was replaced long ago.
    entry.record->object = nullptr;
    lua_State* L = entry.pin->GetState();
    if (GlobalHoldsRecord(L, entry.name, entry.record)) UnbindScriptFunction(L, entry.name.CStr());
    delete entry.pin;
  }
  entries_.clear();
}
