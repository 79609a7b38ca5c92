// The start-up asset scan over an assets folder of 10,000 files (100
// folders of 100), made in a temporary folder, and name lookups after it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/file.h"
#include "engine/foundation/virtual_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

// Made once; the scan runs with it as the current folder.
class AssetTree {
 public:
  AssetTree() {
    root_ = fs::temp_directory_path() / "kestrane-bench-assets";
    // A run that was cut short leaves its tree behind; clearing it first keeps the count at
    // exactly 10,000 files.
    fs::remove_all(root_);
    for (int f = 0; f < kFolders; ++f) {
      fs::path folder = root_ / "assets" / ("Folder" + std::to_string(f));
      fs::create_directories(folder);
      for (int i = 0; i < kFilesPerFolder; ++i) {
        std::ofstream(folder / ("Image_" + std::to_string(i) + ".png")) << "x";
      }
    }
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  ~AssetTree() {
    // Step out before deleting: Windows refuses to remove a folder that is a process's current
    // one.
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

 private:
  fs::path root_;
  fs::path previous_;
};

// Built on the first call and destroyed at normal program exit. Each benchmark calls this before
// its loop, so making the files is not timed.
AssetTree& Tree() {
  static AssetTree tree;
  return tree;
}

void BM_ScanAssets(benchmark::State& state) {
  Tree();
  for (auto _ : state) {
    // Empties the table so that no pass starts with the previous pass's names; this clearing is
    // part of the measured time.
    ClearVirtualFiles();
    ScanAssets();
  }
  state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}

void BM_ResolveRegisteredName(benchmark::State& state) {
  Tree();
  // Registers the names here too, so this benchmark also works when a filter runs it alone.
  ClearVirtualFiles();
  ScanAssets();
  int i = 0;
  for (auto _ : state) {
    // Both moduli are 100, so i = 1234 asks for folder34/image_34.png, and the loop cycles through
    // 100 names. On disk that file is Folder34/Image_34.png. The formatting is timed along with
    // the lookup.
    TString name = TString::Format("folder%d/image_%d.png", i % kFolders, i % kFilesPerFolder);
    benchmark::DoNotOptimize(ResolvePath(name, true).Length());
    ++i;
  }
}

void BM_OpenAndReadAsset(benchmark::State& state) {
  Tree();
  ClearVirtualFiles();
  ScanAssets();
  char byte = 0;
  for (auto _ : state) {
    TFile* file = FileOpen("folder7/image_42.png", kFileReadBinary);
    FileRead(file, &byte, 1);
    FileClose(file);
  }
  benchmark::DoNotOptimize(byte);
}

}  // namespace

BENCHMARK(BM_ScanAssets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveRegisteredName);
BENCHMARK(BM_OpenAndReadAsset);
BENCHMARK_MAIN();
