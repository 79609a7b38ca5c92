// A whole game of four computer players, 16 ms a frame, on the screen's
// controller (the game screen of the shipped layout, recording views, every
// presenter) and on the headless controller, every Update timed.
//
// BM_HeadlessGame: the simulator's controller. Counters: the mean and the
// 99th-percentile Update.
// BM_HeadlessGameAfterSweep: the same, with other memory traffic between
// frames; it shows how much of the screen's ratio is cold caches alone.
// BM_PresentationGame: the screen's controller, driven by the screen's own
// frames (animations, clock and drawing run as in play); only its Update
// calls are timed, through the screen's update timer. Counters: the same,
// and "mean_ratio", its mean Update over the headless one's (aim at most
// 2); aim the 99th percentile under 0.2 ms ("p99_budget_used" below 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/game_screen_system.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "game/ai/ai.h"
#include "game/ai/computer_choice_policy.h"
#include "game/ai/simulated_game.h"
#include "game/rules/headless_controller.h"
#include "game/view_interfaces/tests/support/recording_turn_views.h"
#include "game/view_interfaces/tests/support/recording_views.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kFrameMs = HeadlessController::kFrameMs;
constexpr int kMaxFrames = 400000;
constexpr double kP99BudgetSeconds = 0.0002;

std::unique_ptr<GameModel> FourComputers() {
  SimulationSetup setup;
  setup.seed = 5;
  setup.seats.assign(4, SeatKind::kComputer);
  return MakeSimulatedGame(setup);
}

// Every frame's Update of the headless controller until the game stops.
// With a sweep, the sweep runs through that many bytes between two frames,
// as a screen's drawing and animations run between its Updates.
std::vector<double> PlayFrames(KestraneController& controller, size_t sweep_bytes = 0) {
  std::vector<double> frames;
  std::vector<uint8_t> sweep(sweep_bytes, 1);
  controller.Start();
  while (controller.GetRunState() == kRunRunning && static_cast<int>(frames.size()) < kMaxFrames) {
    for (size_t i = 0; i < sweep.size(); i += 64) sweep[i] = static_cast<uint8_t>(sweep[i] + 1);
    benchmark::DoNotOptimize(sweep.data());
    const auto start = Clock::now();
    controller.Update(kFrameMs);
    frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  return frames;
}

double Mean(const std::vector<double>& seconds) {
  return seconds.empty() ? 0.0 : std::accumulate(seconds.begin(), seconds.end(), 0.0) / static_cast<double>(seconds.size());
}

double Percentile99(std::vector<double> seconds) {
  if (seconds.empty()) return 0.0;
  const auto at = seconds.begin() + static_cast<long>(seconds.size() * 99 / 100);
  std::nth_element(seconds.begin(), at, seconds.end());
  return *at;
}

std::vector<double> HeadlessFrames(size_t sweep_bytes = 0) {
  ComputerChoicePolicy policy;
  HeadlessController controller(&policy);
  controller.SetModel(FourComputers(), false);
  return PlayFrames(controller, sweep_bytes);
}

double HeadlessMean() {
  static const double seconds = Mean(HeadlessFrames());
  return seconds;
}

void Report(benchmark::State& state, const std::vector<double>& frames) {
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["mean_us_per_frame"] = Mean(frames) * 1e6;
  state.counters["p99_us_per_frame"] = Percentile99(frames) * 1e6;
}

void BM_HeadlessGame(benchmark::State& state) {
  InstallComputerPlayers();
  std::vector<double> frames;
  for (auto _ : state) frames = HeadlessFrames();
  Report(state, frames);
}
BENCHMARK(BM_HeadlessGame)->Unit(benchmark::kMillisecond);

// The same game with the argument's KiB swept between frames: what the
// headless controller's own Update costs when it starts on caches that
// other work has filled, as the screen's does. "mean_ratio" is its mean
// over the plain headless one's.
void BM_HeadlessGameAfterSweep(benchmark::State& state) {
  InstallComputerPlayers();
  std::vector<double> frames;
  for (auto _ : state) frames = HeadlessFrames(static_cast<size_t>(state.range(0)) * 1024);
  Report(state, frames);
  const double headless = HeadlessMean();
  state.counters["mean_ratio"] = headless > 0.0 ? Mean(frames) / headless : 0.0;
}
BENCHMARK(BM_HeadlessGameAfterSweep)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_PresentationGame(benchmark::State& state) {
  InstallComputerPlayers();
  std::vector<double> frames;
  for (auto _ : state) {
    state.PauseTiming();
    ScreenSystem system;
    GameWindow* screen = system.Open(FourComputers());
    if (screen == nullptr) {
      state.SkipWithError("no game screen");
      return;
    }
    RecordingViews views(nullptr);
    RecordingTurnViews turn_views(nullptr);
    views.FillIn(screen->GetViews());
    turn_views.FillIn(screen->GetViews());
    QMGameController* controller = KestraneGame::Instance()->GetController();
    frames.clear();
    screen->SetUpdateTimer([&frames](std::chrono::steady_clock::duration took) {
      frames.push_back(std::chrono::duration<double>(took).count());
    });
    state.ResumeTiming();
    // The screen's frames run the controller's Update with the animations
    // it waits for, the clock and the animations' scripts, as in play.
    int frame = 0;
    while (controller->GetRunState() == kRunRunning && frame++ < kMaxFrames) {
      system.Frame();
      TPlatform::Instance()->GetTaskList()->Run(0);
    }
    state.PauseTiming();
    controller->Quit();
    state.ResumeTiming();
  }
  Report(state, frames);
  const double headless = HeadlessMean();
  state.counters["mean_ratio"] = headless > 0.0 ? Mean(frames) / headless : 0.0;
  state.counters["p99_budget_used"] = Percentile99(frames) / kP99BudgetSeconds;
}
BENCHMARK(BM_PresentationGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
