// Fuzz target for the compiler and the virtual machine: the input is a
// script text (byte or UTF-16), compiled and, when it compiles, run with
// the engine's libraries. Errors are expected outcomes; crashes, sanitizer
// reports and hangs are not. Runs are cut off after a fixed number of
// instructions and memory is capped through the allocation hook.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

namespace {

constexpr size_t kMemoryCap = 64u << 20;
constexpr int kInstructionBudget = 200000;

struct Budget {
  long long used = 0;
};

void *CappedAlloc(void *ud, void *block, size_t oldsize, size_t newsize, int, int) {
  Budget *budget = static_cast<Budget *>(ud);
  if (newsize == 0) {
    std::free(block);
    budget->used -= static_cast<long long>(oldsize);
    return nullptr;
  }
  long long growth = static_cast<long long>(newsize) - static_cast<long long>(oldsize);
  if (growth > 0 && budget->used + growth > static_cast<long long>(kMemoryCap)) return nullptr;
  void *p = std::realloc(block, newsize);
  if (p) budget->used += growth;
  return p;
}

void StopRun(lua_State *L, lua_Debug *) {
  lua_pushstring(L, "instruction budget spent");
  lua_error(L);
}

struct Input {
  const char *data;
  size_t size;
  bool done;
};

const char *ReadInput(lua_State *, void *ud, size_t *size) {
  Input *in = static_cast<Input *>(ud);
  if (in->done) return nullptr;
  in->done = true;
  *size = in->size;
  return in->data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Compiled chunks have their own target.
  if (size > 0 && data[0] == 0x1B) return 0;
  lua_State *L = lua_open();
  if (L == nullptr) return 0;
  Budget budget;
  lua_setallocf(L, CappedAlloc, &budget);
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  lua_settop(L, 0);
  lua_sethook(L, StopRun, LUA_MASKCOUNT, kInstructionBudget);
  Input in{reinterpret_cast<const char *>(data), size, false};
  if (lua_load(L, ReadInput, &in, "=fuzz") == 0) lua_pcall(L, 0, 0, 0);
  lua_close(L);
  return 0;
}
