// The pictures the game screen loads for play: each is among the build's
// assets, loads, and is the very picture its user's own request then gets.
#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/animated_texture.h"
#include "engine/render/texture.h"
#include "engine/windows/tests/support/recording_display.h"
#include "game/presentation/play_pictures.h"

namespace {

// Scans the two asset folders the pictures come from into an emptied virtual file table before
// each test, and empties it again afterwards, so that a lookup cannot succeed through files
// another test left registered.
class PlayPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearVirtualFiles();
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/hud", "hud/");
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/characters", "characters/");
  }
  void TearDown() override { ClearVirtualFiles(); }

  FakePlatform platform_;
  RecordingDisplay display_;
  TAssetManager assets_;
};

TEST_F(PlayPicturesTest, EachLoadsAndIsWhatItsUserGets) {
  PlayPictures pictures;
  // LoadStep returns whether anything is left to load, so false means finished.
  EXPECT_FALSE(pictures.LoadStep(1000000)) << "one ample step loads them all";
  EXPECT_EQ(pictures.GetLoadedCount(), PlayPictures::GetCount());
  for (size_t i = 0; i < PlayPictures::GetCount(); ++i) {
    const char* name = PlayPictures::GetName(i);
    SCOPED_TRACE(name);
    if (PlayPictures::IsAnimation(i)) {
      const auto animation = TAnimatedTexture::Get(name, TString(), TString());
      ASSERT_TRUE(animation);
      EXPECT_GT(animation->GetFrameCount(), 0);
      // One count is the shared pointer of this scope and the other is the one that pictures
      // keeps. A fresh load held by nobody else would count 1.
      EXPECT_EQ(animation.use_count(), 2) << "the held animation, not a second load";
    } else {
      const auto image = TTexture::Get(name);
      ASSERT_TRUE(image);
      EXPECT_GT(image->GetWidth(), 0);
      EXPECT_EQ(image.use_count(), 2) << "the held picture, not a second load";
    }
  }
}

TEST_F(PlayPicturesTest, ZeroBudgetLoadsOneAStepAndReleaseStartsOver) {
  PlayPictures pictures;
  size_t calls = 0;
  bool more = true;
  // A zero budget still loads one item, so with N pictures the calls up to N - 1 return true and
  // call N returns false. The assertion on calls inside the loop ends the test if LoadStep keeps
  // returning true.
  while (more) {
    more = pictures.LoadStep(0);
    ++calls;
    EXPECT_EQ(pictures.GetLoadedCount(), calls) << "one item a step";
    ASSERT_LE(calls, PlayPictures::GetCount());
  }
  EXPECT_EQ(calls, PlayPictures::GetCount());
  // The same object is used again after the release, to show that the step position goes back to
  // the start along with the count.
  pictures.Release();
  EXPECT_EQ(pictures.GetLoadedCount(), 0u);
  EXPECT_FALSE(pictures.LoadStep(1000000));
  EXPECT_EQ(pictures.GetLoadedCount(), PlayPictures::GetCount());
}

}  // namespace
