// Every animation and picture the asset cache preloads for the board and
// the game screen is among the build's assets and loads, and every picture
// it preloads is one the board takes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/animated_texture.h"
#include "engine/render/texture.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/tests/support/windows_test_support.h"
#include "game/base/asset_cache.h"
#include "game/board/tests/support/board_test_support.h"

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

// The background pieces the game screen's layout places, as the board's
// layout table: each Picture (name, x, y) of the game script.
std::string BackgroundLayout() {
  std::ifstream file(KESTRANE_BUILD_ASSETS_DIR "/scripts/kestrane_game.lua");
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::regex picture(R"re(Picture\("(\w+)", (\d+), (\d+)\))re");
  std::string entries;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), picture); it != std::sregex_iterator(); ++it)
    entries += "{image = 'board/" + (*it)[1].str() + "', x = " + (*it)[2].str() + ", y = " + (*it)[3].str() + "},";
  return "{" + entries + "}";
}

// A picture the cache alone holds is never drawn, yet takes memory for the
// whole game: the board, laid out with the game screen's background, takes
// every one the cache preloads (tilesets, background pieces, icons).
TEST(PreloadedAssets, TheBoardTakesEveryPictureTheCachePreloads) {
  FakePlatform platform;
  TAssetManager assets;
  ClearVirtualFiles();
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/characters", "characters/");
  BoardFixture fixture;
  AssetCache& cache = AssetCache::Instance();
  cache.Clear();
  cache.AddPreloadLists();
  for (int steps = 0; steps < 10 && cache.LoadStep(1000000); ++steps) {
  }
  const std::string layout = BackgroundLayout();
  ASSERT_NE(layout, "{}");
  TableMaker tables;
  fixture.Board().Init(tables.Make(layout));
  for (size_t i = 0; i < AssetCache::kPreloadImageCount; ++i) {
    const char* name = AssetCache::PreloadImageName(i);
    const std::shared_ptr<TTexture> image = cache.GetImage(name);
    ASSERT_TRUE(image) << name;
    // This copy, the cache's, and the board's.
    EXPECT_GT(image.use_count(), 2) << name << " is held by the cache alone";
  }
  ClearVirtualFiles();
}

}  // namespace
