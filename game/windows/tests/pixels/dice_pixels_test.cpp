// The generated dice drawn by the dice view on OpenGL (xvfb-run with Mesa):
// a die shows while it rolls and comes to rest where its throw ends.
#include <gtest/gtest.h>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/foundation/virtual_paths.h"
#include "entity/tests/support/entity_pixel_test_support.h"
#include "game/windows/dice_view.h"

namespace {

class DicePixels : public EntityPixelTest {
 protected:
  void SetUp() override {
    EntityPixelTest::SetUp();
    if (IsSkipped()) return;
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/game_animated", "game_animated/");
  }
  // Frames of 16 ms for the view and the dice's scripts, then one drawn.
  void Step(DiceView& dice, int frames) {
    for (int i = 0; i < frames; ++i) {
      time_.Advance(16);
      platform_.tasks.Run(0);
      dice.Update(16);
    }
    Background(TVec4(0, 0, 0, 1));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->Begin2d();
    dice.Draw();
    Renderer()->End2d();
    Renderer()->EndDraw(false);
  }

  FakeEngineTime time_;
};

TEST_F(DicePixels, ARolledDieShowsAndRestsWhereItsThrowEnds) {
  DiceView dice;
  ASSERT_TRUE(dice.Roll(3, 5));
  Step(dice, 10);
  EXPECT_GT(LitPixels(0, 0, 800, 600), 60) << "a die mid-roll";
  Step(dice, 90);
  ASSERT_EQ(dice.GetPhase(), DiceView::kBothRolling);
  // Die 1 rests about (372, 278), die 2 (5 after 3) 50 right, 40 down: a
  // face 30 pixels wide and its shadow fill most of the box about each.
  EXPECT_GT(LitPixels(352, 258, 392, 298), 200);
  EXPECT_GT(LitPixels(402, 298, 442, 338), 200);
  EXPECT_EQ(LitPixels(0, 0, 300, 200), 0);
}

}  // namespace
