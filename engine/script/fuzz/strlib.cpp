// Fuzz target for the string library's parsers: patterns (find, gsub,
// gfind), format items, pack and unpack formats, and lualex.
//
// Input: byte 0 picks the function, byte 1 the length of the pattern or
// format that follows; the rest is the subject or data. Library errors are
// expected outcomes; crashes, sanitizer reports and hangs are not. Memory is
// capped through the state's allocation function, so formats that ask for
// huge results end in a memory error rather than exhausting the machine.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/script/fuzz/capped_state.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

namespace {

constexpr size_t kMaxSubject = 128;
// Backtracking is polynomial in the subject with the number of repetition
// items as exponent; more than two only makes the fuzzer report slowness.
constexpr int kMaxRepetitions = 2;

int CountRepetitions(const std::string &pattern) {
  int n = 0;
  for (char c : pattern)
    if (c == '*' || c == '+' || c == '-' || c == '?') n++;
  return n;
}

// Pushes arguments of every kind for format and pack.
int PushMixedArguments(lua_State *L) {
  static const lua_WChar kWide[] = {'w', 0x263A, 0};
  lua_pushnumber(L, 1.5);
  lua_pushliteral(L, "text");
  lua_pushwstring(L, kWide);
  lua_pushboolean(L, 1);
  lua_pushnumber(L, -4294967297.0);
  lua_pushnil(L);
  lua_pushliteral(L, "a\0b");
  return 7;
}

void CallString(lua_State *L, const char *name, int nargs) {
  lua_pushstring(L, name);
  lua_rawget(L, -nargs - 2);  // the string table sits below the arguments
  lua_insert(L, -nargs - 1);
  lua_pcall(L, nargs, LUA_MULTRET, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  int op = data[0] % 7;
  size_t head = data[1];
  if (head > size - 2) head = size - 2;
  std::string spec(reinterpret_cast<const char *>(data + 2), head);
  std::string subject(reinterpret_cast<const char *>(data + 2 + head), size - 2 - head);
  if (subject.size() > kMaxSubject) subject.resize(kMaxSubject);
  if (op <= 2 && CountRepetitions(spec) > kMaxRepetitions) return 0;

  script_fuzz::Budget budget;
  lua_State *L = script_fuzz::OpenCappedState(&budget);
  if (L == nullptr) return 0;
  luaL_openenginelibs(L);
  lua_pushliteral(L, "string");
  lua_rawget(L, LUA_GLOBALSINDEX);
  int base = lua_gettop(L);
  switch (op) {
    case 0:
      lua_pushlstring(L, subject.data(), subject.size());
      lua_pushlstring(L, spec.data(), spec.size());
      CallString(L, "find", 2);
      break;
    case 1:
      lua_pushlstring(L, subject.data(), subject.size());
      lua_pushlstring(L, spec.data(), spec.size());
      lua_pushliteral(L, "<%1%%>");
      CallString(L, "gsub", 3);
      break;
    case 2: {
      lua_pushlstring(L, subject.data(), subject.size());
      lua_pushlstring(L, spec.data(), spec.size());
      CallString(L, "gfind", 2);
      if (lua_isfunction(L, -1)) {
        for (int i = 0; i < 300; i++) {
          lua_pushvalue(L, -1);
          if (lua_pcall(L, 0, 1, 0) != 0 || lua_isnil(L, -1)) break;
          lua_pop(L, 1);
        }
      }
      break;
    }
    case 3:
      lua_pushlstring(L, spec.data(), spec.size());
      CallString(L, "format", 1 + PushMixedArguments(L));
      break;
    case 4:
      lua_pushlstring(L, spec.data(), spec.size());
      CallString(L, "pack", 1 + PushMixedArguments(L));
      break;
    case 5:
      lua_pushlstring(L, subject.data(), subject.size());
      lua_pushlstring(L, spec.data(), spec.size());
      CallString(L, "unpack", 2);
      break;
    default:
      lua_pushlstring(L, subject.data(), subject.size());
      lua_pushnumber(L, head & 1);
      CallString(L, "lualex", 2);
      break;
  }
  lua_settop(L, base);
  lua_close(L);
  return 0;
}
