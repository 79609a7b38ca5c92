/*
 * Keeps two separate lists of named writers, one for assets and one for fixtures, each sorted by
 * name as entries arrive. Nothing is written here; callers read the lists and run the writers.
 */
#include "tools/assetgen/asset_registry.h"

#include <algorithm>

namespace {

// Built on first call, so registrations from other files' static initialisers work in whatever
// order those run.
std::vector<GeneratedAsset>& Registry() {
  static std::vector<GeneratedAsset> assets;
  return assets;
}

std::vector<GeneratedAsset>& FixtureRegistry() {
  static std::vector<GeneratedAsset> fixtures;
  return fixtures;
}

void Register(std::vector<GeneratedAsset>& assets, std::string name, AssetWriter write) {
  GeneratedAsset asset{std::move(name), std::move(write)};
  // Kept sorted so that the run order, and so every log, is the same each time.
  auto at = std::lower_bound(assets.begin(), assets.end(), asset,
                             [](const GeneratedAsset& a, const GeneratedAsset& b) { return a.name < b.name; });
  // A repeated name is kept too, ahead of the earlier entry.
  assets.insert(at, std::move(asset));
}

}  // namespace

void RegisterGeneratedAsset(std::string name, AssetWriter write) {
  Register(Registry(), std::move(name), std::move(write));
}

void RegisterGeneratedFixture(std::string name, AssetWriter write) {
  Register(FixtureRegistry(), std::move(name), std::move(write));
}

const std::vector<GeneratedAsset>& GeneratedAssets() { return Registry(); }
const std::vector<GeneratedAsset>& GeneratedFixtures() { return FixtureRegistry(); }
