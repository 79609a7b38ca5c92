// The in-game windows on the game screen of the shipped layout, on the
// recording display, with the game waiting for a human's answer:
//   a frame with the action bar's buttons, four player panels of 22
//   districts, the buy pop-up and a rolling die          under 1 ms
//   four PlayerView2::Refresh at 22 districts            within 2x the same
//                                                        writes done directly
// "budget_used" is the frame over 1 ms, "ratio" the refreshes over the
// direct writes (below 1 and 2 are within); the frame's "ratio" is over the
// same frame with those windows hidden.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_screen_system.h"
#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/game_window.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/card_popup_interfaces.h"
#include "game/view_interfaces/dice_view_interface.h"
#include "game/windows/player_view2.h"
#include "game/windows/window_parts.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kWindowsFrameBudgetSeconds = 0.001;
constexpr int kFramesPerRun = 120;
constexpr int kRefreshesPerRun = 200;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Four human seats: the game waits on the first player's dice, so the
// frames time the screen and its windows, not the rules.
std::unique_ptr<GameModel> FourHumans() {
  SimulationSetup setup;
  setup.seed = 5;
  setup.seats.assign(4, SeatKind::kRandom);
  std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
  // Every panel shows every district's icon.
  for (int seat = 0; seat < model->GetPlayerCount(); ++seat) {
    for (int id = 0; id < PlayerView2::kDistrictIconCount; ++id) {
      model->GetPlayer(seat)->AddDistrict(model->GetDistrictById(id));
    }
  }
  return model;
}

void ShowWindows(GameWindow* screen, bool shown) {
  GameViews& views = screen->GetViews();
  for (int button : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
    if (shown) {
      views.action_bar->ShowButton(button);
    } else {
      views.action_bar->HideButton(button);
    }
  }
  if (shown) {
    views.buy->Show(3, true, false);
    views.dice->Roll(3, 4);
  } else {
    views.buy->Hide();
  }
  screen->ShowPlayerPanels(shown);
}

double FrameSeconds(ScreenSystem& system, GameWindow* screen, bool shown) {
  ShowWindows(screen, shown);
  screen->RefreshPlayerViews();
  const auto start = Clock::now();
  for (int frame = 0; frame < kFramesPerRun; ++frame) system.Frame();
  return Seconds(Clock::now() - start) / kFramesPerRun;
}

void BM_InGameWindowsFrame(benchmark::State& state) {
  InstallComputerPlayers();
  double with_windows = 0, without = 0;
  for (auto _ : state) {
    ScreenSystem system;
    GameWindow* screen = system.Open(FourHumans());
    if (!screen || !screen->GetViews().action_bar || !screen->GetViews().buy || !screen->GetViews().dice) {
      state.SkipWithError("the game screen or its windows were not built");
      return;
    }
    with_windows += FrameSeconds(system, screen, true);
    without += FrameSeconds(system, screen, false);
  }
  const double per_frame = with_windows / static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = per_frame * 1e6;
  state.counters["ratio"] = with_windows / without;
  state.counters["budget_used"] = per_frame / kWindowsFrameBudgetSeconds;
}
BENCHMARK(BM_InGameWindowsFrame)->Unit(benchmark::kMillisecond);

// What a refresh writes, done straight into children found beforehand.
struct DirectPanel {
  explicit DirectPanel(TWindow* panel) {
    cash = static_cast<TText*>(panel->FindChild("player_cashvalue_text", -1));
    worth = static_cast<TText*>(panel->FindChild("player_networthvalue_text", -1));
    prison = panel->FindChild("mover_prison_icon", -1);
    for (size_t i = 0; i < icons.size(); ++i) {
      icons[i] = static_cast<TImage*>(panel->FindChild(PlayerView2::kDistrictIconNames[i], -1));
      const TString own = PlayerView2::kDistrictIconNames[i];
      pictures[i] = TString("hud/") + own.Substr(0, own.Length() - 1);
    }
  }
  void Write(const Player& player) {
    cash->SetLabel(MoneyLabel(player.GetMoney()));
    worth->SetLabel(MoneyLabel(player.GetWorth()));
    for (TImage* icon : icons) icon->Hide();
    for (const District* district : player.GetDistricts()) {
      const auto id = static_cast<size_t>(district->GetId());
      icons[id]->SetImage(TTexture::Get(district->IsMortgaged() ? pictures[id] + "_m" : pictures[id], 0), 1.0f);
      icons[id]->Show();
    }
    prison->Hide();
  }
  TText* cash;
  TText* worth;
  TWindow* prison;
  std::array<TImage*, PlayerView2::kDistrictIconCount> icons{};
  std::array<TString, PlayerView2::kDistrictIconCount> pictures;
};

void BM_PlayerPanelsRefresh(benchmark::State& state) {
  InstallComputerPlayers();
  double refreshes = 0, direct = 0;
  for (auto _ : state) {
    ScreenSystem system;
    GameWindow* screen = system.Open(FourHumans());
    if (!screen || screen->GetPlayerPanelCount() < 4) {
      state.SkipWithError("the game screen or its panels were not built");
      return;
    }
    GameModel* model = KestraneGame::Instance()->GetController()->GetModel();
    std::vector<DirectPanel> panels;
    for (int seat = 0; seat < 4; ++seat) panels.emplace_back(dynamic_cast<TWindow*>(screen->GetPlayerPanel(seat)));
    auto start = Clock::now();
    for (int run = 0; run < kRefreshesPerRun; ++run) {
      for (int seat = 0; seat < 4; ++seat) screen->GetPlayerPanel(seat)->Refresh();
    }
    refreshes += Seconds(Clock::now() - start);
    start = Clock::now();
    for (int run = 0; run < kRefreshesPerRun; ++run) {
      for (int seat = 0; seat < 4; ++seat) panels[static_cast<size_t>(seat)].Write(*model->GetPlayer(seat));
    }
    direct += Seconds(Clock::now() - start);
  }
  state.counters["us_per_four"] = refreshes / static_cast<double>(state.iterations()) / kRefreshesPerRun * 1e6;
  state.counters["ratio"] = refreshes / direct;
}
BENCHMARK(BM_PlayerPanelsRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
