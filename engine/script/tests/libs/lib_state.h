// A script state with the engine's libraries for the library tests.
#ifndef KESTRANE_ENGINE_SCRIPT_TESTS_LIBS_LIB_STATE_H
#define KESTRANE_ENGINE_SCRIPT_TESTS_LIBS_LIB_STATE_H

#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

class LibState {
 public:
  LibState() : L_(lua_open()) {
    if (L_) luaL_openenginelibs(L_);
  }
  ~LibState() {
    if (L_) lua_close(L_);
  }
  LibState(const LibState &) = delete;
  LibState &operator=(const LibState &) = delete;

  lua_State *get() const { return L_; }

  // Runs source text; returns "" on success, else the error message. The
  // results of the chunk stay on the stack.
  std::string Run(const std::string &source) {
    int status = luaL_loadbuffer(L_, source.data(), source.size(), "=test");
    if (status == 0) status = lua_pcall(L_, 0, LUA_MULTRET, 0);
    if (status == 0) return "";
    std::string msg = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "(not a string)";
    lua_pop(L_, 1);
    return msg;
  }

  // Calls a C function in protected mode; returns "" or the error message.
  std::string Protected(lua_CFunction f) {
    lua_pushcfunction(L_, f);
    if (lua_pcall(L_, 0, 0, 0) == 0) return "";
    std::string msg = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "(not a string)";
    lua_pop(L_, 1);
    return msg;
  }

 private:
  lua_State *L_;
};

#endif  // KESTRANE_ENGINE_SCRIPT_TESTS_LIBS_LIB_STATE_H
