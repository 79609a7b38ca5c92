#pragma once
// TLuaThread: a new coroutine of a state, kept alive for as long as the
// handle lives.
#include "engine/script/lua/lua.h"

class TLuaObjectWrapper;

class TLuaThread {
 public:
  // lua_newthread on L; the thread value is pinned in the registry.
  explicit TLuaThread(lua_State* L);
  // Unpins the thread, so that it can be collected.
  virtual ~TLuaThread();

  TLuaThread(const TLuaThread&) = delete;
  TLuaThread& operator=(const TLuaThread&) = delete;

  lua_State* GetThread() const { return thread_; }

 private:
  TLuaObjectWrapper* anchor_;
  lua_State* thread_;
};
