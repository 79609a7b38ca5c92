// The game's presentation at run time.
//
// Sound bank: building the bank from the generated sound files, as the
// program does at start-up: 105 names, 103 files, the effects decoded whole
// and the music kept compressed (goal: under 150 ms; counters "build_ms"
// and "aim_ms").
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/sound/ogg_data_source.h"
#include "game/presentation/base/sound_bank.h"

namespace {

// [SECTION] Sound bank

constexpr double kBankAimMs = 150;

// The build's sounds under their asset names, as the program's file layer
// finds them; false when soundgen has not run.
bool RegisterBuiltSounds() {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(KESTRANE_BUILD_ASSETS_DIR) / "audio";
  if (!fs::is_directory(root)) return false;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = "audio/" + fs::relative(entry.path(), root).generic_string();
    RegisterVirtualFile(name.c_str(), entry.path().string().c_str());
  }
  return true;
}

void BM_SoundBankBuild(benchmark::State& state) {
  RegisterOggBuilder();
  if (!RegisterBuiltSounds()) {
    state.SkipWithError("the sounds are missing: build kestrane_sounds");
    return;
  }
  // The cache holds sounds weakly: each bank loads its files afresh.
  TAssetManager assets;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    SoundBank bank;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!bank.Get(SoundBank::kSoundCount - 1)) {
      state.SkipWithError("a sound did not load");
      return;
    }
  }
  state.counters["build_ms"] = seconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["aim_ms"] = kBankAimMs;
}
BENCHMARK(BM_SoundBankBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
