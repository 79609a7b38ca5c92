// kestrane-assetgen OUTDIR            writes every generated asset below OUTDIR
// kestrane-assetgen --fixtures OUTDIR writes the test fixtures below OUTDIR
// kestrane-assetgen --list            prints the names of the generated assets
//                                     and then of the fixtures
// kestrane-assetgen --check SCRATCH   writes both sets twice into a fresh folder
//                                     inside SCRATCH (removed afterwards; the
//                                     rest of SCRATCH is left alone) and fails
//                                     unless both runs give the same bytes
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/shared/run_folder.h"

namespace fs = std::filesystem;

namespace {

using Outputs = std::vector<GeneratedAsset>;

bool WriteAll(const Outputs& outputs, const fs::path& out_dir) {
  bool ok = true;
  for (const GeneratedAsset& asset : outputs) {
    const fs::path path = out_dir / asset.name;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec || !asset.write(path.string())) {
      std::fprintf(stderr, "assetgen: could not write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The number of outputs that differ between two runs, or -1 when a run
// fails.
int CountDiffering(const Outputs& outputs, const fs::path& scratch) {
  if (!WriteAll(outputs, scratch / "first") || !WriteAll(outputs, scratch / "second")) return -1;
  int differing = 0;
  for (const GeneratedAsset& asset : outputs) {
    if (ReadBytes(scratch / "first" / asset.name) != ReadBytes(scratch / "second" / asset.name)) {
      std::fprintf(stderr, "assetgen: %s differs between two runs\n", asset.name.c_str());
      ++differing;
    }
  }
  return differing;
}

int CheckReproducible(const fs::path& scratch) {
  const RunFolder run(scratch);
  if (run.Path().empty()) {
    std::fprintf(stderr, "assetgen: cannot make a folder inside %s\n", scratch.c_str());
    return 1;
  }
  const int assets = CountDiffering(GeneratedAssets(), run.Path() / "assets");
  const int fixtures = CountDiffering(GeneratedFixtures(), run.Path() / "fixtures");
  if (assets < 0 || fixtures < 0) return 1;
  std::printf("%zu generated assets, %zu fixtures, %d differing\n", GeneratedAssets().size(),
              GeneratedFixtures().size(), assets + fixtures);
  return assets + fixtures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 2;
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const Outputs* outputs : {&GeneratedAssets(), &GeneratedFixtures()})
      for (const GeneratedAsset& asset : *outputs) std::printf("%s\n", asset.name.c_str());
    status = 0;
  } else if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
    status = CheckReproducible(argv[2]);
  } else if (argc == 3 && std::strcmp(argv[1], "--fixtures") == 0) {
    status = WriteAll(GeneratedFixtures(), argv[2]) ? 0 : 1;
  } else if (argc == 2 && argv[1][0] != '-') {
    status = WriteAll(GeneratedAssets(), argv[1]) ? 0 : 1;
  } else {
    std::fprintf(stderr, "usage: kestrane-assetgen OUTDIR | --fixtures OUTDIR | --list | --check SCRATCH\n");
  }
  // Lets leak checkers see only our own allocations.
  cairo_debug_reset_static_data();
  return status;
}
