// The trade-unit wheel drawn on OpenGL (xvfb-run with Mesa): nothing before
// it starts, then the 160 x 160 wheel at (320, 220), a different face for
// each value it stops on.
#include <gtest/gtest.h>

#include <set>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "entity/tests/support/entity_pixel_test_support.h"
#include "game/windows/trade_unit_view.h"

namespace {

// Draws a TradeUnitView on a black background and reads the pixels back. Each value gets a fresh
// wheel, which is checked before its start, while turning and at rest; the resting pictures are
// then compared through BoxPrint.
class TradeUnitPixels : public EntityPixelTest {
 protected:
  void SetUp() override {
    EntityPixelTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one must stop too before
    // loading assets.
    if (IsSkipped()) return;
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/game_static", "game_static/");
  }
  void Draw(TradeUnitView& wheel) {
    // Clearing to black first means that any lit pixel comes from the wheel.
    Background(TVec4(0, 0, 0, 1));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->Begin2d();
    wheel.Draw();
    Renderer()->End2d();
    Renderer()->EndDraw(false);
  }
  // The wheel's box folded into one number, to tell faces apart.
  uint64_t BoxPrint() {
    uint64_t print = 1469598103934665603ull;
    // Every fourth pixel each way gives 40 x 40 samples. The multiplication after each one makes
    // the result depend on their order as well as their colours.
    for (int y = kTop; y < kTop + kSize; y += 4) {
      for (int x = kLeft; x < kLeft + kSize; x += 4) print = (print ^ Pixel(x, y)) * 1099511628211ull;
    }
    return print;
  }

  static constexpr int kLeft = 320;
  static constexpr int kTop = 220;
  static constexpr int kSize = 160;
  FakeEngineTime time_;
};

TEST_F(TradeUnitPixels, TheWheelShowsInItsBoxWithOneFacePerValue) {
  std::set<uint64_t> faces;
  for (int32_t value = 0; value <= TradeUnitView::kHighestValue; ++value) {
    SCOPED_TRACE(value);
    TradeUnitView wheel(nullptr);
    Draw(wheel);
    EXPECT_EQ(LitPixels(0, 0, 800, 600), 0) << "nothing before the wheel starts";

    wheel.Start(TradeUnitViewInterface::kOnScreen, value);
    wheel.Update(16);
    Draw(wheel);
    EXPECT_GT(LitPixels(kLeft, kTop, kLeft + kSize, kTop + kSize), 1000) << "the wheel turning";

    // The limit of 400 updates, 6.4 seconds of 16 ms frames, turns a wheel that does not stop into
    // a failure below instead of an endless loop.
    for (int frame = 0; frame < 400 && wheel.GetPhase() != TradeUnitViewInterface::kResult; ++frame) wheel.Update(16);
    ASSERT_EQ(wheel.GetPhase(), TradeUnitViewInterface::kResult);
    Draw(wheel);
    EXPECT_GT(LitPixels(kLeft, kTop, kLeft + kSize, kTop + kSize), 1000);
    // The two pixels next to the box are left unchecked here and on the right.
    EXPECT_EQ(LitPixels(0, 0, 800, kTop - 2), 0) << "nothing above the box";
    EXPECT_EQ(LitPixels(kLeft + kSize + 2, 0, 800, 600), 0) << "nothing right of the box";
    faces.insert(BoxPrint());
  }
  // The set keeps equal prints once, so two values sharing a face would leave fewer than four.
  EXPECT_EQ(faces.size(), 4u) << "each value its own face";
}

}  // namespace
