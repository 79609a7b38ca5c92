// The exported number-to-integer conversions. Every place a script number
// becomes a C integer uses these rules (inline forms in llimits.h), so the
// result is defined whatever the double holds.

#include "engine/script/lua/llimits.h"
#include "engine/script/lua/lua.h"

// Out of range gives INT_MIN, the value stored data was written with
// (the processor's "integer indefinite" of a failed conversion).
LUA_API int LuaNumberToInt(lua_Number n) { return luai_numbertoint(n); }

LUA_API unsigned int LuaNumberToUInt32(lua_Number n) { return luai_numbertouint32(n); }
