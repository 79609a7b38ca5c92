// Limits and basic internal types of the interpreter.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LLIMITS_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LLIMITS_H

#include <limits.h>
#include <stddef.h>
#include <stdint.h>

#include "engine/script/lua/lua.h"

typedef unsigned int lu_hash;
typedef uint32_t lu_int32;
typedef size_t lu_mem;
typedef unsigned char lu_byte;
typedef uint32_t Instruction;

#define MAX_SIZET ((size_t)(~(size_t)0) - 2)
#define MAX_INT (INT_MAX - 2)

// Largest block the allocator accepts (sizes are stored in 4 bytes in chunks).
#define MAX_BLOCK_SIZE 4294967293u

#define cast(t, exp) ((t)(exp))

// Maximum stack of a function (registers); RK operands at or above it name
// constants.
#define MAXSTACK 250

// Maximum nesting of C calls (native stack depth) across a whole state.
#define LUA_MAXCCALLS 200
// Maximum depth of script calls ("stack overflow").
#define LUA_MAXCALLS 4096
// Maximum slots a C function may hold.
#define LUA_MAXCSTACK 2048
#define LUA_MAXPARSERLEVEL 200
#define MAXVARS 200
#define MAXUPVALUES 32
#define MAXPARAMS 100
#define MAXEXPWHILE 100
#define EXTRAEXP 5
#define LFIELDS_PER_FLUSH 32
#define MAXTAGLOOP 100
#define MAXLOOPBLOCK 100

// Minimum sizes.
#define MINSTRTABSIZE 32
#define LUA_MINBUFFER 32
#define BASIC_STACK_SIZE (2 * LUA_MINSTACK)
#define BASIC_CI_SIZE 8
#define EXTRA_STACK 5

// The number-to-int rule of LuaNumberToInt, inline for the hot paths:
// truncation toward zero, INT_MIN outside the int range, 0 for NaN.
inline int luai_numbertoint(lua_Number n) {
  if (n != n) return 0;
  if (n > -2147483649.0 && n < 2147483648.0) return static_cast<int>(n);
  return INT_MIN;
}

// The rule of LuaNumberToUInt32: truncation toward zero into 64 bits, then
// the low 32 bits; outside the 64-bit range and NaN give 0.
inline unsigned int luai_numbertouint32(lua_Number n) {
  if (n != n) return 0;
  if (n > -9223372036854775808.0 - 1.0 && n < 9223372036854775808.0) {
    int64_t v = static_cast<int64_t>(n);
    return static_cast<unsigned int>(static_cast<uint64_t>(v) & 0xFFFFFFFFu);
  }
  return 0;
}

#endif
