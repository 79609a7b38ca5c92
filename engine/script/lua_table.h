#pragma once
// TLuaTable: a handle on a script table with typed reads.
//
// Every reader pushes what it needs onto the handle's state, looks up and
// puts the stack back to the height it found; none changes the table. Keys
// given as numbers are pushed as script numbers, so GetNumberAt(1, ...)
// reads the first element of a list. A handle on a value that is not a
// table (bindings wrap whatever argument they are given) reads every field
// as missing.
#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "engine/script/lua_object_wrapper.h"

class TLuaTable : public TLuaObjectWrapper {
 public:
  // Pins the value on top of L's stack and pops it.
  explicit TLuaTable(lua_State* L) : TLuaObjectWrapper(L) {}
  ~TLuaTable() override = default;

  // Pushes the field onto GetState()'s stack and answers true; a nil field
  // pushes nothing and answers false.
  bool PushField(const TString& name) const;
  bool PushFieldAt(double number) const;

  // The default when the field is nil; otherwise the script's text of the
  // value: numbers become text, any other type (and a wide string, which has
  // no narrow text) an empty string.
  TString GetString(const TString& name, const TString& fallback) const;
  TString GetStringAt(double number, const TString& fallback) const;
  // The default when nil; otherwise the script's number conversion (numeric
  // text converts, other types give 0).
  double GetNumber(const TString& name, double fallback) const;
  double GetNumberAt(double number, double fallback) const;
  // The default when nil; otherwise the script's truth: only false is false,
  // so 0 and "" read as true.
  bool GetBoolean(const TString& name, bool fallback) const;

  // A new handle on the sub-table, owned by the caller; null when the field
  // is missing or not a table.
  TLuaTable* GetTable(const TString& name) const;
  TLuaTable* GetTableAt(double number) const;

  // Entries 1 to 4 of the sub-table at that number, each defaulting to the
  // matching component (so a three-entry colour keeps the default alpha);
  // the whole default without the sub-table.
  TVec4 GetColorAt(double number, const TVec4& fallback) const;

  // The length as lua_maxn gives it: the field "n" when it is a number, else
  // the largest positive integer key in use; 0 for a value that is not a
  // table.
  int GetLength() const;

  // One step of iteration in the script's `next' order. Pass a null key
  // handle to start. The previous key handle is deleted; the answer is a new
  // handle on the value (the caller deletes it) and *key a new handle on its
  // key, which the next step consumes. At the end: null, and *key cleared.
  TLuaObjectWrapper* Next(TLuaObjectWrapper** key) const;

 private:
  // Pushes the field read with the key on top of the stack (popping the key),
  // or nil when the pinned value is not a table.
  void PushLookedUp() const;
};
