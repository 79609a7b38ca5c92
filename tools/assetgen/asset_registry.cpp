#include "tools/assetgen/asset_registry.h"

#include <algorithm>

namespace {

std::vector<GeneratedAsset>& Registry() {
  static std::vector<GeneratedAsset> assets;
  return assets;
}

}  // namespace

void RegisterGeneratedAsset(std::string name, AssetWriter write) {
  auto& assets = Registry();
  GeneratedAsset asset{std::move(name), std::move(write)};
  // Kept sorted so that the run order, and so every log, is the same each time.
  auto at = std::lower_bound(assets.begin(), assets.end(), asset,
                             [](const GeneratedAsset& a, const GeneratedAsset& b) { return a.name < b.name; });
  assets.insert(at, std::move(asset));
}

const std::vector<GeneratedAsset>& GeneratedAssets() { return Registry(); }
