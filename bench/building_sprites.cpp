// Aim: one frame of 80 building pieces all coming down at once (the tick
// controller ticking 80 demolitions: every part shrunk, faded and moved)
// takes under 0.3 ms. Pieces of every placeable type stand on the district
// grid with the generated dust; a piece whose dust has settled is shown
// and demolished again, so every timed frame ticks 80 running
// demolitions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/animated_texture.h"
#include "engine/windows/tests/support/recording_display.h"
#include "game/base/asset_cache.h"
#include "game/base/tick_controller.h"
#include "game/board/building_instance.h"
#include "game/board/building_view.h"
#include "game/board/iso_grid.h"
#include "game/board/tests/support/storey_animations.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "gen_src/BuildingData.pb.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTickAimMs = 0.3;
constexpr int kPieces = 80;

// Sets up 80 pieces already coming down, then times one controller tick per frame by hand, keeping
// the clock step, the tasks and the restarts out of the measured span.
void BM_DemolitionsTick(benchmark::State& state) {
  FakeEngineTime time;
  FakePlatform platform;
  RecordingDisplay display;
  TAssetManager assets;
  ClearVirtualFiles();
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
  CacheConstructionStoreys();
  std::shared_ptr<TickController> ticks = TickController::Create();
  {
    // The inner block and the order of these declarations matter: views are handed plain pointers
    // to pieces, grid and controller, and pieces to data, so the views must go first and the
    // controller last.
    IsoGrid grid(TVec2(1843, 1676), TVec2(2700, 1350), 25, 25, IsoGrid::kAnchorBottom);
    std::vector<std::unique_ptr<BuildingData>> data;
    std::vector<std::unique_ptr<Building>> pieces;
    std::vector<std::unique_ptr<BuildingView>> views;
    for (int id = 0; id < kPieces; ++id) {
      int type = id % kBuildingTypeCount;
      // The rail road's turn gives another residential piece, so the count stays at 80.
      if (type == kRailRoad) type = kResidential;
      data.push_back(std::make_unique<BuildingData>());
      // Twelve pieces to a row, two cells apart in x and three in y: id 79 gets x = 1 + 7 * 2 = 15
      // and y = 1 + 6 * 3 = 19. The largest x is 23.
      data.back()->set_x(1 + (id % 12) * 2);
      data.back()->set_y(1 + (id / 12) * 3);
      pieces.push_back(std::make_unique<Building>(id, type, data.back().get()));
      views.push_back(std::make_unique<BuildingView>());
      views.back()->Bind(pieces.back().get(), &grid, ticks.get());
      views.back()->Show();
      views.back()->SetState(BuildingViewInterface::kDemolish);
    }
    auto frame = [&] {
      time.Advance(16);
      platform.tasks.Run(0);
      const auto t0 = Clock::now();
      ticks->Tick();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      // Runs after ms is taken, so restarting a settled piece adds nothing to the reported figure.
      for (const auto& view : views) {
        if (view->IsAnimating()) continue;
        view->Show();
        view->SetState(BuildingViewInterface::kDemolish);
      }
      return ms;
    };
    double tick_ms = 0;
    for (auto _ : state) tick_ms += frame();
    // The mean of the hand-timed ticks. The benchmark's own time covers the whole of frame, so
    // this counter is the one to hold against aim_ms; missing the aim does not fail the run.
    state.counters["tick_ms"] = tick_ms / static_cast<double>(state.iterations());
    state.counters["aim_ms"] = kTickAimMs;
    views.clear();
  }
  ticks.reset();
  platform.tasks.Run(0);
  AssetCache::Instance().Clear();
  ClearVirtualFiles();
}
BENCHMARK(BM_DemolitionsTick)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
