/*
 * Checks the player object and the save data it wraps: computer player and advisor, holdings,
 * building rights, worth, cash, achievements, statistics and the reset between turns. Some tests
 * wrap a bare PlayerData in a Player, which then has no seat; those that need districts, pieces or
 * cards make a full game. Many set a value through one side and read it through the other, because
 * the two have to agree.
 */
#include "game/rules/player.h"

#include <gtest/gtest.h>

#include "game/rules/card.h"
#include "game/rules/player_stats.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"
#include "model_fixture.h"

namespace {

TEST(Player, ComputerPlayerAndAdvisorFollowTheData) {
  InstallFakeComputerPlayers();
  struct Case {
    bool ai, advisor;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    PlayerData data;
    // Calling the mutable accessor is enough to make the message present, even with no field set.
    // It must happen before the Player is constructed, which creates its computer player and
    // advisor from what is there.
    if (c.ai) data.mutable_ai();
    if (c.advisor) data.mutable_advisor();
    Player player(&data);
    EXPECT_EQ(player.GetAI() != nullptr, c.ai);
    EXPECT_EQ(player.GetAdvisor() != nullptr, c.advisor);
    EXPECT_EQ(player.GetIndex(), -1);
    EXPECT_NE(player.GetStats(), nullptr);
  }
}

TEST(Player, AdvisorStandsInWithoutLosingTheComputerPlayer) {
  InstallFakeComputerPlayers();
  PlayerData human_data;
  human_data.mutable_advisor();
  Player human(&human_data);
  human.UseAdvisorAsAI(true);
  EXPECT_EQ(human.GetAI(), human.GetAdvisor());
  human.UseAdvisorAsAI(false);
  EXPECT_EQ(human.GetAI(), nullptr);

  PlayerData both_data;
  both_data.mutable_ai();
  both_data.mutable_advisor();
  Player both(&both_data);
  // Kept from before the switch, so that the last check can prove the same object comes back and
  // not a new one.
  ComputerPlayer* own = both.GetAI();
  EXPECT_EQ(own, both.GetOwnComputerPlayer());
  both.UseAdvisorAsAI(true);
  both.UseAdvisorAsAI(false);
  EXPECT_EQ(both.GetAI(), own);
}

TEST(Player, HoldingsAreKeptOnce) {
  auto model = MakeGame(2);
  Player* p = model->GetPlayer(1);
  District* d = model->GetDistrictById(4);
  p->AddDistrict(d);
  p->AddDistrict(d);
  EXPECT_EQ(p->CountDistricts(), 1);
  EXPECT_EQ(p->GetData()->owned_district_ids_size(), 1);
  EXPECT_EQ(d->GetOwner(), p);
  // The save data names the owner by player index, here 1.
  EXPECT_EQ(d->GetData()->owner_id(), 1);

  Card* card = model->GetCardById(4);
  p->AddCard(card);
  p->AddCard(card);
  EXPECT_EQ(p->GetCards().size(), 1u);
  EXPECT_EQ(p->FindCard(card->GetType()), card);
  p->RemoveCard(card);
  EXPECT_EQ(p->FindCard(card->GetType()), nullptr);
  EXPECT_EQ(p->GetData()->owned_chance_card_ids_size(), 0);
}

TEST(Player, SpecialBuildMask) {
  struct Case {
    std::vector<int> owned;
    std::vector<std::pair<int, int>> pieces;  // district, type
    int mask;
  } cases[] = {
      {{0, 1}, {}, 0x140},
      {{0, 1, 2, 3, 4}, {}, 0x340},
      {{2, 3}, {}, 0x100},
      {{0}, {}, 0},
      {{0, 1}, {{0, kStadium}}, 0x40},
      {{0, 1, 2, 3, 4}, {{1, kSkyscraper}, {3, kKestraneTower}}, 0x140},
  };
  // Two districts of one group give 0x100, a whole group adds 0x40 and two whole groups add 0x200.
  // Districts 0 and 1 are all of group 0, hence 0x140, while 2 and 3 are only part of group 1,
  // hence 0x100. A stadium on district 0 takes 0x100 away. In the last case the tower removes
  // 0x200, but 0x40 stays because group 1 has no skyscraper yet.
  for (const Case& c : cases) {
    auto model = MakeGame(1);
    for (int id : c.owned) model->GetPlayer(0)->AddDistrict(model->GetDistrictById(id));
    for (auto [district, type] : c.pieces) AttachPiece(*model, district, type);
    EXPECT_EQ(model->GetPlayer(0)->GetSpecialBuildMask(nullptr), c.mask);
  }
}

TEST(Player, CanBuildAndCanBuildSpecial) {
  auto model = MakeGame(1);
  Player* p = model->GetPlayer(0);
  EXPECT_TRUE(p->CanBuild());  // railroad pieces are left
  EXPECT_FALSE(p->CanBuildSpecial());
  p->GetData()->set_trade_united(true);
  // With trade_united set, building is refused until the trade unit value is raised to 2.
  EXPECT_FALSE(p->CanBuild());
  p->GetData()->set_trade_unit_value(2);
  EXPECT_TRUE(p->CanBuild());
  Give(*model, 0, {0, 1});
  EXPECT_TRUE(p->CanBuildSpecial());
}

TEST(Player, WorthCountsUnmortgagedRentsWithDoubling) {
  auto model = MakeGame(1);
  Player* p = model->GetPlayer(0);
  p->SetMoney(1000);
  Give(*model, 0, {2});
  model->GetDistrictById(2)->GetData()->set_mortgage_value(500);
  EXPECT_EQ(p->GetWorth(), 1000);
  Give(*model, 0, {0, 1});
  AttachPiece(*model, 1, kSkyscraper);
  // The skyscraper doubles both rents of the whole group, 20 and 40, which adds 120. District 2 is
  // owned but still mortgaged and adds nothing.
  EXPECT_EQ(p->GetWorth(), 1000 + 2 * 20 + 2 * 40);
  p->SetMoney(-5000);
  // Debt is not cut off at zero: the worth is -4880.
  EXPECT_EQ(p->GetWorth(), -5000 + 120);
}

TEST(Player, MoneyIsSignedAndHighestCashRisesOnlyOnSignedIncrease) {
  PlayerData data;
  Player p(&data);
  EXPECT_EQ(p.GetMoney(), 37700);
  p.SetMoney(-250);
  EXPECT_EQ(p.GetMoney(), -250);
  // Read as an unsigned 32-bit number, -250 would be 4294967046 and beat 37700, so the comparison
  // has to be signed.
  p.RaiseHighestCash();
  EXPECT_EQ(data.persistent_stats().highest_cash(), 37700u);
  p.SetMoney(40000);
  p.RaiseHighestCash();
  EXPECT_EQ(data.persistent_stats().highest_cash(), 40000u);
}

TEST(Player, UpperCaseNameTouchesAsciiOnly) {
  PlayerData data;
  data.set_name("J\xc3\xa9r\xc3\xb4me d'Arc 42");  // Jérôme
  Player p(&data);
  // The accented letters are two-byte UTF-8 sequences with bytes above 0x7F, which must pass
  // unchanged; converting them byte by byte could break the text. The stored name keeps its case.
  EXPECT_EQ(p.GetUpperCaseName(), "J\xc3\xa9R\xc3\xb4ME D'ARC 42");
  EXPECT_EQ(data.name(), "J\xc3\xa9r\xc3\xb4me d'Arc 42");
}

TEST(Player, Achievements) {
  PlayerData data;
  Player p(&data);
  p.SetAchievement(3);
  p.SetAchievement(35);  // bit 3 again
  p.SetAchievement(31);
  EXPECT_EQ(p.GetAchievements(), (1u << 3) | (1u << 31));
  EXPECT_TRUE(p.HasAchievement(31));
  EXPECT_FALSE(p.HasAchievement(4));
  // Takes a whole mask, unlike SetAchievement, which takes a bit number: 0x10 is achievement 4.
  p.SetAchievements(0x10);
  EXPECT_TRUE(p.HasAchievement(4));
}

TEST(Player, Stats) {
  PlayerData data;
  Player p(&data);
  PlayerStats* stats = p.GetStats();
  stats->AddBuildCount(kStadium);
  stats->AddBuildCount(kStadium);
  stats->AddBuildCount(kResidential);
  EXPECT_EQ(stats->GetBuildCount(kStadium), 2);
  EXPECT_EQ(stats->GetBuildCount(kResidential), 1);
  EXPECT_EQ(stats->GetBuildCount(kPark), 0);
  data.mutable_volatile_stats()->set_dealed_with_players(0b1110);
  // The argument is the player's own seat, whose bit is not required: seats 1, 2 and 3 are set,
  // which is enough for seat 0. Seat 1 fails because bit 0 is missing.
  EXPECT_TRUE(stats->HasDealtWithAll(0));
  EXPECT_FALSE(stats->HasDealtWithAll(1));
  // Three players can never have dealt with all four seats.
  data.mutable_volatile_stats()->set_dealed_with_players(0b0110);
  EXPECT_FALSE(stats->HasDealtWithAll(0));
}

TEST(Player, ResetTurnFlags) {
  auto model = MakeGame(2);
  Player* p = model->GetPlayer(0);
  // The computer player is needed for the last check, which asks the fake how often it was told
  // that a turn ended.
  p->CreateAI();
  PlayerData* d = p->GetData();
  d->set_double_dice_count(2);
  d->set_finished_turn(true);
  d->set_trade_unit_value(3);
  d->set_trade_united(true);
  d->set_creditor_id(1);
  d->set_creditor_claim(500);
  d->mutable_ai()->mutable_turn_memory()->set_intervention_tried(true);
  p->SetDice(3, 4);
  EXPECT_EQ(model->ResetTurnFlags(), 2);
  // Starting at -1 shows that GetDice really writes both values, since untouched ones would add up
  // to -2.
  int d1 = -1, d2 = -1;
  p->GetDice(&d1, &d2);
  EXPECT_EQ(d1 + d2, 0);
  EXPECT_EQ(d->double_dice_count(), 0u);
  EXPECT_FALSE(d->finished_turn());
  EXPECT_EQ(d->trade_unit_value(), 0);
  EXPECT_FALSE(d->trade_united());
  EXPECT_EQ(d->creditor_id(), -1);
  EXPECT_EQ(d->creditor_claim(), 0);
  EXPECT_FALSE(d->ai().turn_memory().intervention_tried());
  EXPECT_EQ(FakeOf(p)->turns_ended, 1);
}

}  // namespace
