// The presenters of an added piece, a railroad and a card changing hands:
// what each shows, says in the game log, plays and unlocks, for every
// player within the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/game_random.h"
#include "engine/foundation/string_table.h"
#include "game/presentation/commands/qm_add_building_command.h"
#include "game/presentation/commands/qm_add_railroad_command.h"
#include "game/presentation/commands/qm_card_transaction_command.h"
#include "game/presentation/commands/tests/build_presenter_support.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/player_stats.h"
#include "game/rules/transaction_cart.h"

namespace {

class PieceAddedTest : public BoardPresenterTest {
 protected:
  void OpenPieceGame(SeatKind builder = SeatKind::kRandom) {
    OpenBoardGame({builder, SeatKind::kComputer});
    ASSERT_FALSE(HasFatalFailure());
    Own(kBuildDistrict);
    model_->SetSelectedDistricts({kBuildDistrict});
  }
  District* Own(int id) {
    District* district = model_->GetDistrictById(id);
    district->SetOwner(P(0));
    P(0)->AddDistrict(district);
    return district;
  }
  // Adds the next free piece of the type to the selected district through
  // the presenter, its cart item costing the amount (none for 0); the piece.
  Building* Add(int type, int amount = 0) {
    Building* piece = model_->GetFreeBuilding(type);
    EXPECT_NE(piece, nullptr);
    if (amount > 0) model_->GetTransactionCart().AddItem(piece->GetId(), amount, kCartBuild);
    QMAddBuildingCommand command(controller_, piece->GetId(), model_->GetDistrictById(kBuildDistrict));
    StepFrame(&command);
    EXPECT_TRUE(command.IsDone());
    return piece;
  }
  // The achievements unlocked since the last call.
  std::vector<int> Unlocked() {
    std::vector<int> ids;
    const auto& queue = KestraneGame::Instance()->GetAchievementManager().GetQueue();
    for (size_t i = achievements_seen_; i < queue.size(); ++i) ids.push_back(queue[i].achievement_id);
    achievements_seen_ = queue.size();
    return ids;
  }
  void CheckBuildingAchievements(SeatKind builder);

  size_t achievements_seen_ = 0;
};

// Each piece type's log line, with the amount its cart item costs.
TEST_F(PieceAddedTest, EachTypeLogsItsLine) {
  OpenPieceGame();
  struct Case {
    int type;
    int amount;  // of its cart item
    const char* line;  // "" for none
  };
  const Case cases[] = {
      {kResidential, 1500, "61 p0 0 d1 1 1500"}, {kIndustrialDouble, 2400, "61 p0 1 d1 2 2400"},
      {kResidentialTour, 0, "61 p0 0 d1 3 0"},   {kSkyscraper, 3000, "62 p0 6 d1 3000"},
      {kStadium, 9, "62 p0 8 d1 2000"},          {kKestraneTower, 9, "62 p0 9 d1 7000"},
      {10, 0, "22 p0 10 d1"},                    {kPrison, 0, "22 p0 16 d1"},
      {kRailRoad, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    model_->GetData()->clear_history_entry();
    model_->GetTransactionCart().Clear();
    Add(c.type, c.amount);
    EXPECT_EQ(History(), *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
}

// The fixed sounds, and the random pick of the small pieces from the
// engine's generator: the game's stream (the dice) does not move.
TEST_F(PieceAddedTest, TheSoundsOfTheTypes) {
  const std::pair<int, int> fixed[] = {{kResidentialTour, 13}, {kIndustrialTour, 13}, {kKestraneTower, 13},
                                       {kSkyscraper, 11},      {kStadium, 12},        {10, 14},
                                       {13, 14},               {14, 21},              {17, 21}};
  for (const auto& [type, sound] : fixed) EXPECT_EQ(QMAddBuildingCommand::SoundOfType(type), sound) << type;
  GameSrand(7);
  const int dice = GameRand();
  GameSrand(7);
  std::set<int> picked;
  for (int i = 0; i < 200; ++i) {
    for (int type : {kResidential, kResidentialDouble, kIndustrial, kIndustrialDouble, kRailRoad}) {
      picked.insert(QMAddBuildingCommand::SoundOfType(type));
    }
  }
  EXPECT_EQ(picked, (std::set<int>{15, 16, 17, 18}));
  EXPECT_EQ(GameRand(), dice);
}

// The piece appears on its district with its construction, the sound plays
// and the action bar shows the allowance left.
TEST_F(PieceAddedTest, ThePieceAppearsWithItsConstruction) {
  OpenPieceGame();
  P(0)->GetData()->set_trade_united(true);
  P(0)->GetData()->set_trade_unit_value(3);
  const int before = Played(11);
  Building* piece = Add(kSkyscraper);
  EXPECT_TRUE(Logged("board attach " + std::to_string(piece->GetId()) + " on 1"));
  EXPECT_EQ(board_->View(piece->GetId())->State(), BuildingViewInterface::kConstruct);
  EXPECT_EQ(Played(11) - before, 1);
  EXPECT_TRUE(Logged("bar level 4"));
}

// A human earns the tower (3), two stadiums (7) and three districts at
// rent level 8 (13); a computer player earns nothing.
void PieceAddedTest::CheckBuildingAchievements(SeatKind builder) {
  const bool human = builder == SeatKind::kRandom;
  OpenPieceGame(builder);
  Add(kKestraneTower);
  Add(kStadium);
  EXPECT_EQ(Unlocked(), human ? std::vector<int>{3} : std::vector<int>{});
  Add(kStadium);
  EXPECT_EQ(Unlocked(), human ? std::vector<int>{7} : std::vector<int>{});
  // Two districts at level 8 and the selected one at 6.
  for (int id : {2, 3}) {
    for (int type : {kResidentialTour, kIndustrialTour, kResidentialDouble}) {
      Own(id)->AddBuilding(model_->GetFreeBuilding(type));
    }
  }
  for (int type : {kResidentialTour, kIndustrialTour}) {
    model_->GetDistrictById(kBuildDistrict)->AddBuilding(model_->GetFreeBuilding(type));
  }
  Add(kResidential);
  EXPECT_TRUE(Unlocked().empty());
  Add(kResidential);
  EXPECT_EQ(Unlocked(), human ? std::vector<int>{13} : std::vector<int>{});
}

TEST_F(PieceAddedTest, AHumanEarnsTheBuildingAchievements) { CheckBuildingAchievements(SeatKind::kRandom); }
TEST_F(PieceAddedTest, AComputerPlayerEarnsNoBuildingAchievement) {
  CheckBuildingAchievements(SeatKind::kComputer);
}

// The railroad's icon beside the district's space, its sound and line.
TEST_F(PieceAddedTest, TheRailroadShowsItsIcon) {
  OpenPieceGame();
  const District* district = model_->GetDistrictById(5);
  const int before = Played(QMAddRailroadCommand::kRailroadSound);
  QMAddRailroadCommand command(controller_, district->GetId(), false);
  StepFrame(&command);
  EXPECT_TRUE(command.IsDone());
  EXPECT_TRUE(Logged("board railroad icon " + std::to_string(district->GetPosition())));
  EXPECT_EQ(Played(QMAddRailroadCommand::kRailroadSound) - before, 1);
  EXPECT_EQ(History(), std::vector<std::string>{"43 p0 d5"});
}

class CardTransactionTest : public PieceAddedTest {
 protected:
  int CardOf(int type) const { return model_->FindCardOfType(type, 0)->GetId(); }
  void Move(int kind, int giver, int receiver, int card) {
    QMCardTransactionCommand command(controller_, kind, giver, receiver, card);
    StepFrame(&command);
    EXPECT_TRUE(command.IsDone());
  }
};

// Who gives and who receives which card: the icons, the lines, the deal
// achievement.
TEST_F(CardTransactionTest, IconsLinesAndTheDealAchievement) {
  OpenPieceGame();
  struct Case {
    const char* name;
    int kind;
    int giver;
    int receiver;
    int type;
    std::vector<std::string> calls;
    std::vector<std::string> lines;
    std::vector<int> achievements;
  };
  const Case cases[] = {
      {"a taxi drawn", 0, -1, 0, kCardTaxi, {"view0 show card 1"}, {"56 p0"}, {}},
      {"a tax dodge drawn", 0, -1, 0, kCardTaxDodge, {"view0 show card 2"}, {"55 p0"}, {}},
      {"a jail card drawn", 0, -1, 0, kCardGetOutOfJail, {"view0 show card 3"}, {"57 p0"}, {}},
      {"the rent dodge given", 0, 1, 0, kCardRentDodge, {"view1 hide card 0", "view0 show card 0"}, {"31 p0 p1"},
       {}},
      {"a taxi won in a deal", 1, 1, 0, kCardTaxi, {"view1 hide card 1", "view0 show card 1"}, {}, {19}},
      // The deal's own line names a traded card once (the achievement is
      // held already).
      {"the rent dodge won in a deal", 1, 1, 0, kCardRentDodge, {"view1 hide card 0", "view0 show card 0"}, {}, {}},
      {"a jail card won in a deal", 1, 1, 0, kCardGetOutOfJail, {"view1 hide card 3", "view0 show card 3"}, {}, {}},
      {"given back to the deck", 0, 0, -1, kCardTaxi, {"view0 hide card 1"}, {}, {}},
      // A bankrupt's card goes to his creditor: both are named.
      {"a jail card handed over", 0, 1, 0, kCardGetOutOfJail, {"view1 hide card 3", "view0 show card 3"},
       {"82 p1 p0 3"}, {}},
      // Free parking hands the rent dodge card to the lander, who holds it
      // already: nothing changes hands.
      {"the rent dodge to its holder", 0, 0, 0, kCardRentDodge, {"view0 hide card 0", "view0 show card 0"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int card = CardOf(c.type);
    if (c.giver >= 0) model_->TransferCard(-1, card, c.giver);
    log_.clear();
    model_->GetData()->clear_history_entry();
    Move(c.kind, c.giver, c.receiver, card);
    model_->TransferCard(c.receiver, card, -1);
    EXPECT_EQ(log_, c.calls);
    EXPECT_EQ(History(), c.lines);
    EXPECT_EQ(Unlocked(), c.achievements);
  }
}

// A human holding a card of every kind earns achievement 17.
TEST_F(CardTransactionTest, EveryKindHeldEarnsItsAchievement) {
  OpenPieceGame();
  for (int type : {kCardRentDodge, kCardTaxi, kCardTaxDodge}) Move(0, -1, 0, CardOf(type));
  EXPECT_TRUE(Unlocked().empty());
  Move(0, -1, 0, CardOf(kCardGetOutOfJail));
  EXPECT_EQ(Unlocked(), std::vector<int>{17});
}

// A card that no player can hold shows nothing.
TEST_F(CardTransactionTest, NotAHeldCardShowsNothing) {
  OpenPieceGame();
  log_.clear();
  Move(0, -1, 0, CardOf(kCardAuction));
  Move(0, -1, 0, 999);
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(History().empty());
}

// Every log line of these presenters has its text.
TEST_F(PieceAddedTest, TheirLogLinesHaveTheirStrings) {
  for (const char* key : {"log.landplanpermbuild", "log.landdodgerent", "log.chancefreebuild", "log.railroadbuild",
                          "log.chancetaxdodge", "log.chancetaxi", "log.chanceoutofjail", "log.cardhandover", "log.build",
                          "log.buildspecial"}) {
    EXPECT_NE(PresenterFrame::Text(key), TString(kMissingString)) << key;
  }
}

}  // namespace
