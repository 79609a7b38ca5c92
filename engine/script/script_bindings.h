#pragma once
// TScriptBindings: the script functions of an object that lives shorter than
// the script state. The object owns one and registers through it; when it
// is destroyed (with its owner), every function it registered is cut off
// from the object, and each global that still holds one is set to nil (a
// name bound anew since keeps its new value). A script that still holds one
// of the functions gets a script error when it calls it, never a call into
// freed memory. Like every handle, it must go before its state is closed.
#include <vector>

#include "engine/foundation/tstring.h"
#include "engine/script/script_binding.h"

class TScriptBindings {
 public:
  TScriptBindings() = default;
  ~TScriptBindings() { RemoveAll(); }
  TScriptBindings(const TScriptBindings&) = delete;
  TScriptBindings& operator=(const TScriptBindings&) = delete;

  template <class C, class Method>
  void Add(lua_State* L, const char* name, C* object, Method method) {
    TLuaObjectWrapper* pin = nullptr;
    TScriptBindingRecord* record = BindScriptFunction(L, name, object, method, &pin);
    Keep(name, record, pin);
  }

  template <class C, class K>
  void AddRaw(lua_State* L, const char* name, C* object, int (K::*method)(lua_State*)) {
    TLuaObjectWrapper* pin = nullptr;
    TScriptBindingRecord* record = BindRawScriptFunction(L, name, object, method, &pin);
    Keep(name, record, pin);
  }

  // Cuts every function off and sets to nil each global that still holds
  // one of them. A name bound again since, by another owner (a newer screen
  // of the same class), or replaced by a script, keeps its new value.
  void RemoveAll();

  int Count() const { return static_cast<int>(entries_.size()); }
  // Whether the global of that name still holds one of these functions.
  bool StillBinds(const char* name) const;

 private:
  struct Entry {
    TString name;
    TScriptBindingRecord* record;
    TLuaObjectWrapper* pin;
  };

  void Keep(const char* name, TScriptBindingRecord* record, TLuaObjectWrapper* pin);

  std::vector<Entry> entries_;
};
