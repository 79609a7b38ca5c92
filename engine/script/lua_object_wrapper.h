#pragma once
// TLuaObjectWrapper: a handle that keeps one script value alive.
//
// The value is stored in the state's registry under the handle's own address
// (a light userdata), so distinct live handles never collide and no table of
// handles is needed. For the same reason a handle is never copied or moved:
// it is made with new or as a local and destroyed in place. Every handle must
// be destroyed before its state is closed.
//
// A handle made on a coroutine's thread works through the state's main
// thread afterwards (when the state registered one, see
// RegisterMainScriptState): the coroutine may be finished and collected long
// before the handle goes, and touching its stack then would touch freed
// memory. The registry is shared by all threads, so the value is the same.
#include "engine/script/lua/lua.h"

class TLuaObjectWrapper {
 public:
  // Pins the value on top of L's stack and pops it. A caller that wants to
  // keep the value on the stack pushes a copy first (lua_pushvalue).
  explicit TLuaObjectWrapper(lua_State* L);
  // Unpins: the value becomes collectable unless referenced elsewhere.
  virtual ~TLuaObjectWrapper();

  TLuaObjectWrapper(const TLuaObjectWrapper&) = delete;
  TLuaObjectWrapper& operator=(const TLuaObjectWrapper&) = delete;
  TLuaObjectWrapper(TLuaObjectWrapper&&) = delete;
  TLuaObjectWrapper& operator=(TLuaObjectWrapper&&) = delete;

  // Pushes the pinned value onto the handle's state.
  void Push() const;
  // Pushes the pinned value onto another thread of the same state.
  void PushOnto(lua_State* thread) const;
  // The state the handle works through (the main thread when known).
  lua_State* GetState() const { return L_; }
  // The script type of the pinned value (LUA_TNIL once nothing is pinned).
  int GetType() const;

 private:
  lua_State* L_;
};

// Records L as the main thread of its state, so that handles made on any of
// the state's threads use it. The script runner calls it for every state it
// opens; a state opened elsewhere keeps each handle on its own thread.
void RegisterMainScriptState(lua_State* L);
// The recorded main thread of L's state, or L itself when none was recorded.
lua_State* MainScriptState(lua_State* L);
