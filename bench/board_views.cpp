// The board's per-frame animations at run time.
//
// BM_BuildStacksTick: the construction stacks of all 72 placeable building
// pieces (middle storeys 0 to 7) on the city grid, over the generated
// storey animations, building up and, once finished, tearing down again,
// a 16 ms frame of the engine clock at a time. Counters: ms for one frame's
// ticks of all stacks once every stack has played a whole cycle (the aim
// is under 0.2), the same over that first cycle (each storey's first play
// builds its script state), and the storeys started per frame.
//
// BM_DistrictAndSpaceViewsTick: one frame's ticks of the board's 22
// district and 40 space views, every district lit and pulsing with its
// overlay shown on one. Counter: ms per frame (the aim is under 0.1).
//
// BM_SelectorsMouseMove: a mouse move through the board's input manager
// feeding both selectors, every district and space selectable, the mouse
// walking round the ring so the hovered item changes on most moves.
// Counter: microseconds per move (the aim is under 5).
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
#include "game/board/board_input_manager.h"
#include "game/board/build_animation.h"
#include "game/board/iso_grid.h"
#include "game/board/tests/support/board_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTickAimMs = 0.2;
constexpr int kPlaceablePieces = 72;
constexpr int kMostMiddleStoreys = 7;

void BM_BuildStacksTick(benchmark::State& state) {
  FakeEngineTime time;
  FakePlatform platform;
  RecordingDisplay display;
  TAssetManager assets;
  ClearVirtualFiles();
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
  for (const char* name : {"board/anims/floor01f", "board/anims/floor02f", "board/anims/topf", "board/anims/floor01b",
                           "board/anims/floor02b"}) {
    AssetCache::Instance().AddAnimation(name, TAnimatedTexture::Get(name));
  }
  IsoGrid grid(TVec2(1843, 1676), TVec2(2700, 1350), 25, 25, IsoGrid::kAnchorBottom);
  std::vector<std::unique_ptr<BuildAnimation>> stacks;
  for (int piece = 0; piece < kPlaceablePieces; ++piece) {
    auto stack = std::make_unique<BuildAnimation>(piece, 0);
    stack->BuildFloors(&grid, piece % (kMostMiddleStoreys + 1));
    stack->Layout(TVec2(static_cast<float>(piece % 25), static_cast<float>(piece / 25)), TVec2(0, 0),
                  static_cast<float>(piece % 25 + piece / 25));
    stack->Start(BuildAnimation::kBuildingUp);
    stacks.push_back(std::move(stack));
  }
  double tick_ms = 0;
  long started = 0;
  // One frame: the ticks of every stack are timed; a finished stack is
  // torn down again and a torn-down one built up again.
  auto frame = [&] {
    time.Advance(16);
    platform.tasks.Run(0);
    const auto t0 = Clock::now();
    for (const auto& stack : stacks) {
      const int floor = stack->GetCurrentFloor();
      stack->Tick();
      started += stack->GetCurrentFloor() != floor;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    for (const auto& stack : stacks) {
      if (stack->GetMode() == BuildAnimation::kFinished) stack->Start(BuildAnimation::kTearingDown);
      if (stack->GetMode() == BuildAnimation::kIdle) stack->Start(BuildAnimation::kBuildingUp);
    }
    return ms;
  };
  // The first cycle of every stack, which also makes each storey's script
  // state on its first play, is reported apart.
  constexpr int kFirstCycleFrames = 2 * (kMostMiddleStoreys + 2) * 14;
  double first_cycle_ms = 0;
  for (int i = 0; i < kFirstCycleFrames; ++i) first_cycle_ms += frame();
  started = 0;
  for (auto _ : state) tick_ms += frame();
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["first_cycle_tick_ms"] = first_cycle_ms / kFirstCycleFrames;
  state.counters["tick_ms"] = tick_ms / iterations;
  state.counters["aim_ms"] = kTickAimMs;
  state.counters["storeys_per_frame"] = static_cast<double>(started) / iterations;
  stacks.clear();
  platform.tasks.Run(0);
  AssetCache::Instance().Clear();
  ClearVirtualFiles();
}
BENCHMARK(BM_BuildStacksTick)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

void IgnoreBoardSound(int) {}

void BM_DistrictAndSpaceViewsTick(benchmark::State& state) {
  BoardFixture fixture(false);
  fixture.OpenAsGameScreen();
  for (int id = 0; id < kDistrictCount; ++id) fixture.Board().SetDistrictHighlight(id, 1 + id % 2);
  fixture.Board().ShowDistrictOverlay(11);
  double ms = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    fixture.Ticks().Tick();
    ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  state.counters["ms_per_frame"] = ms / static_cast<double>(state.iterations());
  state.counters["views"] = static_cast<double>(fixture.Ticks().GetListeners().size());
}
BENCHMARK(BM_DistrictAndSpaceViewsTick)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SelectorsMouseMove(benchmark::State& state) {
  BoardFixture fixture(false);
  fixture.OpenAsGameScreen();
  BoardView::SetSoundPlayer(&IgnoreBoardSound);
  BoardInputManager& input = *fixture.Board().GetInputManager();
  input.SetPickMode(BoardInputManagerInterface::kPickBoth);
  input.GetDistrictSelector()->SetMask(kAllDistrictsMask);
  input.GetDistrictSelector()->SetMode(1);
  input.GetSpaceSelector()->SetMask(~0u, ~0u);
  input.GetSpaceSelector()->SetMode(1);
  std::vector<TPoint> ring;
  for (int position = 0; position < kBoardSpaceCount; ++position) {
    const TVec2 p = fixture.Board().GetSpaceScreenPosition(position);
    ring.push_back(TPoint{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
  }
  size_t next = 0;
  double us = 0;
  for (auto _ : state) {
    const TPoint point = ring[next++ % ring.size()];
    const auto t0 = Clock::now();
    input.OnMouseMove(point);
    us += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  }
  state.counters["us_per_move"] = us / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SelectorsMouseMove)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
