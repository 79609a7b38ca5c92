// Cost of a script state as the engine makes one per animated sprite:
// open, the base (with coroutine), string and table libraries, close.
#include <benchmark/benchmark.h>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

namespace {

void BM_ScriptStateOpenWithLibraries(benchmark::State &state) {
  for (auto _ : state) {
    lua_State *L = lua_open();
    luaL_openenginelibs(L);
    benchmark::DoNotOptimize(L);
    lua_close(L);
  }
}
BENCHMARK(BM_ScriptStateOpenWithLibraries);

void BM_ScriptStateOpenBare(benchmark::State &state) {
  for (auto _ : state) {
    lua_State *L = lua_open();
    benchmark::DoNotOptimize(L);
    lua_close(L);
  }
}
BENCHMARK(BM_ScriptStateOpenBare);

// A state that also runs a small script, as a sprite's first frame would.
void BM_ScriptStateOpenAndRun(benchmark::State &state) {
  static const char kScript[] = "local t = {x = 1, y = 2} function step(dt) t.x = t.x + dt end step(1)";
  for (auto _ : state) {
    lua_State *L = lua_open();
    luaL_openenginelibs(L);
    luaL_loadbuffer(L, kScript, sizeof kScript - 1, "=sprite");
    lua_pcall(L, 0, 0, 0);
    lua_close(L);
  }
}
BENCHMARK(BM_ScriptStateOpenAndRun);

}  // namespace

BENCHMARK_MAIN();
