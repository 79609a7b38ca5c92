// The one-phase presenters: cards changing hands, the checkpoint, the wage
// line and the players who leave.
#include <filesystem>

#include "game/presentation/commands/qm_card_transaction_command.h"
#include "game/presentation/commands/qm_record_commands.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/presentation/save_files.h"
#include "game/rules/card.h"

namespace {

int CardOfType(GameModel* model, int type) { return model->FindCardOfType(type, 0)->GetId(); }

TEST_F(PresenterTest, CardsMoveTheirIconsAndLog) {
  OpenGame({SeatKind::kRandom, SeatKind::kRandom});
  struct Case {
    int giver, receiver, kind, type;
    std::vector<std::string> calls;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {-1, 0, QMCardTransactionCommand::kKindDrawn, kCardTaxi,
       {"view0 show card 1", "panel0 show part 1"}, {"56 p0", "31 p0 p-1"}},
      {-1, 0, QMCardTransactionCommand::kKindDrawn, kCardRentDodge,
       {"view0 show card 0", "panel0 show part 0"}, {"31 p0 p-1"}},
      {0, 1, QMCardTransactionCommand::kKindDealt, kCardRentDodge,
       {"view0 hide card 0", "panel0 hide part 0", "view1 show card 0", "panel1 show part 0"}, {"31 p1 p0"}},
      {1, -1, QMCardTransactionCommand::kKindDealt, kCardRentDodge, {"view1 hide card 0", "panel1 hide part 0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.calls));
    log_.clear();
    const size_t lines_before = History().size();
    QMCardTransactionCommand card(controller_, c.kind, c.giver, c.receiver, CardOfType(model_, c.type));
    RunToDone(&card, 1);
    EXPECT_EQ(log_, c.calls);
    const std::vector<std::string> history = History();
    EXPECT_EQ(std::vector<std::string>(history.begin() + static_cast<std::ptrdiff_t>(lines_before), history.end()),
              c.lines);
  }
}

TEST_F(PresenterTest, CardAchievementsGoToHumans) {
  OpenGame({SeatKind::kRandom, SeatKind::kComputer});
  // A card bought in a deal.
  QMCardTransactionCommand dealt(controller_, QMCardTransactionCommand::kKindDealt, -1, 0,
                                 CardOfType(model_, kCardTaxDodge));
  RunToDone(&dealt, 1);
  EXPECT_TRUE(P(0)->HasAchievement(QMCardTransactionCommand::kAchievementDealtCard));
  EXPECT_FALSE(P(0)->HasAchievement(QMCardTransactionCommand::kAchievementAllCards));
  // Every type held.
  for (int type : {kCardRentDodge, kCardTaxi}) model_->TransferCard(-1, CardOfType(model_, type), 0);
  QMCardTransactionCommand last(controller_, QMCardTransactionCommand::kKindDrawn, -1, 0,
                                CardOfType(model_, kCardGetOutOfJail));
  RunToDone(&last, 1);
  EXPECT_TRUE(P(0)->HasAchievement(QMCardTransactionCommand::kAchievementAllCards));
  // Never for a computer player.
  for (int type : {kCardRentDodge, kCardTaxi, kCardTaxDodge}) model_->TransferCard(0, CardOfType(model_, type), 1);
  QMCardTransactionCommand computer(controller_, QMCardTransactionCommand::kKindDealt, 0, 1,
                                    CardOfType(model_, kCardGetOutOfJail));
  RunToDone(&computer, 1);
  EXPECT_FALSE(P(1)->HasAchievement(QMCardTransactionCommand::kAchievementAllCards));
  EXPECT_FALSE(P(1)->HasAchievement(QMCardTransactionCommand::kAchievementDealtCard));
}

TEST_F(PresenterTest, CheckpointSavesTheQuickSaveAndHintsAHumanShortOfMoney) {
  struct Case {
    SeatKind seat;
    int32_t money;
    int hints;
  };
  const Case cases[] = {{SeatKind::kRandom, 9999, 2}, {SeatKind::kRandom, 10000, 0}, {SeatKind::kComputer, 100, 0}};
  for (const Case& c : cases) {
    OpenGame({c.seat, SeatKind::kComputer});
    std::filesystem::remove(UserFile(kQuickSaveFile));
    P(0)->SetMoney(c.money);
    QMCheckpointCommand checkpoint(controller_, 2);
    RunToDone(&checkpoint, 1);
    EXPECT_EQ(Hints(), c.hints) << c.money;
    EXPECT_TRUE(std::filesystem::exists(UserFile(kQuickSaveFile)));
    TearDown();
    SetUp();
  }
}

TEST_F(PresenterTest, WageLineStatesTheBaseWage) {
  OpenGame({SeatKind::kComputer, SeatKind::kComputer});
  QMCollectWageCommand wage(controller_);
  RunToDone(&wage, 1);
  EXPECT_EQ(History().back(), "13 p0 2000");
}

TEST_F(PresenterTest, LeavingPlayersGoOnceTheTurnsRun) {
  OpenGame({SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer});
  QMDesactivatePlayersCommand early(controller_, 0b010);
  RunToDone(&early, 1);
  EXPECT_TRUE(log_.empty()) << "before the opening roll is over";
  controller_->SetTurnFlow(true);
  QMDesactivatePlayersCommand later(controller_, 0b110);
  RunToDone(&later, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"panel1 hide mover", "panel1 inactive", "board remove mover 1",
                                            "panel2 hide mover", "panel2 inactive", "board remove mover 2"}));
}

}  // namespace
