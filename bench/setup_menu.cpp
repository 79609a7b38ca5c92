// The set-up screen, built by hand without a display:
//
// Show with 40 profiles and a saved set-up in slot 0 (aim: under 5 ms,
// counter "budget_used", below 1 is within it).
// RefreshProfileChoosers for four rows over 100 profiles (aim: under
// 0.5 ms).
// ApplyToGame with its save of slot 0, timed against a plain save of the
// same game in the same loop (aim: within 1.2 times, counter "ratio").
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/foundation/virtual_paths.h"
#include "game/ai/ai.h"
#include "game/menus/setup_menu.h"
#include "game/menus/tests/support/hand_built_screens.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/save_files.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr double kShowBudgetSeconds = 0.005;
constexpr double kRefreshBudgetSeconds = 0.0005;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

struct SetupFolder {
  SetupFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-bench-setup-XXXXXX").string();
    folder = mkdtemp(pattern.data()) ? pattern : std::string();
    InstallComputerPlayers();
    SetDataFolders(folder.c_str(), "", "");
  }
  ~SetupFolder() {
    KestraneGame::Release();
    SetDataFolders("", "", "");
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  std::string folder;
};

SetupFolder& Folder() {
  static SetupFolder folder;
  return folder;
}

// Half human, half computer profiles, named by kind and number.
void MakeProfiles(int count) {
  PlayerProfileManager& profiles = KestraneGame::Instance()->GetProfiles();
  profiles.Clear();
  for (int i = 0; i < count; ++i) {
    const bool computer = i % 2 == 1;
    PlayerData* data = profiles.AddProfile(computer ? kProfileComputer : kProfileHuman)->GetPlayer()->GetData();
    data->set_name((computer ? "Cpu" : "Human") + std::to_string(i));
    data->set_setup_name(data->name());
  }
}

// A set-up screen showing a human and three computer rows.
struct SetupScreen {
  SetupScreen() {
    hand_built::AddSetupChildren(&screen);
    screen.Show();
    for (int row = 3; row <= 4; ++row) screen.OnChoosePlayerType(row, SetupMenu::kComputer);
  }
  SetupMenu screen;
};

void BM_SetupShow(benchmark::State& state) {
  Folder();
  MakeProfiles(40);
  {
    SetupScreen saved;
    saved.screen.ApplyToGame();
  }
  SetupMenu screen;
  hand_built::AddSetupChildren(&screen);
  const Clock::time_point start = Clock::now();
  for (auto _ : state) screen.Show();
  state.counters["budget_used"] = Seconds(start) / static_cast<double>(state.iterations()) / kShowBudgetSeconds;
}
BENCHMARK(BM_SetupShow)->Unit(benchmark::kMillisecond);

void BM_RefreshProfileChoosers(benchmark::State& state) {
  Folder();
  MakeProfiles(100);
  SetupScreen setup;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) setup.screen.RefreshProfileChoosers();
  state.counters["budget_used"] = Seconds(start) / static_cast<double>(state.iterations()) / kRefreshBudgetSeconds;
}
BENCHMARK(BM_RefreshProfileChoosers)->Unit(benchmark::kMicrosecond);

void BM_ApplyToGame(benchmark::State& state) {
  Folder();
  MakeProfiles(40);
  SetupScreen setup;
  const std::string plain_path = UserFilePath("plain_save");
  double applies = 0;
  double saves = 0;
  for (auto _ : state) {
    const Clock::time_point apply_start = Clock::now();
    setup.screen.ApplyToGame();
    applies += Seconds(apply_start);
    const Clock::time_point save_start = Clock::now();
    GameModel::Save(plain_path, KestraneGame::Instance()->GetController()->GetModel());
    saves += Seconds(save_start);
  }
  state.counters["ratio"] = saves > 0 ? applies / saves : 0;
}
BENCHMARK(BM_ApplyToGame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
