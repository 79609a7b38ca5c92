// The in-game windows' costs against their budgets:
//   10,000 auction bids, each redrawing the bid texts      50 ms
// Each reports "budget_used": the measured time over its budget (below 1
// is within it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/windows/auction_dialog.h"

namespace {

constexpr int kBids = 10000;

// The auction window with its four slots and bid texts, built by a layout
// script as the game screen builds it.
std::string AuctionLayout() {
  std::string text =
      "MakeDialog { AuctionDialog { name = 'auctiondialog', x = 160, y = 110, w = 480, h = 330,\n"
      "  Text { name = 'highestbid_value', x = 106, y = 220, w = 160, h = 30, font = { 'fonts/bold.mvec', 22 } },\n"
      "  Text { name = 'nextbid_value', x = 290, y = 220, w = 160, h = 30, font = { 'fonts/bold.mvec', 22 } },\n"
      "  Bitmap { name = 'highestbid_frame', x = 40, y = 196 },\n  Bitmap { name = 'highestbid_mover', x = 48, y = 204 },\n";
  for (int n = 1; n <= 4; ++n) {
    const std::string x = std::to_string(16 + (n - 1) * 114);
    const std::string slot = "slot" + std::to_string(n);
    text += "  Bitmap { name = '" + slot + "_disabled', x = " + x + ", y = 48 },\n";
    text += "  Bitmap { name = '" + slot + "_mover', x = " + x + ", y = 54 },\n";
    text += "  Text { name = '" + slot + "_bidtext', x = " + x +
            ", y = 82, w = 96, h = 20, font = { 'fonts/bold.mvec', 15 } },\n";
    text += "  Text { name = '" + slot + "_presstext', x = " + x +
            ", y = 146, w = 96, h = 18, font = { 'fonts/bold.mvec', 13 } },\n";
    text += "  Button { name = 'btn_" + slot + "', x = " + x + ", y = 104, w = 74, h = 40 },\n";
  }
  return text + "} }\n";
}

class AuctionScreen {
 public:
  AuctionScreen() {
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/fonts", "fonts/");
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/hud", "hud/");
    manager_ = new TWindowManager();
    platform_.window_manager = manager_;
    manager_->SetScript(new TWindowScript());
    manager_->RegisterWindowType("AuctionDialog", AuctionDialog::GetFactory());
    root_ = new TModalWindow();
    manager_->SetRootWindow(root_);
    manager_->RunScriptString(root_, AuctionLayout().c_str());
    dialog_ = dynamic_cast<AuctionDialog*>(root_->FindChild("auctiondialog", -1));
  }
  ~AuctionScreen() {
    delete manager_;
    platform_.window_manager = nullptr;
  }
  AuctionDialog* Dialog() const { return dialog_; }

 private:
  FakePlatform platform_;
  RecordingDisplay display_;
  TWindowManager* manager_ = nullptr;
  TModalWindow* root_ = nullptr;
  AuctionDialog* dialog_ = nullptr;
};

void ReportBudget(benchmark::State& state, double seconds, double budget_seconds) {
  state.counters["budget_used"] = seconds / static_cast<double>(state.iterations()) / budget_seconds;
}

void BM_AuctionBids(benchmark::State& state) {
  AuctionScreen screen;
  AuctionDialog* dialog = screen.Dialog();
  if (!dialog) {
    state.SkipWithError("the layout built no auction window");
    return;
  }
  constexpr int kHumans[4] = {0, 0, 0, 0};
  double seconds = 0;
  for (auto _ : state) {
    dialog->Open(kHumans, 0);
    dialog->StartBidding(10);
    const auto start = std::chrono::steady_clock::now();
    for (int bid = 0; bid < kBids; ++bid) dialog->Bid(bid % 4);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(dialog->GetHighestBid());
  }
  ReportBudget(state, seconds, 0.050);
}
BENCHMARK(BM_AuctionBids)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
