// The board view at run time.
//
// BM_BoardFrame: one frame of the game screen's board without buildings
// (the ground of the city and the ring, four movers, the environment
// pieces, an overlay) drawn on the recording display, vertices not kept.
// Counters: ms per frame (the aim is under 1) and triangle lists per frame
// (the tilesets' draws: at most 11).
//
// BM_RekeyAgainstBareMultimap: 1,000 grid sprites each moved to another
// cell (IsoSprite::SetCell re-keys it, and the grid's depth map moves the
// entries when it is read next) against a bare std::multimap of shared
// pointers doing the same erase and insert.
// Counters: ms per pass of each side and their ratio (the aim is at most
// 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/renderer.h"
#include "game/board/iso_grid.h"
#include "game/board/iso_sprite.h"
#include "game/board/real_estate_tileset.h"
#include "game/board/tests/support/board_test_support.h"
#include "game/rules/real_estate_map.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameAimMs = 1.0;
constexpr double kRekeyAimRatio = 1.5;
constexpr int kRekeySprites = 1000;
constexpr uint32_t kTriangleList = 4;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_BoardFrame(benchmark::State& state) {
  BoardFixture fixture(false);
  fixture.OpenAsGameScreen();
  BoardView& board = fixture.Board();
  for (int player = 0; player < 4; ++player) {
    board.AddMover(player, player);
    board.PlaceMover(player, player * 9);
  }
  board.GetRealEstateTileset()->CreateOverlay(RealEstateMap::GetDistrictCells(11));
  TRenderer* renderer = TRenderer::Instance();
  auto* device = static_cast<FakeDxDevice*>(fixture.Display().Handler()->Data().device.get());
  double frame_ms = 0;
  size_t lists = 0;
  for (auto _ : state) {
    if (device) device->draws.clear();
    fixture.Display().Clear();
    const auto t0 = Clock::now();
    renderer->BeginDraw(false);
    renderer->Begin2d();
    board.Draw();
    renderer->End2d();
    renderer->EndDraw(false);
    frame_ms += Millis(Clock::now() - t0);
    lists = 0;
    if (device) {
      for (const FakeDraw& draw : device->draws) lists += draw.type == kTriangleList ? 1 : 0;
    }
  }
  state.counters["frame_ms"] = frame_ms / static_cast<double>(state.iterations());
  state.counters["aim_ms"] = kFrameAimMs;
  state.counters["tileset_draws"] = static_cast<double>(lists);
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The cells the sprites move between: two per sprite, alternating.
TVec2 RekeyCell(int i, int pass) {
  return TVec2(static_cast<float>((i * 7 + pass) % 59), static_cast<float>((i * 13 + pass * 3) % 59));
}

float BareKey(const TVec2& cell) { return cell.x + cell.y; }

void BM_RekeyAgainstBareMultimap(benchmark::State& state) {
  IsoGrid grid(TVec2(1842, 1885), TVec2(3540, 1770), 59, 59, IsoGrid::kAnchorBottom);
  std::vector<std::shared_ptr<IsoSprite>> sprites;
  std::multimap<float, std::shared_ptr<int>> bare;
  std::vector<std::pair<float, int*>> bare_entries;
  for (int i = 0; i < kRekeySprites; ++i) {
    sprites.push_back(IsoSprite::Create(&grid, "s"));
    sprites.back()->SetCell(RekeyCell(i, 0));
    auto item = std::make_shared<int>(i);
    const float key = BareKey(RekeyCell(i, 0));
    bare.emplace(key, item);
    bare_entries.emplace_back(key, item.get());
  }
  double grid_ms = 0, bare_ms = 0;
  int pass = 0;
  for (auto _ : state) {
    ++pass;
    const auto t0 = Clock::now();
    for (int i = 0; i < kRekeySprites; ++i) sprites[i]->SetCell(RekeyCell(i, pass));
    // The grid moves the re-keyed entries when its map is next read.
    benchmark::DoNotOptimize(grid.GetDepthMap().size());
    const auto t1 = Clock::now();
    for (int i = 0; i < kRekeySprites; ++i) {
      auto& [key, item] = bare_entries[i];
      auto [first, last] = bare.equal_range(key);
      std::shared_ptr<int> held;
      for (auto it = first; it != last; ++it) {
        if (it->second.get() == item) {
          held = it->second;
          bare.erase(it);
          break;
        }
      }
      key = BareKey(RekeyCell(i, pass));
      bare.emplace(key, held);
    }
    const auto t2 = Clock::now();
    grid_ms += Millis(t1 - t0);
    bare_ms += Millis(t2 - t1);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["grid_ms"] = grid_ms / n;
  state.counters["bare_ms"] = bare_ms / n;
  state.counters["ratio"] = bare_ms > 0 ? grid_ms / bare_ms : 0;
  state.counters["aim_ratio"] = kRekeyAimRatio;
}
BENCHMARK(BM_RekeyAgainstBareMultimap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
