// The one-phase presenters: the checkpoint and the players who leave.
#include <filesystem>

#include "game/presentation/commands/qm_checkpoint_command.h"
#include "game/presentation/commands/qm_desactivate_players_command.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/presentation/save_files.h"

namespace {

TEST_F(PresenterTest, CheckpointSavesTheQuickSaveAndHintsAHumanShortOfMoney) {
  struct Case {
    SeatKind seat;
    int32_t money;
    int hints;
  };
  // The limit is exclusive: a human with 9999 gets the hints and one with exactly 10000 gets none,
  // while a computer gets none even at 100.
  const Case cases[] = {{SeatKind::kRandom, 9999, 2}, {SeatKind::kRandom, 10000, 0}, {SeatKind::kComputer, 100, 0}};
  for (const Case& c : cases) {
    OpenGame({c.seat, SeatKind::kComputer});
    // A save left by an earlier case or run would satisfy the existence check below even if the
    // command wrote nothing.
    std::filesystem::remove(UserFile(kQuickSaveFile));
    P(0)->SetMoney(c.money);
    QMCheckpointCommand checkpoint(controller_, 2);
    RunToDone(&checkpoint, 1);
    EXPECT_EQ(Hints(), c.hints) << c.money;
    EXPECT_TRUE(std::filesystem::exists(UserFile(kQuickSaveFile)));
    // Rebuilds the fixture by hand between cases; the framework's own TearDown then matches the
    // last SetUp.
    TearDown();
    SetUp();
  }
}

TEST_F(PresenterTest, LeavingPlayersGoOnceTheTurnsRun) {
  OpenGame({SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer});
  // The mask holds one bit per seat: 0b010 is seat 1, and 0b110 below is seats 1 and 2.
  QMDesactivatePlayersCommand early(controller_, 0b010);
  RunToDone(&early, 1);
  EXPECT_TRUE(log_.empty()) << "before the opening roll is over";
  controller_->SetTurnFlow(true);
  QMDesactivatePlayersCommand later(controller_, 0b110);
  RunToDone(&later, 1);
  // Seat 1 still leaves here because the early command did not touch it, and the whole log is
  // compared, so lower seats must go first.
  EXPECT_EQ(log_, (std::vector<std::string>{"panel1 hide mover", "panel1 inactive", "board remove mover 1",
                                            "panel2 hide mover", "panel2 inactive", "board remove mover 2"}));
}

// A computer's bankruptcy is in the log: to his creditor, or to the bank.
TEST_F(PresenterTest, AComputersBankruptcyIsLoggedToWhoTakesWhatIsLeft) {
  OpenGame({SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer});
  controller_->SetTurnFlow(true);
  P(1)->GetData()->set_creditor_id(2);
  QMDesactivatePlayersCommand to_player(controller_, 0b010);
  RunToDone(&to_player, 1);
  ASSERT_FALSE(History().empty());
  EXPECT_EQ(History().back(), "76 p1 p2");
  // With -1 no player is the creditor, so the line names only the one leaving.
  P(2)->GetData()->set_creditor_id(-1);
  QMDesactivatePlayersCommand to_bank(controller_, 0b100);
  RunToDone(&to_bank, 1);
  EXPECT_EQ(History().back(), "75 p2");
}

}  // namespace
