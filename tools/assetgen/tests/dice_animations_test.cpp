// The dice the dice view plays, as the engine reads them: every function it
// names, each throw ending on its own face inside the screen before the
// view hides the die, and the panel faces.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/anim_anm_reader.h"
#include "engine/render/anim_data.h"
#include "engine/render/anim_xml_reader.h"
#include "tools/assetgen/tests/played_frames.h"

namespace {

class DiceAnimations : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearVirtualFiles();
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/game_animated", "game_animated/");
  }
  void TearDown() override { ClearVirtualFiles(); }
};

bool SameBox(const TAnimFrame& a, const TAnimFrame& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST_F(DiceAnimations, EveryThrowLandsOnItsFaceOnScreenInTime) {
  TAnimData data;
  // The view names the file with its extension: the chunked form.
  ASSERT_TRUE(ReadAnimAnm("game_animated/characters/dice/dice.anm", &data));
  const std::map<std::string, PlayedFrames> functions = ReadPlayedFrames(data.script.CStr());
  ASSERT_TRUE(functions.count("DoIdle"));
  ASSERT_FALSE(functions.at("DoIdle").frames.empty());
  std::vector<const TAnimFrame*> last_frames;
  for (int face = 1; face <= 6; ++face) {
    const std::string name = "Do" + std::to_string(face);
    SCOPED_TRACE(name);
    ASSERT_TRUE(functions.count(name));
    const PlayedFrames& played = functions.at(name);
    ASSERT_GT(played.frames.size(), 10u);
    // The view hides the second die 2.5 s after it starts.
    EXPECT_LE(played.frames.size() * played.delay_ms, 2400u);
    for (int f : played.frames) {
      ASSERT_GE(f, 1);
      ASSERT_LE(f, data.GetFrameCount());
      const TAnimFrame& frame = data.frames[f - 1];
      // The path is in the transforms: every frame placed on the 800 by
      // 600 screen, die 2 drawn up to (50, 60) further.
      ASSERT_TRUE(frame.HasTransform());
      EXPECT_GE(frame.transform[4], 20);
      EXPECT_LE(frame.transform[4] + 50, 780);
      EXPECT_GE(frame.transform[5], 20);
      EXPECT_LE(frame.transform[5] + 60, 580);
    }
    // It rests: the last frames show one picture, unturned at the end.
    const TAnimFrame& last = data.frames[played.frames.back() - 1];
    const TAnimFrame& before = data.frames[played.frames[played.frames.size() - 2] - 1];
    EXPECT_TRUE(SameBox(last, before));
    EXPECT_FLOAT_EQ(last.transform[0], 1);
    EXPECT_FLOAT_EQ(last.transform[1], 0);
    EXPECT_GE(data.frames[played.frames.front() - 1].transform[4], 500) << "thrown from the right";
    for (const TAnimFrame* other : last_frames) EXPECT_FALSE(SameBox(*other, last)) << "each face its own picture";
    last_frames.push_back(&last);
    EXPECT_EQ(last.w, 40);
    EXPECT_EQ(last.regx * 2, last.w);
  }
}

TEST_F(DiceAnimations, FixedDiceHoldTheSixFaces) {
  TAnimData data;
  ASSERT_TRUE(ReadAnimXml("game_animated/characters/dice/dice_fixed.xml", &data));
  ASSERT_EQ(data.GetFrameCount(), 6);
  for (const TAnimFrame& frame : data.frames) {
    EXPECT_EQ(frame.w, 24);
    EXPECT_EQ(frame.h, 24);
  }
}

}  // namespace
