// The in-game windows' costs against their budgets:
//   10,000 auction bids, the auction window drawn on the
//   recording display after each                           50 ms
//   a frame of the board with all 80 pieces standing       1.5 x the same
//                                                          board's empty frame
// The first reports "budget_used": the measured time over its budget (below
// 1 is within it); the second "ratio" (at most 1.5 is within it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/render/renderer.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "engine/foundation/virtual_paths.h"
#include "game/board/board_view.h"
#include "game/board/real_estate_tileset.h"
#include "game/board/tests/support/board_test_support.h"
#include "game/board/tests/support/storey_animations.h"
#include "game/rules/building.h"
#include "game/rules/real_estate_map.h"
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
    // The fake display keeps the draw calls, for the count, but no log of
    // its calls: that bookkeeping is the test double's, not the window's.
    display_.platform.dx.script.keep_log = false;
  }
  ~AuctionScreen() {
    delete manager_;
    platform_.window_manager = nullptr;
  }
  AuctionDialog* Dialog() const { return dialog_; }
  // One frame of the window on the display, as the screen draws it.
  void Draw() {
    TRenderer* renderer = TRenderer::Instance();
    if (!renderer->BeginDraw(false)) return;
    auto* device = static_cast<FakeDxDevice*>(display_.Handler()->Data().device.get());
    if (device) device->draws.clear();
    dialog_->DrawWindow();
    renderer->EndDraw(false);
    last_draws_ = device ? device->draws.size() : 0;
  }
  // The draw calls of the last frame.
  size_t LastDraws() const { return last_draws_; }

 private:
  FakePlatform platform_;
  RecordingDisplay display_{800, 600, false};
  TWindowManager* manager_ = nullptr;
  TModalWindow* root_ = nullptr;
  AuctionDialog* dialog_ = nullptr;
  size_t last_draws_ = 0;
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
    for (int bid = 0; bid < kBids; ++bid) {
      dialog->Bid(bid % 4);
      screen.Draw();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(dialog->GetHighestBid());
  }
  ReportBudget(state, seconds, 0.050);
  state.counters["draws_per_frame"] = static_cast<double>(screen.LastDraws());
}
BENCHMARK(BM_AuctionBids)->Iterations(10);

// The board as Board view I's frame benchmark draws it (the game screen's
// camera, four movers, an overlay), its 80 pieces bound to it; first empty,
// then with every piece standing on its district (the 72 on the city with
// the generated part pictures, the 8 railroads as icons on the ring).
constexpr double kBoardAimRatio = 1.5;
constexpr int kRailroadPiece = 7;

double BoardFrameMs(BoardFixture& fixture) {
  TRenderer* renderer = TRenderer::Instance();
  const auto start = std::chrono::steady_clock::now();
  renderer->BeginDraw(false);
  renderer->Begin2d();
  fixture.Board().Draw();
  renderer->End2d();
  renderer->EndDraw(false);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  fixture.Display().Clear();
  if (auto* device = static_cast<FakeDxDevice*>(fixture.Display().Handler()->Data().device.get())) {
    device->draws.clear();
  }
  return ms;
}

void BM_BoardWithAllPieces(benchmark::State& state) {
  FakeEngineTime time;
  FakePlatform platform;  // runs the parts' scripts
  TAssetManager assets;
  ClearVirtualFiles();
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
  {
    BoardFixture fixture(false);
    // As for the auction: the fake display keeps the draw calls but no log
    // of its calls, the test double's bookkeeping, not the board's.
    fixture.Display().platform.dx.script.keep_log = false;
    CacheConstructionStoreys();
    AssetCache::Instance().AddAnimation("board/buildings", TAnimatedTexture::Get("board/buildings"));
    // Each city piece on the next cell of the districts in turn, before the
    // board binds its views.
    std::vector<size_t> next_cell(kDistrictCount, 0);
    std::vector<int> district_of(kBuildingPoolSize, -1);
    int district = 0;
    for (Building* piece : fixture.Model().GetBuildings()) {
      if (!piece || piece->GetType() == kRailroadPiece) continue;
      const std::vector<CityCell>& cells = RealEstateMap::GetDistrictCells(district);
      const CityCell& cell = cells[next_cell[static_cast<size_t>(district)]++ % cells.size()];
      piece->SetPosition(cell.x, cell.y);
      district_of[static_cast<size_t>(piece->GetId())] = district;
      district = (district + 1) % kDistrictCount;
    }
    fixture.OpenAsGameScreen();
    BoardView& board = fixture.Board();
    for (int player = 0; player < 4; ++player) {
      board.AddMover(player, player);
      board.PlaceMover(player, player * 9);
    }
    board.GetRealEstateTileset()->CreateOverlay(RealEstateMap::GetDistrictCells(11));
    platform.tasks.Run(0);
    // The empty board's frame, warmed up as the timed loop is.
    constexpr int kWarmUpFrames = 500;
    constexpr int kEmptyFrames = 5000;
    for (int i = 0; i < kWarmUpFrames; ++i) BoardFrameMs(fixture);
    double empty_ms = 0;
    for (int i = 0; i < kEmptyFrames; ++i) empty_ms += BoardFrameMs(fixture);
    empty_ms /= kEmptyFrames;
    int standing = 0;
    for (int id = 0; id < kBuildingPoolSize; ++id) {
      if (district_of[static_cast<size_t>(id)] >= 0) {
        board.AttachBuildingView(id, district_of[static_cast<size_t>(id)]);
        ++standing;
      }
    }
    for (int position : {1, 3, 6, 8, 11, 13, 16, 18}) board.AddRailroadIcon(position);
    platform.tasks.Run(0);
    for (int i = 0; i < kWarmUpFrames; ++i) BoardFrameMs(fixture);
    double full_ms = 0;
    for (auto _ : state) full_ms += BoardFrameMs(fixture);
    full_ms /= static_cast<double>(state.iterations());
    state.counters["empty_frame_ms"] = empty_ms;
    state.counters["full_frame_ms"] = full_ms;
    state.counters["ratio"] = full_ms / empty_ms;
    state.counters["aim_ratio"] = kBoardAimRatio;
    state.counters["pieces_on_city"] = standing;
  }
  platform.tasks.Run(0);
  AssetCache::Instance().Clear();
  ClearVirtualFiles();
}
BENCHMARK(BM_BoardWithAllPieces)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
