#include "engine/script/lua_string_conversion.h"

TString LuaToTString(lua_State* L, int index) {
  // Only strings and numbers have narrow text; lua_tostring answers null for
  // every other type, wide strings included.
  const char* text = lua_tostring(L, index);
  return text ? TString(text) : TString();
}

void LuaPushString(lua_State* L, const TString& text) { lua_pushstring(L, text.CStr()); }
