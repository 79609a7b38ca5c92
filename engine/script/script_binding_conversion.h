#pragma once
// How the arguments of a script call become the parameters of a bound
// function, and how its result becomes a script value. Conversions never
// fail: a wrong type becomes an empty string, 0, false, or a handle of
// whatever value was given. Argument k of the call goes to parameter k;
// missing arguments are nil.
//
//   parameter        from the argument
//   TString          its text (numbers become text; other types "")
//   int              the number truncated toward zero (non-numbers 0)
//   unsigned int     the number truncated, its low 32 bits
//   float, double    the number
//   bool             the script's truth (only nil and false are false)
//   TLuaTable*       a new handle on the value (any value, not only tables),
//                    valid during the call; afterwards the script that owns
//                    the state takes it and deletes it at its next run or
//                    resume (TScript::Adopt). Keep a handle of your own to
//                    hold the value longer.
//   TMessage*        the message of a message userdata; null otherwise
//
//   result           pushed
//   void             nothing
//   bool             a boolean
//   int, unsigned    a number of the signed or unsigned value
//   float, double    a number
//   TString          its text ("" for an empty string, never nil)
//   TMessage*        a new message userdata; the script's collector owns it
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/script/lua_table.h"
#include "engine/script/script_message.h"

namespace script_binding {

// Gives a table handle made for a call to the script that owns its state, or
// deletes it when no script owns the state.
void HandOverToScript(TLuaObjectWrapper* handle);

template <class T>
struct Arg;  // a parameter type without a conversion does not compile

template <>
struct Arg<TString> {
  Arg(lua_State* L, int index) : value(LuaToTString(L, index)) {}
  const TString& Get() const { return value; }
  TString value;
};

template <>
struct Arg<int> {
  Arg(lua_State* L, int index) : value(LuaNumberToInt(lua_tonumber(L, index))) {}
  int Get() const { return value; }
  int value;
};

template <>
struct Arg<unsigned int> {
  Arg(lua_State* L, int index) : value(LuaNumberToUInt32(lua_tonumber(L, index))) {}
  unsigned int Get() const { return value; }
  unsigned int value;
};

template <>
struct Arg<float> {
  Arg(lua_State* L, int index) : value(static_cast<float>(lua_tonumber(L, index))) {}
  float Get() const { return value; }
  float value;
};

template <>
struct Arg<double> {
  Arg(lua_State* L, int index) : value(lua_tonumber(L, index)) {}
  double Get() const { return value; }
  double value;
};

template <>
struct Arg<bool> {
  Arg(lua_State* L, int index) : value(lua_toboolean(L, index) != 0) {}
  bool Get() const { return value; }
  bool value;
};

template <>
struct Arg<TLuaTable*> {
  Arg(lua_State* L, int index) {
    lua_pushvalue(L, index);
    table.reset(new TLuaTable(L));
  }
  // The handle is handed over only after the call, so a script run from
  // inside the bound function cannot delete it while it is in use.
  ~Arg() {
    if (table) HandOverToScript(table.release());
  }
  Arg(Arg&&) noexcept = default;
  TLuaTable* Get() const { return table.get(); }
  std::unique_ptr<TLuaTable> table;
};

template <>
struct Arg<TMessage*> {
  Arg(lua_State* L, int index) : value(ToScriptMessage(L, index)) {}
  TMessage* Get() const { return value; }
  TMessage* value;
};

template <class T>
struct Result;  // a result type without a conversion does not compile

template <>
struct Result<bool> {
  static int Push(lua_State* L, bool value) {
    lua_pushboolean(L, value ? 1 : 0);
    return 1;
  }
};

template <>
struct Result<int> {
  static int Push(lua_State* L, int value) {
    lua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
  }
};

template <>
struct Result<unsigned int> {
  static int Push(lua_State* L, unsigned int value) {
    lua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
  }
};

template <>
struct Result<float> {
  static int Push(lua_State* L, float value) {
    lua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
  }
};

template <>
struct Result<double> {
  static int Push(lua_State* L, double value) {
    lua_pushnumber(L, value);
    return 1;
  }
};

template <>
struct Result<TString> {
  static int Push(lua_State* L, const TString& value) {
    LuaPushString(L, value);
    return 1;
  }
};

template <>
struct Result<TMessage*> {
  static int Push(lua_State* L, TMessage* value) {
    PushScriptMessage(L, value);
    return 1;
  }
};

}  // namespace script_binding
