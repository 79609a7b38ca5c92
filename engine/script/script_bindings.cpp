#include "engine/script/script_bindings.h"

#include "engine/script/lua_object_wrapper.h"

void TScriptBindings::Keep(const char* name, TScriptBindingRecord* record, TLuaObjectWrapper* pin) {
  entries_.push_back(Entry{TString(name), record, pin});
}

void TScriptBindings::RemoveAll() {
  for (Entry& entry : entries_) {
    // The pin kept the record alive, so writing it is safe even when the
    // global was replaced long ago.
    entry.record->object = nullptr;
    UnbindScriptFunction(entry.pin->GetState(), entry.name.CStr());
    delete entry.pin;
  }
  entries_.clear();
}
