#pragma once
// The two text conversions every binding and reader uses between script
// values and TString.
#include "engine/foundation/tstring.h"
#include "engine/script/lua/lua.h"

// The value's text: a string, or a number converted to text in its stack
// slot (as the script library does). Values without narrow text give an
// empty string: nil, booleans, tables, functions, userdata, threads, and wide
// strings, whose narrow text the interpreter does not have. The bytes are
// copied up to the first NUL.
TString LuaToTString(lua_State* L, int index);

// Pushes the text as a script string; an empty string pushes "", never nil.
void LuaPushString(lua_State* L, const TString& text);
