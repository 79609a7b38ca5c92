// The opening roll: three seconds of flicker, three of the real throws and
// the starting player's name; the game's own random numbers untouched.
#include "game/presentation/commands/qm_determine_first_player_command.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "engine/foundation/game_random.h"

namespace {

TEST_F(PresenterTest, FirstPlayerFlickersThreeSecondsAndEndsAfterSix) {
  OpenGame({SeatKind::kComputer, SeatKind::kRandom});
  // The cases sit on both sides of each boundary: at 2999 ms the dice still flicker, at 3000 they
  // already show the throw.
  const std::pair<uint32_t, bool> cases[] = {{2999, true}, {3000, false}, {6000, false}, {6001, false}};
  for (auto [elapsed, flickering] : cases) {
    SCOPED_TRACE(elapsed);
    QMDetermineFirstPlayerCommand first(controller_);
    StepFrame(&first, 0);
    // Drops what the zero-length frame logged, so the counts below belong to the single frame that
    // carries the whole elapsed time.
    log_.clear();
    StepFrame(&first, elapsed);
    EXPECT_EQ(first.GetElapsed(), elapsed);
    EXPECT_EQ(Calls("panel1 dice").size(), flickering ? 1u : 0u);
    EXPECT_EQ(Called("panel1 rolled dice"), !flickering);
    EXPECT_EQ(first.IsDone(), elapsed >= QMDetermineFirstPlayerCommand::kDoneAfterMs);
    if (first.IsDone()) {
      EXPECT_TRUE(Called("panel1 hide dice"));
      EXPECT_TRUE(Called("panel0 intervention button"));
    }
  }
}

TEST_F(PresenterTest, FirstPlayerFlickerLeavesTheGamesRandomNumbers) {
  OpenGame({SeatKind::kComputer, SeatKind::kComputer});
  // Seeding twice with 77 puts the sequence back at its start; a number drawn by the presenter
  // would shift the last GameRand off the expected one.
  GameSrand(77);
  const int expected = GameRand();
  GameSrand(77);
  QMDetermineFirstPlayerCommand first(controller_);
  // Over 100 frames shows the opening roll really ran before the numbers are compared.
  EXPECT_GT(RunToDone(&first), 100);
  EXPECT_EQ(GameRand(), expected);
}

}  // namespace
