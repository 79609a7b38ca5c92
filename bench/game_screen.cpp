// A game of four computer players through the game screen against the same
// game without a screen (HeadlessController::StepFrame), frame for frame of
// 16 ms, over the simulator's first turns of one seed.
//   the rules' frame on screen (QMGameController::Update) against the
//   headless frame                                     ratio at most 1.5
//   a whole frame of the game screen (recording display) under 0.2 ms
// Each reports its time per frame; "ratio" is the frame over the headless
// frame, "budget_used" the screen's frame over 0.2 ms (below 1 is within).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/game_screen_system.h"
#include "game/ai/ai.h"
#include "game/ai/computer_choice_policy.h"
#include "game/ai/random_choice_policy.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/game_model.h"
#include "game/rules/headless_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kScreenFrameBudgetSeconds = 0.0002;
constexpr uint32_t kFrameMs = HeadlessController::kFrameMs;

SimulationSetup FourComputers() {
  SimulationSetup setup;
  setup.seed = 5;
  setup.seats.assign(4, SeatKind::kComputer);
  setup.max_turns = 40;
  return setup;
}

// The frames the simulator plays for the turns: every benchmark plays as many.
uint64_t GameFrames() {
  static const uint64_t frames = RunSimulatedGame(FourComputers()).frames;
  return frames;
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The headless controller as the simulator drives it.
double HeadlessSecondsPerFrame() {
  RandomChoicePolicy random(FourComputers().seed * 2654435761u + 12345u);
  ComputerChoicePolicy policy(&random, &random);
  HeadlessController controller(&policy);
  controller.SetModel(MakeSimulatedGame(FourComputers()), false);
  controller.Start();
  const auto start = Clock::now();
  for (uint64_t frame = 0; frame < GameFrames(); ++frame) controller.StepFrame();
  return Seconds(Clock::now() - start) / static_cast<double>(GameFrames());
}

double HeadlessBaseline() {
  static const double seconds = HeadlessSecondsPerFrame();
  return seconds;
}

void Report(benchmark::State& state, double seconds_per_frame) {
  state.counters["us_per_frame"] = seconds_per_frame * 1e6;
  state.counters["ratio"] = seconds_per_frame / HeadlessBaseline();
}

void BM_HeadlessFrame(benchmark::State& state) {
  InstallComputerPlayers();
  double seconds = 0;
  for (auto _ : state) seconds += HeadlessSecondsPerFrame();
  Report(state, seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

// The rules' part of the screen's frame: the presentation controller's
// update, whose factories play sounds and post the commands it presents.
void BM_PresentationControllerFrame(benchmark::State& state) {
  InstallComputerPlayers();
  double seconds = 0;
  for (auto _ : state) {
    QMGameController controller;
    controller.SetModel(MakeSimulatedGame(FourComputers()), false);
    controller.Start();
    const auto start = Clock::now();
    for (uint64_t frame = 0; frame < GameFrames(); ++frame) controller.Update(kFrameMs);
    seconds += Seconds(Clock::now() - start) / static_cast<double>(GameFrames());
  }
  Report(state, seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PresentationControllerFrame)->Unit(benchmark::kMillisecond);

// A whole frame of the game screen: the window manager's idle pass (the
// screen's frame of play: ticks, the controller's update, the fades; then
// the drawing of the modal stack on the recording display).
void BM_GameScreenFrame(benchmark::State& state) {
  InstallComputerPlayers();
  double seconds = 0;
  for (auto _ : state) {
    ScreenSystem system;
    GameWindow* screen = system.Open(MakeSimulatedGame(FourComputers()));
    if (!screen) {
      state.SkipWithError("the game screen was not built");
      return;
    }
    const auto start = Clock::now();
    for (uint64_t frame = 0; frame < GameFrames(); ++frame) system.Frame();
    seconds += Seconds(Clock::now() - start) / static_cast<double>(GameFrames());
  }
  const double per_frame = seconds / static_cast<double>(state.iterations());
  Report(state, per_frame);
  state.counters["budget_used"] = per_frame / kScreenFrameBudgetSeconds;
}
BENCHMARK(BM_GameScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
