// The program's start, from EngineMain to the first frame the window
// manager draws, on the real platform (SDL, OpenGL, the dummy audio
// driver) with the game's settings, main routine and generated assets
// (goal: under 1.5 s). The first frame is the first pass of the frame's
// tasks; the shut-down after it is not timed. Needs an X display (run it
// under xvfb-run).
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/foundation/platform.h"
#include "engine/foundation/task.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/file_system.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "src/configure_engine_settings.h"
#include "src/game_main.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point g_started;
double g_seconds = 0;

// Notes the time at the first frame, then ends the program.
class FirstFrame : public TTask {
 public:
  explicit FirstFrame(TPlatform* platform) : platform_(platform) {}
  bool DoTask() override {
    g_seconds = std::chrono::duration<double>(Clock::now() - g_started).count();
    platform_->PostQuitMessage(0);
    return false;
  }

 private:
  TPlatform* platform_;
};

int GameMainToFirstFrame(TPlatform* platform, const TString& command_line) {
  platform->AddTask(new FirstFrame(platform));
  return GameMain(platform, command_line);
}

void BM_StartToFirstFrame(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("needs an X display");
    return;
  }
  TempFolder folder;
  const std::string program_folder = folder.Path() + "/program";
  std::filesystem::create_directory(program_folder);
  std::filesystem::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder + "/assets");
  const std::string start_folder = platform::CurrentDirectory();
  // Each iteration runs the main routine again in this process.
  SetGameMainShutsDownProtobuf(false);
  for (auto _ : state) {
    g_seconds = 0;
    g_started = Clock::now();
    ConfigureEngineSettings();
    reference_frame::RunEngine(program_folder, folder.Path() + "/data", &GameMainToFirstFrame);
    state.SetIterationTime(g_seconds);
    state.counters["goal_ratio"] = g_seconds / 1.5;
    platform::ChangeDirectory(start_folder);
  }
}

}  // namespace

BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
