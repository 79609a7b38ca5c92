// The dice roll on the screen: the throw's log line, hints and mover by
// the dice, doubles and jail; a human waits for a click, a computer player
// and a throw after a double do not, and are offered no button.
#include "game/presentation/commands/qm_dice_roll_command.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/rules/choice_commands.h"

namespace {

class DiceRollTest : public PresenterTest {
 protected:
  void SetUpPlayer(int doubles_before, bool jailed, int turns_in_jail) {
    PlayerData* data = P(0)->GetData();
    data->set_double_dice_count(static_cast<uint32_t>(doubles_before));
    data->set_in_jail(jailed);
    data->set_turns_in_jail(static_cast<uint32_t>(turns_in_jail));
  }
};

TEST_F(DiceRollTest, TheThrowsLineHintAndMover) {
  struct Case {
    int a, b, doubles_before;
    bool jailed;
    int turns_in_jail;
    const char* line;
    int hints;
    bool sad;
  };
  const Case cases[] = {
      {2, 5, 0, false, 0, "3 p0 7", 0, false},          // a plain throw
      {4, 4, 0, false, 0, "4 p0 4 8", 1, false},        // first double: the double hint
      {4, 4, 1, false, 0, "4 p0 4 8", 1, false},        // second double: the second-double hint
      {4, 4, 2, false, 0, "5 p0", 0, true},             // third double: to jail, sad
      {3, 3, 0, true, 1, "6 p0 3", 1, false},           // a double in jail
      {1, 2, 0, true, 0, "7 p0", 0, true},              // no double in jail
      {1, 2, 0, true, 1, "7 p0", 0, true},              // no double on the second try
      // The third try: the jail counts it after the throw; the bail is
      // paid next, and the token moves by the throw.
      {1, 2, 0, true, 2, "9 p0 3", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OpenGame({SeatKind::kRandom, SeatKind::kComputer});
    SetUpPlayer(c.doubles_before, c.jailed, c.turns_in_jail);
    const int hints_before = Hints();
    QMDiceRollCommand roll(controller_, c.a, c.b);
    StepFrame(&roll);
    EXPECT_EQ(roll.GetStep(), QMDiceRollCommand::kWaitForClick) << "a human waits for the click";
    views_.action_bar.pressed = kActionDiceRoll;
    RunToDone(&roll);
    ASSERT_TRUE(roll.IsDone());
    // One line: the jail's, or the roll's.
    EXPECT_EQ(History(), std::vector<std::string>{c.line});
    EXPECT_EQ(Hints() - hints_before, c.hints + 1) << "the interrupt hint, and the double hints";
    EXPECT_EQ(Called("board mover 0 kind 4"), c.sad);
    EXPECT_TRUE(Called("panel0 rolled dice"));
    EXPECT_TRUE(Called("dice roll " + std::to_string(c.a) + " " + std::to_string(c.b)));
    TearDown();
    SetUp();
  }
}

TEST_F(DiceRollTest, AComputerPlayerAndAThrowAfterADoubleRollWithoutAClick) {
  for (bool computer : {true, false}) {
    OpenGame({computer ? SeatKind::kComputer : SeatKind::kRandom, SeatKind::kComputer});
    // The human's second throw of a turn after a double.
    if (!computer) SetUpPlayer(1, false, 0);
    QMDiceRollCommand roll(controller_, 2, 5);
    StepFrame(&roll);
    StepFrame(&roll);
    EXPECT_EQ(roll.GetStep(), QMDiceRollCommand::kStartRoll) << computer;
    EXPECT_EQ(Hints(), 0);
    // Nothing to click: no button under a computer's turn banner, and the
    // dice wait for no press.
    EXPECT_FALSE(Called("bar show 6")) << computer;
    EXPECT_FALSE(Called("dice wait")) << computer;
    EXPECT_LT(RunToDone(&roll), 20);
    TearDown();
    SetUp();
  }
}

// The rules have counted the throw before the presenter runs: a first
// throw's double (count 1, thrown double) is the turn's own throw and waits
// for the click; a throw after a double within the turn does not.
TEST_F(DiceRollTest, OnlyTheTurnsFirstThrowWaitsForTheClick) {
  struct Case {
    const char* name;
    int a, b, doubles_before;
    bool waits;
  };
  const Case cases[] = {
      {"a plain first throw", 2, 5, 0, true},
      {"a first-throw double", 4, 4, 0, true},
      {"a plain throw after a double", 2, 5, 1, false},
      {"a second double", 4, 4, 1, false},
      {"a third double", 4, 4, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenGame({SeatKind::kRandom, SeatKind::kComputer});
    SetUpPlayer(c.doubles_before, false, 0);
    QMDiceRollCommand roll(controller_, c.a, c.b);
    for (int frame = 0; frame < 10; ++frame) StepFrame(&roll);
    EXPECT_EQ(roll.GetStep() == QMDiceRollCommand::kWaitForClick, c.waits);
    TearDown();
    SetUp();
  }
}

TEST_F(DiceRollTest, AClickOnTheDiceStartsTheRoll) {
  OpenGame({SeatKind::kRandom, SeatKind::kComputer});
  QMDiceRollCommand roll(controller_, 2, 5);
  for (int frame = 0; frame < 30; ++frame) StepFrame(&roll);
  EXPECT_EQ(roll.GetStep(), QMDiceRollCommand::kWaitForClick);
  views_.dice.clicked = true;
  StepFrame(&roll);
  EXPECT_EQ(roll.GetStep(), QMDiceRollCommand::kStartRoll);
}

// Faces the dice cannot show roll nothing: the throw ends instead of
// waiting for a roll that never comes.
TEST_F(DiceRollTest, ARollTheDiceRefuseEndsAtOnce) {
  OpenGame({SeatKind::kComputer, SeatKind::kComputer});
  QMDiceRollCommand roll(controller_, 0, 9);
  EXPECT_LE(RunToDone(&roll), 3);
  EXPECT_TRUE(roll.IsDone());
}

}  // namespace
