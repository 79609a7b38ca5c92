// The dice: where die 2 starts, which sounds a roll plays and when, the
// click flag and the roll's end.
#include "game/windows/dice_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "entity/animated_entity.h"
#include "game/base/tests/support/game_widget_fixture.h"

namespace {

// Steps the dice through a roll with hand-picked frame lengths and reads the phase, the dice's
// places and the sounds played. Roll starts a roll and Update drives it to kRollFinished, where
// both dice are hidden; IsRollDone then reports the end once and returns the view to idle. Apart
// from that, WaitForThrow arms a single press that counts as the throw.
class DiceViewTest : public GameWidgetTest {
 protected:
  // Adds up the plays of all four roll sounds, because a random number picks which one is heard.
  int RollSounds() {
    int count = 0;
    for (int i = 0; i < 4; ++i) count += Played(DiceView::kFirstRollSound + i);
    return count;
  }
  // Rolls and steps with the frame lengths until the roll ends (or the
  // lengths run out); answers the frames it took.
  int RollThrough(DiceView& dice, uint32_t face1, uint32_t face2, const std::vector<uint32_t>& frames) {
    EXPECT_TRUE(dice.Roll(face1, face2));
    int steps = 0;
    for (uint32_t ms : frames) {
      dice.Update(ms);
      ++steps;
      // Stops without calling IsRollDone, which would use up the end of the roll and hide it from
      // the test.
      if (dice.GetPhase() == DiceView::kRollFinished) break;
    }
    return steps;
  }
};

TEST_F(DiceViewTest, DieTwoStartsClearOfDieOne) {
  struct Case {
    int f1, f2;
    TVec2 place;
  };
  // In these rows the place goes with die 2's face: 3 and 5 give 50, 60, then 4 gives 0, 60, and
  // 1, 2 and 6 give 50, 40. Die 1's face doesn't settle it, as 2 and 6 each occur with two places.
  const std::vector<Case> cases = {{1, 3, {50, 60}}, {2, 3, {50, 60}}, {6, 5, {50, 60}}, {2, 4, {0, 60}},
                                   {4, 2, {50, 40}}, {3, 1, {50, 40}}, {6, 6, {50, 40}}};
  for (const Case& c : cases) {
    DiceView dice;
    // The first frame starts die 1 and the other seven add 7 * 16 = 112, enough to pass the 100 at
    // which die 2 starts.
    RollThrough(dice, c.f1, c.f2, {16, 16, 16, 16, 16, 16, 16, 16});
    ASSERT_EQ(dice.GetPhase(), DiceView::kBothRolling);
    EXPECT_EQ(dice.GetDie(1)->GetPosition().x, c.place.x) << c.f1 << c.f2;
    EXPECT_EQ(dice.GetDie(1)->GetPosition().y, c.place.y) << c.f1 << c.f2;
    EXPECT_TRUE(dice.GetDie(0)->IsVisible());
    EXPECT_TRUE(dice.GetDie(1)->IsVisible());
  }
}

TEST_F(DiceViewTest, ARollPlaysOneRollSoundAndADoubleOnlyOnEqualFaces) {
  struct Case {
    uint32_t f1, f2;
    int doubles;
  };
  for (const Case& c : std::vector<Case>{{3, 3, 1}, {3, 4, 0}}) {
    // Play counts run on through both cases, so each case compares with the count before it.
    const int rolls_before = RollSounds();
    const int doubles_before = Played(DiceView::kDoubleSound);
    DiceView dice;
    // Up to 400 frames of 16, or 6400 in all: an upper limit, since RollThrough stops at the end
    // of the roll.
    RollThrough(dice, c.f1, c.f2, std::vector<uint32_t>(400, 16));
    EXPECT_EQ(dice.GetPhase(), DiceView::kRollFinished);
    EXPECT_EQ(RollSounds() - rolls_before, 1) << c.f1 << c.f2;
    EXPECT_EQ(Played(DiceView::kDoubleSound) - doubles_before, c.doubles) << c.f1 << c.f2;
    EXPECT_FALSE(dice.GetDie(0)->IsVisible());
    EXPECT_FALSE(dice.GetDie(1)->IsVisible());
    EXPECT_TRUE(dice.IsRollDone());
    EXPECT_FALSE(dice.IsRollDone()) << "once per roll";
    EXPECT_EQ(dice.GetPhase(), DiceView::kIdle);
  }
}

TEST_F(DiceViewTest, AFrameFromFiveHundredPastTwoThousandSkipsTheRollSound) {
  // Frames: start die 1, pass 100 to start die 2, then 500 and a jump to
  // 2100 within phase 4.
  DiceView unequal;
  RollThrough(unequal, 3, 4, {16, 101, 500, 1600, 100, 100, 100, 100, 100});
  EXPECT_EQ(unequal.GetPhase(), DiceView::kRollFinished);
  EXPECT_EQ(RollSounds(), 0);

  DiceView equal;
  RollThrough(equal, 5, 5, {16, 101, 500, 1600, 100, 100, 100, 100, 100});
  EXPECT_EQ(Played(DiceView::kDoubleSound), 1);
  EXPECT_EQ(RollSounds(), 1) << "the frame after the double plays it";
}

TEST_F(DiceViewTest, TheRollSoundComesFromThePlatformsGenerator) {
  DiceView dice;
  // These frames stop at 400, short of the 500 where the sound is due, so the random number can
  // still be set; the next 101 make 501.
  RollThrough(dice, 1, 2, {16, 101, 400});
  platform_.next_random = 6;  // 6 & 3 = 2: the third roll sound
  dice.Update(101);
  EXPECT_EQ(Played(DiceView::kFirstRollSound + 2), 1);
  EXPECT_EQ(RollSounds(), 1);
}

TEST_F(DiceViewTest, FacesOutsideOneToSixAreRefused) {
  DiceView dice;
  // The last pair is the largest uint32_t, what -1 becomes when converted, so the range check must
  // hold at that end as well.
  for (auto [f1, f2] : std::vector<std::pair<uint32_t, uint32_t>>{{0, 3}, {3, 7}, {0, 7}, {4294967295u, 1}}) {
    EXPECT_FALSE(dice.Roll(f1, f2));
    EXPECT_EQ(dice.GetPhase(), DiceView::kIdle);
  }
  EXPECT_TRUE(LogContains("faces 0, 7 refused"));
}

TEST_F(DiceViewTest, TheFirstPressAfterWaitingIsTheThrow) {
  DiceView dice;
  EXPECT_FALSE(dice.OnMouseDown(TPoint{1, 1})) << "dice not waiting for a throw take no press";
  dice.WaitForThrow();
  EXPECT_EQ(dice.GetPhase(), DiceView::kWaitingForThrow);
  EXPECT_FALSE(dice.IsClicked());
  EXPECT_TRUE(dice.OnMouseDown(TPoint{400, 300}));
  EXPECT_TRUE(dice.IsClicked());
  EXPECT_FALSE(dice.OnMouseDown(TPoint{400, 300})) << "later presses pass through";
}

// Thrown by the action bar's button, the dice were never clicked: the press
// after the roll is the pop-up's, not a throw's.
TEST_F(DiceViewTest, ARollStartedWithoutAClickTakesNoPress) {
  DiceView dice;
  dice.WaitForThrow();
  ASSERT_TRUE(dice.Roll(2, 5));
  EXPECT_FALSE(dice.OnMouseDown(TPoint{400, 300})) << "while rolling";
  // The limit of 200 frames keeps a roll that never ends from hanging the test. IsRollDone in the
  // condition also takes the view back to idle.
  for (int frame = 0; frame < 200 && !dice.IsRollDone(); ++frame) dice.Update(16);
  EXPECT_FALSE(dice.OnMouseDown(TPoint{400, 300})) << "after the roll";
  EXPECT_FALSE(dice.IsClicked());
}

}  // namespace
