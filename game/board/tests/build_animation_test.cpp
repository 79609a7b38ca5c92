// The construction stack over the generated storey animations on the
// hand-stepped clock: which storeys play at each step while building up
// and tearing down, how the stack stands and is keyed, and a stack without
// its animations.
#include "game/board/build_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/animated_texture.h"
#include "engine/windows/tests/support/recording_display.h"
#include "game/base/asset_cache.h"
#include "game/board/iso_grid.h"
#include "game/board/iso_sprite.h"
#include "game/board/tests/support/storey_animations.h"

namespace {

class BuildAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearVirtualFiles();
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
  }
  void TearDown() override {
    // Lets the sprites' parked coroutines go before the task list does.
    platform_.tasks.Run(0);
    AssetCache::Instance().Clear();
    ClearVirtualFiles();
  }
  static void CacheStoreys() { ASSERT_TRUE(CacheConstructionStoreys()); }
  void Frame() {
    time_.Advance(16);
    platform_.tasks.Run(0);
  }
  // The playing pieces, front ones as "f<index>", back ones as "b<index>".
  static std::string Playing(const BuildAnimation& stack) {
    std::string playing;
    auto list = [&playing](const std::vector<std::shared_ptr<TAnimatedSprite>>& pieces, char side) {
      for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i]->IsPlaying(0)) continue;
        if (!playing.empty()) playing += ' ';
        playing += side + std::to_string(i);
      }
    };
    list(stack.GetFrontPieces(), 'f');
    list(stack.GetBackPieces(), 'b');
    return playing;
  }
  // Starts the stack, then ticks it a frame at a time until it rests:
  // what plays at the start and after each step, and the frames it took.
  std::vector<std::string> Run(BuildAnimation& stack, int mode, int* frames = nullptr) {
    stack.Start(mode);
    std::vector<std::string> steps = {Playing(stack)};
    int frame = 0;
    for (; frame < 1000 && (stack.GetMode() == 1 || stack.GetMode() == 2); ++frame) {
      const int floor = stack.GetCurrentFloor();
      Frame();
      stack.Tick();
      if (stack.GetCurrentFloor() != floor && stack.GetCurrentFloor() >= 0 &&
          stack.GetCurrentFloor() < stack.GetFloorCount()) {
        steps.push_back(Playing(stack));
      }
    }
    if (frames) *frames = frame;
    return steps;
  }

  FakeEngineTime time_;
  FakePlatform platform_;
  RecordingDisplay display_;
  TAssetManager assets_;
  IsoGrid grid_{TVec2(1843, 1676), TVec2(2700, 1350), 25, 25, IsoGrid::kAnchorBottom};
};

TEST_F(BuildAnimationTest, BuildingUpPlaysTheStoreysFromTheGroundEachAfterTheOneBelow) {
  CacheStoreys();
  struct Case {
    int middle_floors;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {0, {"f0 b0", "f1"}},
      {1, {"f0 b0", "f1 b1", "f2"}},
      {7, {"f0 b0", "f1 b1", "f2 b2", "f3 b3", "f4 b4", "f5 b5", "f6 b6", "f7 b7", "f8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.middle_floors);
    BuildAnimation stack(3, 1);
    stack.BuildFloors(&grid_, c.middle_floors);
    EXPECT_EQ(stack.GetFloorCount(), c.middle_floors + 2);
    EXPECT_EQ(stack.GetBackPieces().size(), static_cast<size_t>(c.middle_floors + 1));
    EXPECT_EQ(stack.GetMode(), BuildAnimation::kIdle);
    stack.Layout(TVec2(4, 5), TVec2(0, 0), 9.0f);
    int frames = 0;
    EXPECT_EQ(Run(stack, BuildAnimation::kBuildingUp, &frames), c.steps);
    EXPECT_EQ(stack.GetMode(), BuildAnimation::kFinished);
    // Each storey rises in six frames of 30 ms before the next starts.
    EXPECT_GE(frames * 16, (c.middle_floors + 2) * 6 * 30);
    EXPECT_LE(frames * 16, (c.middle_floors + 2) * 7 * 30 + 16);
    EXPECT_EQ(Playing(stack), "");
  }
}

TEST_F(BuildAnimationTest, TearingDownStartsWithTheTopAloneAndEndsIdle) {
  CacheStoreys();
  BuildAnimation stack(3, 1);
  stack.BuildFloors(&grid_, 1);
  stack.Layout(TVec2(4, 5), TVec2(0, 0), 9.0f);
  EXPECT_EQ(Run(stack, BuildAnimation::kTearingDown), (std::vector<std::string>{"f2", "f1 b1", "f0 b0"}));
  EXPECT_EQ(stack.GetMode(), BuildAnimation::kIdle);
  EXPECT_EQ(stack.GetCurrentFloor(), -1);
}

TEST_F(BuildAnimationTest, ATickWhileTheStoreyPlaysChangesNothingAndOtherModesAreOnlyStored) {
  CacheStoreys();
  BuildAnimation stack(3, 1);
  stack.BuildFloors(&grid_, 2);
  stack.Start(BuildAnimation::kBuildingUp);
  stack.Tick();
  Frame();
  stack.Tick();
  EXPECT_EQ(stack.GetCurrentFloor(), 0);
  EXPECT_EQ(Playing(stack), "f0 b0");
  stack.Start(7);
  EXPECT_EQ(stack.GetMode(), 7);
  for (int i = 0; i < 50; ++i) {
    Frame();
    stack.Tick();
  }
  EXPECT_EQ(stack.GetCurrentFloor(), 0);
}

// Each storey stands where the one below says the next sits (18 pixels
// up); the first pieces carry the building part's key, the front one
// drawn just after the back one, both beside the part's own sprites.
TEST_F(BuildAnimationTest, TheStackStandsOnItsCellWithThePartsKey) {
  CacheStoreys();
  BuildAnimation stack(12, 2);
  stack.BuildFloors(&grid_, 7);
  ASSERT_NE(stack.GetFirstFrontPiece(), nullptr);
  EXPECT_EQ(stack.GetFirstFrontPiece()->GetName(), TString("front0_12_2"));
  EXPECT_EQ(stack.GetFirstBackPiece()->GetName(), TString("back0_12_2"));
  for (const auto* pieces : {&stack.GetFrontPieces(), &stack.GetBackPieces()}) {
    for (size_t i = 1; i < pieces->size(); ++i) {
      const TVec3& at = (*pieces)[i]->GetDrawParams().matrix.row[2];
      EXPECT_EQ(at.x, 0.0f) << i;
      EXPECT_EQ(at.y, -18.0f * static_cast<float>(i)) << i;
      EXPECT_EQ(at.z, 1.0f);
    }
  }
  EXPECT_EQ(stack.GetFirstFrontPiece()->GetChildren().size(), 8u);
  EXPECT_EQ(stack.GetFirstBackPiece()->GetChildren().size(), 7u);

  struct Case {
    TVec2 cell, offset;
    float key;
    int layer;
  };
  for (const Case& c : {Case{TVec2(3, 4), TVec2(1, 2), 20.5f, 3}, Case{TVec2(10, 0), TVec2(0, 0), 4.25f, 0},
                        Case{TVec2(7, 7), TVec2(1.9f, 0.5f), 30.0f, 2}}) {
    stack.Layout(c.cell, c.offset, c.key);
    EXPECT_EQ(stack.GetCurrentFloor(), 0);
    for (IsoSprite* first : {stack.GetFirstFrontPiece(), stack.GetFirstBackPiece()}) {
      EXPECT_EQ(first->GetCell(), c.cell);
      EXPECT_EQ(first->GetDepthBias(), stack.GetFirstBackPiece()->GetDepthBias());
    }
    EXPECT_EQ(stack.GetFirstFrontPiece()->GetLayerInGrid(), c.layer - 5);
    EXPECT_EQ(stack.GetFirstBackPiece()->GetLayerInGrid(), c.layer + 5);
    EXPECT_NEAR(stack.GetFirstFrontPiece()->GetDepthKey(), c.key + 0.001f * static_cast<float>(c.layer - 5), 1e-4);
    EXPECT_NEAR(stack.GetFirstBackPiece()->GetDepthKey(), c.key + 0.001f * static_cast<float>(c.layer + 5), 1e-4);
  }
  // One entry each in the grid's depth map.
  EXPECT_EQ(grid_.GetDepthMap().size(), 2u);
  // Built again, the old stack leaves the grid.
  stack.BuildFloors(&grid_, 0);
  EXPECT_EQ(grid_.GetDepthMap().size(), 2u);
}

TEST_F(BuildAnimationTest, WithoutItsAnimationsTheStackStillRunsAndBeforeItIsBuiltNothingHappens) {
  BuildAnimation unbuilt(1, 0);
  unbuilt.Start(BuildAnimation::kTearingDown);
  unbuilt.Tick();
  EXPECT_EQ(unbuilt.GetMode(), BuildAnimation::kIdle);
  EXPECT_EQ(unbuilt.GetCurrentFloor(), -1);
  unbuilt.Layout(TVec2(1, 1), TVec2(0, 0), 2.0f);
  unbuilt.SetVisible(false);

  // Nothing cached: the storeys stand at the stack's foot and play nothing.
  BuildAnimation stack(1, 0);
  stack.BuildFloors(&grid_, 2);
  EXPECT_EQ(stack.GetFrontPieces()[3]->GetDrawParams().matrix.row[2].y, 0.0f);
  EXPECT_EQ(Run(stack, BuildAnimation::kBuildingUp), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(stack.GetMode(), BuildAnimation::kFinished);
  stack.SetVisible(false);
  EXPECT_FALSE(stack.GetFirstFrontPiece()->IsVisible());
  EXPECT_FALSE(stack.GetFirstBackPiece()->IsVisible());
}

}  // namespace
