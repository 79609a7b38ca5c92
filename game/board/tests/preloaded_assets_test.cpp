// Every animation and picture the asset cache preloads for the board and
// the game screen is among the build's assets and loads.
#include <gtest/gtest.h>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/animated_texture.h"
#include "engine/render/texture.h"
#include "engine/windows/tests/support/recording_display.h"
#include "game/base/asset_cache.h"

namespace {

TEST(PreloadedAssets, EveryNameTheCachePreloadsLoads) {
  FakePlatform platform;
  RecordingDisplay display;
  TAssetManager assets;
  ClearVirtualFiles();
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/characters", "characters/");
  AssetCache& cache = AssetCache::Instance();
  cache.Clear();
  cache.AddPreloadLists();
  for (int steps = 0; steps < 10 && cache.LoadStep(1000000); ++steps) {
  }
  EXPECT_EQ(cache.GetPhase(), AssetCache::kPhaseDone);
  for (size_t i = 0; i < AssetCache::kPreloadAnimationCount; ++i) {
    const char* name = AssetCache::PreloadAnimationName(i);
    const auto animation = cache.GetAnimation(name);
    EXPECT_TRUE(animation && animation->GetFrameCount() > 0) << name;
  }
  for (size_t i = 0; i < AssetCache::kPreloadImageCount; ++i) {
    const char* name = AssetCache::PreloadImageName(i);
    const auto image = cache.GetImage(name);
    EXPECT_TRUE(image && image->GetWidth() > 0) << name;
  }
  cache.Clear();
  ClearVirtualFiles();
}

}  // namespace
