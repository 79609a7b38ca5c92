// The trade-unit wheel: where it stops, how fast it turns, its sounds, the
// panel image in mode 1 and an early stop.
#include "game/windows/trade_unit_view.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "game/base/game_screen.h"
#include "game/windows/tests/support_panel.h"

namespace {

// Stands in for the game screen and remembers which listeners are registered, so a test can see
// the wheel sign on and off. As a set it does not tell a double registration from a single one.
class ListeningScreen : public GameScreen {
 public:
  void AddInputListener(InputListener* listener) override { listeners.insert(listener); }
  void RemoveInputListener(InputListener* listener) override { listeners.erase(listener); }
  // Returns a reference and therefore needs a member to refer to; the buffer itself stays null.
  const std::shared_ptr<ButtonBuffer>& GetButtonBuffer() const override { return buffer_; }
  RentView* GetRentView() const override { return nullptr; }
  std::set<InputListener*> listeners;

 private:
  std::shared_ptr<ButtonBuffer> buffer_;
};

class TradeUnitTest : public PanelTest {
 protected:
  struct Run {
    int frames = 0;
    std::set<uint32_t> intervals;
    // Stays at -1 if the result phase is never seen.
    int32_t result_picture = -1;
  };
  // 16 ms frames until the phase is done (at most a minute).
  Run Spin(TradeUnitView& wheel, int32_t mode, int32_t value) {
    Run run;
    wheel.Start(mode, value);
    // The limit keeps a wheel that never finishes from hanging the test: 3750 frames of 16 ms are
    // 60 s.
    while (wheel.GetPhase() != TradeUnitView::kDone && run.frames < 3750) {
      // Read before the update, so the interval in force at the very start is recorded too.
      run.intervals.insert(wheel.GetStepInterval());
      wheel.Update(kFrameMs);
      if (wheel.GetPhase() == TradeUnitView::kResult) run.result_picture = wheel.GetCurrent();
      ++run.frames;
    }
    return run;
  }
  // A member of the fixture, so it outlives the wheels that the tests create as locals and
  // register with it.
  ListeningScreen screen_;
};

TEST_F(TradeUnitTest, TheWheelStopsOnTheValueWithinRangeAfterSpeedingUp) {
  struct Case {
    int32_t value;
    int32_t stops_on;
  };
  // The wheel has four pictures, 0 to 3. Values outside are clamped and not wrapped: -1 stops on
  // 0, and both 7 and the largest int32_t stop on 3.
  for (const Case& c : std::vector<Case>{{-1, 0}, {0, 0}, {1, 1}, {3, 3}, {7, 3}, {2147483647, 3}}) {
    // The sound counts run on across the cases, so each case compares against its own starting
    // values.
    const int steps_before = Played(TradeUnitView::kStepSound);
    const int results_before = Played(TradeUnitView::kResultSound);
    TradeUnitView wheel(&screen_);
    const Run run = Spin(wheel, TradeUnitView::kOnScreen, c.value);
    EXPECT_EQ(wheel.GetPhase(), TradeUnitView::kDone) << c.value;
    EXPECT_EQ(wheel.GetTarget(), c.stops_on) << c.value;
    EXPECT_EQ(run.result_picture, c.stops_on) << c.value;
    // 2.5 s of spinning, at most one more turn of 4 x 50 ms, then 2 s held.
    EXPECT_GE(run.frames * 16, 2500 + 2000) << c.value;
    // The 66 is a step of 50 ms plus one frame of 16 ms. The limit comes to 2500 + 264 + 2000 + 64
    // = 4828 ms, or 301 whole frames, against at least 282 for the lower bound.
    EXPECT_LE(run.frames * 16, 2500 + 4 * 66 + 2000 + 64) << c.value;
    EXPECT_EQ(run.intervals, (std::set<uint32_t>{50, 100, 200})) << c.value;
    EXPECT_EQ(Played(TradeUnitView::kResultSound) - results_before, 1);
    EXPECT_GT(Played(TradeUnitView::kStepSound) - steps_before, 10);
    EXPECT_EQ(wheel.GetDrawnPicture(), -1) << "done: nothing drawn";
    // Reaching the done phase does not sign the wheel off; Stop does.
    EXPECT_TRUE(screen_.listeners.count(&wheel));
    wheel.Stop();
    EXPECT_FALSE(screen_.listeners.count(&wheel));
    EXPECT_FALSE(wheel.IsActive());
  }
}

// Each turn of the wheel is faster: the first turn's four steps take 200 ms
// each, the second turn's 100 ms, every later step 50 ms.
TEST_F(TradeUnitTest, TheWheelSpeedsUpTurnByTurn) {
  TradeUnitView wheel(&screen_);
  wheel.Start(TradeUnitView::kOnScreen, 0);
  // Finer than a frame, so that the gaps between steps can be measured closely.
  constexpr uint32_t kTickMs = 5;
  std::vector<uint32_t> gaps;
  uint32_t since_step = 0;
  int32_t shown = wheel.GetCurrent();
  // Twelve gaps are three turns of four steps. They take about 800 + 400 + 200 = 1400 ms, well
  // within the 2500 ms of spinning.
  while (wheel.GetPhase() == TradeUnitView::kSpinning && gaps.size() < 12) {
    wheel.Update(kTickMs);
    since_step += kTickMs;
    // A step is noticed by the change of the current picture.
    if (wheel.GetCurrent() == shown) continue;
    shown = wheel.GetCurrent();
    gaps.push_back(since_step);
    since_step = 0;
  }
  // Stops the test here if steps are missing, since the loop below compares all twelve.
  ASSERT_EQ(gaps.size(), 12u);
  const uint32_t expected[] = {200, 200, 200, 200, 100, 100, 100, 100, 50, 50, 50, 50};
  for (size_t i = 0; i < gaps.size(); ++i) {
    // A step comes in the first tick past its interval.
    EXPECT_GT(gaps[i], expected[i]) << "step " << i;
    // For a 200 ms step the gap may be 205 or 210 ms; exactly 200 would already fail the check
    // above.
    EXPECT_LE(gaps[i], expected[i] + 2 * kTickMs) << "step " << i;
  }
}

TEST_F(TradeUnitTest, OnAPanelItRunsTwiceAsFastAndPutsTheTokenBack) {
  auto* token = Add(root_, new TImage(true), TRect{0, 0, 40, 40});
  const std::shared_ptr<TTexture> own = TTexture::Get("menu/ico_mplayericon_d", 0);
  ASSERT_NE(own, nullptr);
  token->SetImage(own, 1.0f);
  TradeUnitView on_screen(&screen_);
  const int screen_frames = Spin(on_screen, TradeUnitView::kOnScreen, 2).frames;
  TradeUnitView on_panel(&screen_);
  // Set before Start, which swaps the token's picture at once, as the next checks show.
  on_panel.SetPanelImage(token);
  on_panel.Start(TradeUnitView::kOnPanel, 2);
  EXPECT_EQ(token->GetTexture(), on_panel.GetSmallTexture(TradeUnitView::kClosedWheel));
  EXPECT_NE(token->GetTexture(), nullptr);
  EXPECT_EQ(on_panel.GetDrawnPicture(), -1) << "mode 1 draws nothing on the screen";
  // Spin calls Start a second time while the token already shows the wheel. The last check
  // therefore also proves that a restart does not take the wheel's picture for the token's own.
  const int panel_frames = Spin(on_panel, TradeUnitView::kOnPanel, 2).frames;
  // On the screen a run takes roughly 282 to 301 frames, so about half of that is expected here,
  // with a tolerance of 20 on the doubled count.
  EXPECT_NEAR(panel_frames * 2, screen_frames, 20);
  // The token is back as soon as the wheel is done, without a call to Stop.
  EXPECT_EQ(token->GetTexture(), own);
}

TEST_F(TradeUnitTest, StoppedMidSpinTheTokenComesBackAndWithoutAnImageNoPanelIsTouched) {
  auto* token = Add(root_, new TImage(true), TRect{0, 0, 40, 40});
  const std::shared_ptr<TTexture> own = TTexture::Get("menu/ico_mplayericon_v", 0);
  token->SetImage(own, 1.0f);
  TradeUnitView wheel(&screen_);
  wheel.SetPanelImage(token);
  wheel.Start(TradeUnitView::kOnPanel, 1);
  // 30 frames are 480 ms, still in the middle of the spin.
  for (int i = 0; i < 30; ++i) wheel.Update(kFrameMs);
  EXPECT_NE(token->GetTexture(), own);
  wheel.Stop();
  EXPECT_EQ(token->GetTexture(), own);

  TradeUnitView bare(&screen_);
  // No panel image was set, so there is nothing to swap, yet the run must still reach its end.
  Spin(bare, TradeUnitView::kOnPanel, 3);
  bare.Stop();
  EXPECT_EQ(bare.GetPhase(), TradeUnitView::kDone);

  // The wheel also starts without a screen to register with.
  TradeUnitView drawn(nullptr);
  drawn.Start(TradeUnitView::kOnScreen, 1);
  EXPECT_EQ(drawn.GetDrawnPicture(), 3) << "spinning from picture 3";
  // The wheel does not claim the click, even while it is spinning.
  EXPECT_FALSE(drawn.OnMouseDown(TPoint{320, 240}));
}

}  // namespace
