#pragma once
// TLuaStackGuard: puts a script stack back to the height it had when the
// guard was made, however the scope is left (early return or a script error
// travelling through as an exception).
#include "engine/script/lua/lua.h"

class TLuaStackGuard {
 public:
  explicit TLuaStackGuard(lua_State* L) : L_(L), top_(L ? lua_gettop(L) : 0) {}
  ~TLuaStackGuard() {
    if (L_) lua_settop(L_, top_);
  }
  TLuaStackGuard(const TLuaStackGuard&) = delete;
  TLuaStackGuard& operator=(const TLuaStackGuard&) = delete;

  int Top() const { return top_; }

 private:
  lua_State* L_;
  int top_;
};
