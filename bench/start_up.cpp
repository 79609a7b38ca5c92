// The engine's start-up, from EngineMain to the first idle event, over the
// fake native layer and the subsystems' stand-ins with the project's assets
// (goal: under 50 ms). The fake clock makes the pump's first 500 ms wait
// return at once; the shut-down is not timed.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/foundation/config.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/file_system.h"
#include "engine/startup/engine_main.h"
#include "engine/startup/fake_native_layer.h"
#include "engine/startup/subsystem_standins.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point g_started;
double g_seconds = 0;

int UntilFirstIdle(TPlatform* platform, const TString&) {
  TEvent event;
  do {
    platform->GetEvent(event);
  } while (event.type != kEventIdle && event.type != kEventQuit);
  g_seconds = std::chrono::duration<double>(Clock::now() - g_started).count();
  return 0;
}

void BM_StartUpToFirstIdle(benchmark::State& state) {
  TempFolder folder;
  const std::string program_folder = folder.Path() + "/program";
  std::filesystem::create_directory(program_folder);
  std::filesystem::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder + "/assets");
  setenv("XDG_DATA_HOME", (folder.Path() + "/data").c_str(), 1);
  const std::string start_folder = platform::CurrentDirectory();
  std::string program_path = program_folder + "/kestrane";
  char* argv[] = {program_path.data(), nullptr};

  for (auto _ : state) {
    TFakeNativeLayer native;
    native.program_path = program_path;
    TStandInSubsystems subsystems;
    SetConfig("gamename", "Kestrane");
    SetConfig("publisher", "Lurka");
    SetConfig("utf8mode", "1");
    g_started = Clock::now();
    EngineMain(1, argv, &UntilFirstIdle, true, native, subsystems);
    state.SetIterationTime(g_seconds);
    platform::ChangeDirectory(start_folder);
  }
}

}  // namespace

BENCHMARK(BM_StartUpToFirstIdle)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
