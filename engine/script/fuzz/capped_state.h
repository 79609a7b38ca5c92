#pragma once
// State setup the script fuzz targets share: memory is capped through the
// allocation function and runs are cut off after a fixed number of
// instructions, so that huge or endless inputs end in a script error
// instead of exhausting the machine. A header because every .cpp in this
// folder becomes a fuzz executable of its own.

#include <cstddef>
#include <cstdlib>

#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

namespace script_fuzz {

inline constexpr size_t kMemoryCap = 64u << 20;
inline constexpr int kInstructionBudget = 200000;
// Bytes a run may allocate in all: within the instruction budget a loop can
// make and drop long strings for hundreds of megabytes, which the sanitizers'
// allocator turns into seconds.
inline constexpr long long kAllocationBudget = 32ll << 20;

struct Budget {
  // Net bytes allocated since the cap was installed (blocks made before it
  // may be freed under it, so this can go below zero).
  long long used = 0;
  long long allocated = 0;  // every growth, nothing given back
};

inline void *CappedAlloc(void *ud, void *block, size_t oldsize, size_t newsize, int, int) {
  Budget *budget = static_cast<Budget *>(ud);
  if (newsize == 0) {
    std::free(block);
    budget->used -= static_cast<long long>(oldsize);
    return nullptr;
  }
  long long growth = static_cast<long long>(newsize) - static_cast<long long>(oldsize);
  if (growth > 0 && (budget->used + growth > static_cast<long long>(kMemoryCap) ||
                     budget->allocated + growth > kAllocationBudget))
    return nullptr;
  void *p = std::realloc(block, newsize);
  if (p) {
    budget->used += growth;
    if (growth > 0) budget->allocated += growth;
  }
  return p;
}

inline void StopRun(lua_State *L, lua_Debug *) {
  lua_pushstring(L, "instruction budget spent");
  lua_error(L);
}

// A new state whose allocations count against *budget, which must outlive
// it; nullptr when no state could be made.
inline lua_State *OpenCappedState(Budget *budget) {
  lua_State *L = lua_open();
  if (L != nullptr) lua_setallocf(L, CappedAlloc, budget);
  return L;
}

// The libraries a fuzzed script runs with, and the instruction budget.
inline void PrepareScriptRun(lua_State *L) {
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  lua_settop(L, 0);
  lua_sethook(L, StopRun, LUA_MASKCOUNT, kInstructionBudget);
}

}  // namespace script_fuzz
