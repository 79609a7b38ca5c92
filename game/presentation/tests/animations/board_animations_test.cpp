// Board and spinner animations over the generated assets on the hand-stepped
// clock: the spinner's states tick by tick for every space type (and types
// outside the board's), the 1000 ms hold on the game clock, one notice per
// run; a board animation that plays, one that is missing; listeners that
// start the next animation from the notice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/animated_sprite.h"
#include "game/presentation/board_animation.h"
#include "game/presentation/spinner_animation.h"
#include "game/presentation/tests/animations/animation_test_support.h"

namespace {

// Counts notices, and runs an action from inside one when given.
class NoticeCounter : public SpinnerAnimationListener, public BoardAnimationListener {
 public:
  void OnSpinnerDone() override { Notice(); }
  void OnBoardAnimationDone() override { Notice(); }
  int notices = 0;
  std::function<void()> on_notice;

 private:
  void Notice() {
    ++notices;
    if (on_notice) on_notice();
  }
};

// Consecutive equal entries as one, with how often each came.
struct StateRun {
  int state;
  int ticks;
};
std::vector<StateRun> StateRuns(const std::vector<int>& states) {
  std::vector<StateRun> runs;
  for (int s : states) {
    if (!runs.empty() && runs.back().state == s) {
      ++runs.back().ticks;
    } else {
      runs.push_back({s, 1});
    }
  }
  return runs;
}
std::vector<int> StatesOf(const std::vector<StateRun>& runs) {
  std::vector<int> states;
  for (const StateRun& r : runs) states.push_back(r.state);
  return states;
}

class BoardAnimationsTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    UseShippedAssets();
  }
  // The spinner's state right after Start and after each tick, until it is
  // idle again (at most max_ticks).
  std::vector<int> RunSpinner(SpinnerAnimation& spinner, int kind, int max_ticks = 500) {
    spinner.Start(kind, TVec2(300, 200));
    std::vector<int> states{spinner.GetState()};
    while (spinner.GetState() != SpinnerAnimation::kIdle && static_cast<int>(states.size()) < max_ticks) {
      Frame();
      spinner.Tick();
      states.push_back(spinner.GetState());
    }
    return states;
  }
};

TEST_F(BoardAnimationsTest, SpinnerStatesForEverySpaceType) {
  const std::vector<int> shown{1, 2, 3, 4, 5, 6, 7, 0};
  const std::vector<int> none{7, 0};
  struct Case {
    int kind;
    std::vector<int> states;
  };
  const Case cases[] = {{-1, none}, {0, none},  {1, shown}, {2, none}, {3, shown}, {4, shown},
                        {5, shown}, {6, shown}, {7, shown}, {8, shown}, {9, none}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SpinnerAnimation spinner;
    NoticeCounter listener;
    spinner.SetListener(&listener);
    const std::vector<StateRun> runs = StateRuns(RunSpinner(spinner, c.kind));
    EXPECT_EQ(c.states, StatesOf(runs));
    EXPECT_EQ(1, listener.notices);
    EXPECT_EQ(c.kind, spinner.GetKind());
    // Ticks past the end tell nobody again.
    Frame();
    spinner.Tick();
    EXPECT_EQ(1, listener.notices);
    if (c.states == shown) {
      // The hold: 1000 ms of 16 ms frames run out on the 63rd tick.
      EXPECT_EQ(63, runs[2].ticks);
      // Showing and hiding take the animations' time, the rest one tick.
      for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_GT(runs[i].ticks, 3) << "state " << runs[i].state;
      EXPECT_EQ(1, runs[5].ticks);
      EXPECT_EQ(1, runs[6].ticks);
      EXPECT_FALSE(spinner.GetFrameSprite()->IsVisible());
      EXPECT_FALSE(spinner.GetKindSprite()->IsVisible());
    } else {
      EXPECT_FALSE(spinner.GetFrameSprite());
      EXPECT_FALSE(spinner.GetKindSprite());
    }
  }
}

TEST_F(BoardAnimationsTest, SpinnerShowsOneSpriteAtATimeWhereItWasStarted) {
  SpinnerAnimation spinner;
  spinner.Start(5, TVec2(300, 200));
  const auto frame = spinner.GetFrameSprite();
  const auto kind = spinner.GetKindSprite();
  ASSERT_TRUE(frame && kind);
  for (const auto& sprite : {frame, kind}) {
    EXPECT_FLOAT_EQ(300, sprite->GetDrawParams().matrix.row[2].x);
    EXPECT_FLOAT_EQ(200, sprite->GetDrawParams().matrix.row[2].y);
  }
  struct Visible {
    bool frame, kind;
  };
  // On entering a state: 1, 5 and 6 the frame (its "Hide" has just ended on
  // entering 6), 2 to 4 the space's sprite, 7 neither.
  const Visible expected[] = {{false, false}, {true, false}, {false, true}, {false, true},
                              {false, true},  {true, false}, {true, false}, {false, false}};
  int last = -1;
  for (int tick = 0; tick < 400 && spinner.GetState() != 0; ++tick) {
    const int state = spinner.GetState();
    if (state != last) {
      SCOPED_TRACE(state);
      EXPECT_EQ(expected[state].frame, frame->IsVisible());
      EXPECT_EQ(expected[state].kind, kind->IsVisible());
      last = state;
    }
    Frame();
    spinner.Tick();
  }
  EXPECT_EQ(0, spinner.GetState());
}

// What a run shows tick by tick: the state, and each sprite's visibility,
// frame and place.
std::vector<std::string> SpinnerTrace(SpinnerAnimation& spinner, int kind, TVec2 point, std::function<void()> frame) {
  spinner.Start(kind, point);
  std::vector<std::string> trace;
  for (int tick = 0; tick < 500; ++tick) {
    std::string line = std::to_string(spinner.GetState());
    for (const auto& sprite : {spinner.GetFrameSprite(), spinner.GetKindSprite()}) {
      if (!sprite) continue;
      const TVec3& place = sprite->GetDrawParams().matrix.row[2];
      line += " " + std::to_string(sprite->IsVisible()) + "/" + std::to_string(sprite->GetCurrentFrame()) + "@" +
              std::to_string(place.x) + "," + std::to_string(place.y);
    }
    trace.push_back(line);
    if (spinner.GetState() == SpinnerAnimation::kIdle) break;
    frame();
    spinner.Tick();
  }
  return trace;
}

// A spinner started again, after a whole run or in the middle of one, of
// the same space type or another, shows what a new spinner shows.
TEST_F(BoardAnimationsTest, ASpinnerStartedAgainShowsWhatANewOneShows) {
  auto frame = [this] { Frame(); };
  for (int kind : {5, 8}) {
    SCOPED_TRACE(kind);
    SpinnerAnimation fresh;
    const std::vector<std::string> expected = SpinnerTrace(fresh, kind, TVec2(300, 200), frame);
    ASSERT_GT(expected.size(), 60u);
    SpinnerAnimation again;
    SpinnerTrace(again, 5, TVec2(10, 20), frame);
    EXPECT_EQ(expected, SpinnerTrace(again, kind, TVec2(300, 200), frame));
    // Cut short in the hold, or while the frame spins out.
    for (int ticks : {20, static_cast<int>(expected.size()) - 3}) {
      SpinnerAnimation cut;
      cut.Start(kind, TVec2(10, 20));
      for (int tick = 0; tick < ticks; ++tick) {
        Frame();
        cut.Tick();
      }
      EXPECT_EQ(expected, SpinnerTrace(cut, kind, TVec2(300, 200), frame)) << ticks;
    }
  }
}

TEST_F(BoardAnimationsTest, TheHoldRunsOnTheGameClock) {
  SpinnerAnimation spinner;
  spinner.Start(8, TVec2(0, 0));
  for (int tick = 0; tick < 200 && spinner.GetState() != SpinnerAnimation::kHolding; ++tick) {
    Frame();
    spinner.Tick();
  }
  ASSERT_EQ(SpinnerAnimation::kHolding, spinner.GetState());
  EXPECT_EQ(1000, spinner.GetHoldTimer());
  // 999 ms leave 1 ms: still holding; one more leaves 0.
  Frame(999);
  spinner.Tick();
  EXPECT_EQ(SpinnerAnimation::kHolding, spinner.GetState());
  Frame(1);
  spinner.Tick();
  EXPECT_EQ(SpinnerAnimation::kKindHiding, spinner.GetState());
}

TEST_F(BoardAnimationsTest, ASpinnerWithoutItsAnimationsEndsAtTheNextTick) {
  ClearVirtualFiles();  // no generated assets at all
  SpinnerAnimation spinner;
  NoticeCounter listener;
  spinner.SetListener(&listener);
  EXPECT_EQ((std::vector<int>{7, 0}), RunSpinner(spinner, 4));
  EXPECT_EQ(1, listener.notices);
}

TEST_F(BoardAnimationsTest, BoardAnimationPlaysThenReportsOnce) {
  BoardAnimation animation;
  NoticeCounter listener;
  animation.SetListener(&listener);
  animation.Start("characters/call_taxi/taxi", TVec2(120, 340));
  ASSERT_TRUE(animation.GetSprite());
  EXPECT_EQ(BoardAnimation::kPlaying, animation.GetState());
  EXPECT_TRUE(animation.GetSprite()->IsVisible());
  EXPECT_TRUE(animation.GetSprite()->IsPlaying(0));
  EXPECT_FLOAT_EQ(120, animation.GetSprite()->GetDrawParams().matrix.row[2].x);
  std::vector<int> states;
  for (int tick = 0; tick < 200 && animation.GetState() != 0; ++tick) {
    Frame();
    animation.Tick();
    states.push_back(animation.GetState());
  }
  EXPECT_EQ((std::vector<int>{1, 2, 0}), StatesOf(StateRuns(states)));
  // Twelve frames of 80 ms: about a second of playing.
  EXPECT_NEAR(960 / 16, StateRuns(states)[0].ticks, 2);
  EXPECT_FALSE(animation.GetSprite()->IsVisible());
  EXPECT_EQ(1, listener.notices);
}

// The auction's purchase effect plays "DoAnim" once, in about a second.
TEST_F(BoardAnimationsTest, PurchaseEffectPlaysAboutASecond) {
  BoardAnimation animation;
  animation.Start("characters/BuyingFX/buyingfx", TVec2(120, 340));
  ASSERT_TRUE(animation.GetSprite());
  std::vector<int> states;
  for (int tick = 0; tick < 200 && animation.GetState() != 0; ++tick) {
    Frame();
    animation.Tick();
    states.push_back(animation.GetState());
  }
  EXPECT_NEAR(1000 / 16, StateRuns(states)[0].ticks, 4);
}

TEST_F(BoardAnimationsTest, AMissingBoardAnimationReportsAtTheNextTick) {
  BoardAnimation animation;
  NoticeCounter listener;
  animation.SetListener(&listener);
  animation.Start("characters/nothing/here", TVec2(1, 2));
  EXPECT_EQ(BoardAnimation::kFinished, animation.GetState());
  EXPECT_FALSE(animation.GetSprite());
  EXPECT_TRUE(animation.GetPoint() == TVec2(1, 2));
  animation.Draw();  // nothing to draw
  animation.Tick();
  EXPECT_EQ(BoardAnimation::kIdle, animation.GetState());
  EXPECT_EQ(1, listener.notices);
  animation.Tick();
  EXPECT_EQ(1, listener.notices);
}

TEST_F(BoardAnimationsTest, ANoticeMayStartTheNextAnimation) {
  // The listener starts the next run from inside the notice: it runs as
  // a run of its own, not cut short by the one that ended.
  BoardAnimation animation;
  SpinnerAnimation spinner;
  NoticeCounter listener;
  animation.SetListener(&listener);
  spinner.SetListener(&listener);
  listener.on_notice = [&] {
    if (listener.notices == 1) animation.Start("characters/nothing/here", TVec2());
    if (listener.notices == 2) spinner.Start(2, TVec2());
  };
  animation.Start("characters/nothing/here", TVec2());
  animation.Tick();
  EXPECT_EQ(BoardAnimation::kFinished, animation.GetState());
  animation.Tick();
  EXPECT_EQ(2, listener.notices);
  EXPECT_EQ(SpinnerAnimation::kDone, spinner.GetState());
  spinner.Tick();
  EXPECT_EQ(3, listener.notices);
}

}  // namespace
