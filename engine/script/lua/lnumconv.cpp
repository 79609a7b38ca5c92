// The one place where script numbers become C integers, so that every
// conversion has a defined result whatever the double holds.
#include <limits.h>
#include <math.h>
#include <stdint.h>

#include "engine/script/lua/lua.h"

// Out of range gives INT_MIN, the value stored data was written with
// (the processor's "integer indefinite" for a failed conversion).
LUA_API int LuaNumberToInt(lua_Number n) {
  if (n != n) return 0;
  if (n > -2147483649.0 && n < 2147483648.0) return static_cast<int>(n);
  return INT_MIN;
}

LUA_API unsigned int LuaNumberToUInt32(lua_Number n) {
  if (n != n) return 0;
  // Within the 64-bit range the low 32 bits of the truncated value; beyond
  // it the 64-bit "indefinite" value, whose low half is 0.
  if (n > -9223372036854775808.0 - 1.0 && n < 9223372036854775808.0) {
    int64_t v = static_cast<int64_t>(n);
    return static_cast<unsigned int>(static_cast<uint64_t>(v) & 0xFFFFFFFFu);
  }
  return 0;
}
