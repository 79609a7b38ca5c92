// The menu screens on saved games, built by hand without a display:
//
// Load menu: Show over five 4-player slots of 2,000 game-log lines each
// (aim: under 16 ms, counter "budget_used", below 1 is within it), timed
// against five plain parses of the same files in the same loop (aim:
// within 2.2 times, counter "ratio").
// Results: Show of an ended 4-player game (aim: under 2 ms).
// Saved-game confirmation: Show of the load confirmation, which loads the
// slot into the game object (aim: under 30 ms).
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/foundation/virtual_paths.h"
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/base/tests/support/fake_app_services.h"
#include "game/menus/load_menu.h"
#include "game/menus/load_save_confirm_menu.h"
#include "game/menus/results_menu.h"
#include "game/menus/tests/support/hand_built_screens.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/save_files.h"
#include "game/rules/game_model.h"
#include "gen_src/GameModelData.pb.h"

namespace {

constexpr double kLoadMenuBudgetSeconds = 0.016;
constexpr double kResultsBudgetSeconds = 0.002;
constexpr double kConfirmBudgetSeconds = 0.030;
constexpr int kLogLines = 2000;
constexpr int kSlots = 5;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::unique_ptr<GameModel> FourPlayerGame(uint32_t seed) {
  SimulationSetup setup;
  setup.seed = seed;
  setup.seats = {SeatKind::kRandom, SeatKind::kComputer, SeatKind::kRandom, SeatKind::kComputer};
  std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
  for (int line = 0; line < kLogLines; ++line) {
    model->GetData()->add_history_entry("Player " + std::to_string(line % 4) + " rolled a double and moved on");
  }
  return model;
}

// The user folder with the five slots, made once.
struct SavedSlots {
  SavedSlots() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-bench-menus-XXXXXX").string();
    folder = mkdtemp(pattern.data()) ? pattern : std::string();
    InstallComputerPlayers();
    SetDataFolders(folder.c_str(), "", "");
    for (int slot = 1; slot <= kSlots; ++slot) {
      GameModel::Save(UserFilePath(KestraneGame::GetSaveFileName(slot)), FourPlayerGame(slot).get());
    }
    app.SetCurrentSaveSlot(1);
  }
  ~SavedSlots() {
    KestraneGame::Release();
    SetDataFolders("", "", "");
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  std::string folder;
  FakeAppServices app;
};

SavedSlots& Slots() {
  static SavedSlots slots;
  return slots;
}

void BM_LoadMenuShow(benchmark::State& state) {
  Slots();
  LoadMenu menu;
  hand_built::AddSlotRows(&menu);
  double shows = 0;
  double parses = 0;
  for (auto _ : state) {
    const Clock::time_point show_start = Clock::now();
    menu.Show();
    shows += Seconds(show_start);
    const Clock::time_point parse_start = Clock::now();
    for (int slot = 1; slot <= kSlots; ++slot) {
      benchmark::DoNotOptimize(GameModel::Load(UserFilePath(KestraneGame::GetSaveFileName(slot)), false));
    }
    parses += Seconds(parse_start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["show_ms"] = shows / n * 1000;
  state.counters["parses_ms"] = parses / n * 1000;
  state.counters["ratio"] = parses > 0 ? shows / parses : 0;
  state.counters["budget_used"] = shows / n / kLoadMenuBudgetSeconds;
}
BENCHMARK(BM_LoadMenuShow)->Unit(benchmark::kMillisecond);

void BM_ResultsShow(benchmark::State& state) {
  Slots();
  QMGameController* controller = KestraneGame::Instance()->GetController();
  controller->SetModel(FourPlayerGame(7), false);
  TResultsMenu results;
  hand_built::AddSummaryPanels(&results);
  results.PostInit(nullptr);
  const Clock::time_point start = Clock::now();
  for (auto _ : state) results.Show();
  state.counters["budget_used"] = Seconds(start) / static_cast<double>(state.iterations()) / kResultsBudgetSeconds;
  controller->Quit();
}
BENCHMARK(BM_ResultsShow)->Unit(benchmark::kMicrosecond);

void BM_ConfirmShow(benchmark::State& state) {
  Slots();
  LoadSaveConfirmMenu confirm;
  hand_built::AddSummaryPanels(&confirm);
  const Clock::time_point start = Clock::now();
  for (auto _ : state) confirm.Show();
  state.counters["budget_used"] = Seconds(start) / static_cast<double>(state.iterations()) / kConfirmBudgetSeconds;
  KestraneGame::Instance()->GetController()->Quit();
}
BENCHMARK(BM_ConfirmShow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
