// The game log and the card thumbnails against their budgets, on the
// recording display with the built strings and fonts:
//   FormatLogMessage of a five-argument line      at most 3 x the string
//                                                 table's lookup of the same
//                                                 label with five arguments
//   AddLine to a hidden log of 5,000 lines        100 us
//   replay and first show of 2,000 lines          16 ms
//   Update of 112 thumbnails (4 panels x 28)      0.05 ms
// The first reports "ratio" (below 3 is within it), the others
// "budget_used" (below 1 is within it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "entity/time_context.h"
#include "game/base/log_message.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/windows/card_thumbnail.h"
#include "game/windows/card_window.h"
#include "game/windows/history_dialog.h"
#include "game/windows/history_text.h"
#include "game/windows/tests/support/log_screen.h"
#include "gen_src/PlayerData.pb.h"

namespace {

using Clock = std::chrono::steady_clock;

// The log's dialog and a card window for the thumbnails, with four
// players.
class GameLogBench : public LogScreen {
 public:
  GameLogBench() : LogScreen(R"(CardWindow { name = "chancecardwindow", x = 0, y = 0, w = 800, h = 600 },)") {
    cards_ = static_cast<CardWindow*>(root_->FindChild("chancecardwindow", -1));
    model_ = std::make_unique<GameModel>(5u);
    for (const char* name : {"Ann", "Bob", "Cyd", "Dee"}) model_->AddPlayer()->GetData()->set_name(name);
  }
  ~GameLogBench() { KVTimeContext::Reset(); }

  TString Line(int i) const {
    return FormatLogMessage(61, model_->GetPlayer(i % 4),
                            {i % 2, static_cast<const District*>(model_->GetDistrictById(i % 22)), 3, 1500});
  }

  CardWindow* cards_ = nullptr;
  std::unique_ptr<GameModel> model_;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void ReportBudget(benchmark::State& state, double seconds, double budget_seconds) {
  state.counters["budget_used"] = seconds / static_cast<double>(state.iterations()) / budget_seconds;
}

void BM_FormatLogMessage(benchmark::State& state) {
  GameLogBench screen;
  const Player* ann = screen.model_->GetPlayer(0);
  const District* district = screen.model_->GetDistrictById(7);
  const TString args[5] = {ColoredPlayerName(ann), "3", "residential", ColoredDistrictName(district),
                           MoneyText(1500)};
  Clock::duration ours{}, peer{};
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(FormatLogMessage(61, ann, {0, district, 3, 1500}));
    const auto middle = Clock::now();
    benchmark::DoNotOptimize(
        screen.platform_.strings.GetString("log.build", args[0], args[1], args[2], args[3], args[4]));
    const auto end = Clock::now();
    ours += middle - start;
    peer += end - middle;
  }
  state.counters["ratio"] = Seconds(ours) / Seconds(peer);
}
BENCHMARK(BM_FormatLogMessage);

void BM_AddLineHidden(benchmark::State& state) {
  GameLogBench screen;
  const TString line = screen.Line(5);
  for (int i = 0; i < 5000; ++i) screen.dialog_->AddLine(screen.Line(i));
  Clock::duration spent{};
  for (auto _ : state) {
    const auto start = Clock::now();
    screen.dialog_->AddLine(line);
    spent += Clock::now() - start;
  }
  ReportBudget(state, Seconds(spent), 100e-6);
}
BENCHMARK(BM_AddLineHidden);

void BM_ReplayAndFirstShow(benchmark::State& state) {
  GameLogBench screen;
  std::vector<std::string> lines;
  for (int i = 0; i < 2000; ++i) lines.emplace_back(screen.Line(i).CStr());
  Clock::duration spent{};
  for (auto _ : state) {
    // Each round starts from an empty log that was shown once and hidden.
    screen.dialog_->SetText(TString());
    screen.dialog_->Show();
    screen.Draw();
    screen.dialog_->Hide();
    const auto start = Clock::now();
    screen.dialog_->SetText(HistoryReplay::Of(lines));
    screen.dialog_->Open(3723000);
    screen.Draw();
    spent += Clock::now() - start;
  }
  ReportBudget(state, Seconds(spent), 16e-3);
}
BENCHMARK(BM_ReplayAndFirstShow)->Unit(benchmark::kMillisecond);

// Four panels' thumbnails, one of them waiting under the mouse.
void BM_ThumbnailsUpdate(benchmark::State& state) {
  GameLogBench screen;
  std::vector<CardThumbnail*> thumbnails;
  const Card* taxi = screen.model_->FindCardOfType(kCardTaxi, 0);
  for (int i = 0; i < 112; ++i) {
    auto* thumbnail = new CardThumbnail();
    screen.root_->AddChild(thumbnail, false);
    thumbnail->SetPosition(4 + i % 28 * 8, 88 + i / 28 * 140);
    thumbnail->SetCardWindow(screen.cards_);
    thumbnail->SetCard(taxi);
    thumbnail->SetActive(true);
    thumbnails.push_back(thumbnail);
  }
  thumbnails[0]->OnMouseMove(TPoint{1, 1});
  Clock::duration spent{};
  for (auto _ : state) {
    thumbnails[0]->OnMouseMove(TPoint{2, 1});
    const auto start = Clock::now();
    for (CardThumbnail* thumbnail : thumbnails) thumbnail->Update();
    spent += Clock::now() - start;
  }
  ReportBudget(state, Seconds(spent), 0.05e-3);
}
BENCHMARK(BM_ThumbnailsUpdate);

}  // namespace

BENCHMARK_MAIN();
