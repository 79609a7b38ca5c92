// The shell's widgets and the asset cache against their aims:
//   LoadStep(16) over the built-in lists: each call within 16 ms plus the
//     slowest single item ("step_over_budget" below 1 is within it)
//   the whole preload through LoadStep within 1.05x of the plain getters
//     called for the same names ("ratio")
//   mouse moves over 40 KestraneButtons (with tooltips) within 1.3x of the
//     same moves over 40 TButtons ("ratio")
// Both sides of a comparison run in the same loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/animated_texture.h"
#include "engine/render/texture.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/base/asset_cache.h"
#include "game/base/kestrane_button.h"
#include "game/base/tooltip_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The generated assets under their own names.
void RegisterBuiltAssets() {
  namespace fs = std::filesystem;
  const fs::path root = KESTRANE_BUILD_ASSETS_DIR;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), root).generic_string();
    RegisterVirtualFile(name.c_str(), entry.path().string().c_str());
  }
}

// The program's display with the assets mounted; every run takes a fresh
// asset manager so that nothing is cached from the last one.
class ShellBench {
 public:
  ShellBench() { RegisterBuiltAssets(); }
  ~ShellBench() {
    AssetCache::Instance().Clear();
    platform_.asset_manager = nullptr;
    ClearVirtualFiles();
  }
  std::unique_ptr<TAssetManager> FreshAssets() {
    auto assets = std::make_unique<TAssetManager>();
    platform_.asset_manager = assets.get();
    return assets;
  }

 protected:
  FakePlatform platform_;
  RecordingDisplay display_{800, 600, false};
};

// The cache's names, loaded as the cache loads them (each list from its
// end) but without it; the results are kept as the cache keeps them.
double PlainPreload() {
  std::vector<std::shared_ptr<TAnimatedTexture>> animations;
  std::vector<std::shared_ptr<TTexture>> images;
  const auto start = Clock::now();
  for (size_t i = AssetCache::kPreloadAnimationCount; i-- > 0;)
    animations.push_back(TAnimatedTexture::Get(AssetCache::PreloadAnimationName(i)));
  for (size_t i = AssetCache::kPreloadImageCount; i-- > 0;)
    images.push_back(TTexture::Get(AssetCache::PreloadImageName(i), kTextureGetMipmap));
  return Seconds(start);
}

void BM_PreloadThroughTheCache(benchmark::State& state) {
  ShellBench bench;
  double cache_seconds = 0;
  double plain_seconds = 0;
  double worst_step = 0;
  for (auto _ : state) {
    {
      auto assets = bench.FreshAssets();
      plain_seconds += PlainPreload();
    }
    auto assets = bench.FreshAssets();
    AssetCache& cache = AssetCache::Instance();
    cache.Clear();
    cache.AddPreloadLists();
    const auto start = Clock::now();
    for (bool more = true; more;) {
      const auto step = Clock::now();
      more = cache.LoadStep(16);
      worst_step = std::max(worst_step, Seconds(step));
    }
    cache_seconds += Seconds(start);
    cache.Clear();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cache_ms"] = 1e3 * cache_seconds / n;
  state.counters["plain_ms"] = 1e3 * plain_seconds / n;
  state.counters["ratio"] = plain_seconds > 0 ? cache_seconds / plain_seconds : 0;
  state.counters["worst_step_ms"] = 1e3 * worst_step;
}
BENCHMARK(BM_PreloadThroughTheCache)->Iterations(20)->Unit(benchmark::kMillisecond);

// Each LoadStep(16) against 16 ms plus the slowest item of the lists.
void BM_LoadStepBudget(benchmark::State& state) {
  ShellBench bench;
  double over = 0;
  for (auto _ : state) {
    // The slowest item, timed alone on a fresh manager.
    double slowest = 0;
    {
      auto assets = bench.FreshAssets();
      AssetCache& cache = AssetCache::Instance();
      cache.Clear();
      cache.AddPreloadLists();
      for (bool more = true; more;) {
        const auto step = Clock::now();
        more = cache.LoadStep(0);
        slowest = std::max(slowest, Seconds(step));
      }
      cache.Clear();
    }
    auto assets = bench.FreshAssets();
    AssetCache& cache = AssetCache::Instance();
    cache.AddPreloadLists();
    for (bool more = true; more;) {
      const auto step = Clock::now();
      more = cache.LoadStep(16);
      over = std::max(over, Seconds(step) / (16e-3 + slowest));
    }
    cache.Clear();
  }
  state.counters["step_over_budget"] = over;
}
BENCHMARK(BM_LoadStepBudget)->Iterations(10)->Unit(benchmark::kMillisecond);

// A dialog of 40 buttons of one type with tooltips, and the shared tooltip.
class ButtonGrid {
 public:
  explicit ButtonGrid(const char* type) {
    manager_ = new TWindowManager();
    platform_.window_manager = manager_;
    manager_->SetScript(new TWindowScript());
    manager_->GetScript()->RegisterWindowType("KestraneButton", &KestraneButton::Create);
    manager_->GetScript()->RegisterWindowType("Tooltip", &TooltipWindow::Create);
    root_ = new TModalWindow();
    manager_->SetRootWindow(root_);
    manager_->GetScript()->DoLuaString("return function() while true do WaitForMessage() end end");
    std::string layout = "MakeDialog { Tooltip { name = 'tip', w = 200, h = 30, Text { name = 'tooltip_text', w = 190, h = 20 } },\n";
    for (int i = 0; i < 40; ++i) {
      layout += std::string("  ") + type + " { name = 'b" + std::to_string(i) + "', x = " + std::to_string(i % 8 * 98) +
                ", y = " + std::to_string(i / 8 * 48) + ", w = 90, h = 40, tooltip = 'tip" + std::to_string(i) +
                "', Text { name = 'label', x = 0, y = 10, w = 90, h = 20, label = '#B" + std::to_string(i) + "' } },\n";
    }
    manager_->RunScriptString(root_, (layout + "}\n").c_str());
    KestraneButton::SetTooltipWindow(static_cast<TooltipWindow*>(root_->FindChild("tip", 1)));
  }
  ~ButtonGrid() {
    KestraneButton::SetTooltipWindow(nullptr);
    delete manager_;
    platform_.window_manager = nullptr;
  }
  TWindowManager* Manager() const { return manager_; }

 private:
  FakePlatform platform_;
  RecordingDisplay display_{800, 600, false};
  TAssetManager assets_;
  TWindowManager* manager_;
  TModalWindow* root_;
};

void BM_MovesOverGameButtons(benchmark::State& state) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(0, 799);
  std::uniform_int_distribution<int> y(0, 239);
  TEvent event;
  event.type = kEventMouseMove;
  double game_seconds = 0;
  double plain_seconds = 0;
  constexpr int kMovesPerRound = 1000;
  for (auto _ : state) {
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < kMovesPerRound; ++i) points.emplace_back(x(random), y(random));
    for (const char* type : {"KestraneButton", "Button"}) {
      ButtonGrid grid(type);
      const auto start = Clock::now();
      for (const auto& [px, py] : points) {
        event.x = px;
        event.y = py;
        grid.Manager()->HandleEvent(event);
        grid.Manager()->ProcessMessages();
      }
      (std::string(type) == "Button" ? plain_seconds : game_seconds) += Seconds(start);
    }
  }
  state.counters["game_us"] = 1e6 * game_seconds / (kMovesPerRound * static_cast<double>(state.iterations()));
  state.counters["plain_us"] = 1e6 * plain_seconds / (kMovesPerRound * static_cast<double>(state.iterations()));
  state.counters["ratio"] = plain_seconds > 0 ? game_seconds / plain_seconds : 0;
}
BENCHMARK(BM_MovesOverGameButtons)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
