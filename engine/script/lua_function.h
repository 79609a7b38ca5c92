#pragma once
// TLuaFunction: a handle on a script function that the engine calls later
// (a button's command, a closure handed to a waiting coroutine).
#include "engine/script/lua_object_wrapper.h"

class TLuaFunction : public TLuaObjectWrapper {
 public:
  // Pins the value on top of L's stack and pops it.
  explicit TLuaFunction(lua_State* L) : TLuaObjectWrapper(L) {}
  ~TLuaFunction() override = default;

  // Calls the function with no arguments, protected, errors reported through
  // _ALERT; answers lua_pcall's status. A pinned value that is not a
  // function runs nothing and answers 0. The stack is left as found.
  int Call() const;
};
