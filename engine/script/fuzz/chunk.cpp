// Fuzz target for the compiled-chunk loader and its code checker: the input
// is loaded as a compiled chunk (a leading signature byte is added when it
// is missing) and, when accepted, run under an instruction budget. A chunk
// the loader accepts must never crash the machine that runs it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

namespace {

constexpr int kInstructionBudget = 200000;
constexpr size_t kMemoryCap = 64u << 20;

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
  const std::string *bytes;
  size_t pos;
};

// Hands the chunk over in small pieces so that reads across piece
// boundaries are exercised too.
const char *ReadPieces(lua_State *, void *ud, size_t *size) {
  Input *in = static_cast<Input *>(ud);
  if (in->pos >= in->bytes->size()) return nullptr;
  size_t n = in->bytes->size() - in->pos;
  if (n > 7) n = 7;
  const char *p = in->bytes->data() + in->pos;
  in->pos += n;
  *size = n;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string bytes(reinterpret_cast<const char *>(data), size);
  if (bytes.empty() || bytes[0] != '\x1B') bytes.insert(bytes.begin(), '\x1B');
  lua_State *L = lua_open();
  if (L == nullptr) return 0;
  Budget budget;
  lua_setallocf(L, CappedAlloc, &budget);
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  lua_settop(L, 0);
  lua_sethook(L, StopRun, LUA_MASKCOUNT, kInstructionBudget);
  Input in{&bytes, 0};
  if (lua_load(L, ReadPieces, &in, "=fuzz") == 0) lua_pcall(L, 0, 0, 0);
  lua_close(L);
  return 0;
}
