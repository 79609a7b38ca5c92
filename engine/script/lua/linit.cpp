// Opens the libraries every script state of the engine has.
#include "engine/script/lua/lualib.h"

LUALIB_API void luaL_openenginelibs(lua_State *L) {
  static const lua_CFunction kOpeners[] = {luaopen_base, luaopen_string, luaopen_table};
  int top = lua_gettop(L);
  for (lua_CFunction open : kOpeners) {
    open(L);
    lua_settop(L, top);
  }
}
