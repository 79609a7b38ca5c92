// The script language against CPython 3 on the same programs
// (bench/scripts/<name>.lua and <name>.py): recursive calls, numeric loops,
// table insert and lookup, string building, closures, method calls through
// metatables. Each benchmark times the script in-process (state creation
// excluded), best of fifteen runs, and reports python3's best time of
// fifteen runs of the same program and the ratio script / python (below 1:
// the script is faster). The best of many runs on both sides keeps the
// ratio steady on a machine that other work shares.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

namespace {

constexpr int kRuns = 15;

std::string ScriptPath(const std::string &name, const char *ext) {
  return std::string(KESTRANE_SOURCE_DIR) + "/bench/scripts/" + name + ext;
}

// python3's time for the program in seconds, or a negative number when it
// cannot be run.
double PythonSeconds(const std::string &name) {
  std::string command = "python3 '" + ScriptPath("run_timed", ".py") + "' '" + ScriptPath(name, ".py") + "' " +
                        std::to_string(kRuns);
  std::FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char line[128] = {0};
  bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  int status = pclose(pipe);
  if (!read || status != 0) return -1;
  return std::atof(line);
}

void RunScriptAgainstPython(benchmark::State &state, const std::string &name) {
  lua_State *L = lua_open();
  luaL_openenginelibs(L);
  std::string path = ScriptPath(name, ".lua");
  if (luaL_loadfile(L, path.c_str()) != 0) {
    state.SkipWithError(lua_tostring(L, -1));
    lua_close(L);
    return;
  }
  double best = 1e300;
  for (auto _ : state) {
    lua_pushvalue(L, -1);
    auto start = std::chrono::steady_clock::now();
    int status = lua_pcall(L, 0, 0, 0);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (status != 0) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
    if (elapsed.count() < best) best = elapsed.count();
    lua_setgcthreshold(L, 0);  // each run starts from a collected heap
  }
  lua_close(L);
  double python = PythonSeconds(name);
  state.counters["script_s"] = best;
  if (python > 0) {
    state.counters["python_s"] = python;
    state.counters["ratio"] = best / python;
  } else {
    state.SetLabel("python3 not available");
  }
}

#define SCRIPT_VS_PYTHON(name)                                                      \
  void BM_ScriptVsPython_##name(benchmark::State &state) { RunScriptAgainstPython(state, #name); } \
  BENCHMARK(BM_ScriptVsPython_##name)->Unit(benchmark::kMillisecond)->Iterations(kRuns)

SCRIPT_VS_PYTHON(fib);
SCRIPT_VS_PYTHON(loops);
SCRIPT_VS_PYTHON(tables);
SCRIPT_VS_PYTHON(strings);
SCRIPT_VS_PYTHON(closures);
SCRIPT_VS_PYTHON(methods);

}  // namespace

BENCHMARK_MAIN();
