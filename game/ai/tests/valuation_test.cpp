// District and card values, buying power, strategic districts and the
// search for a deal target.
#include "game/ai/tests/ai_fixture.h"
#include "game/rules/district_queries.h"

namespace {

// Checks the figures behind the computer players' choices: what a district or card is worth, how
// much can be spent, which districts are strategic and which one to ask for in a deal. Most tests
// arrange ownership and pieces and compare one returned number or district. The tables rebuild the
// game per row where rows would disturb each other, and the deal search is run under a set seed
// wherever its use of random draws could matter.
class ValuationTest : public AIFixture {
 public:
  // Player 0 holds two complete groups (0 and 7), so it gains nothing from
  // district 2 and the skyscraper-or-pair step cannot apply.
  void HoldTwoGroups() { Give(0, {0, 1, 20, 21}); }
};

TEST_F(ValuationTest, DistrictValueTable) {
  struct Case {
    const char* why;
    std::function<void(ValuationTest&)> setup;
    int district;
    int player;  // whose worth; -1 the AI's own
    // The sums are written out so each added part can be seen: for district 2 the base is its
    // price of 1000 plus its first rent of 60.
    float expected;
  };
  const std::vector<Case> cases = {
      {"plain: price + rent[0]", [](ValuationTest& t) { t.HoldTwoGroups(); }, 2, -1, 1060.0f},
      {"mortgaged: price only",
       [](ValuationTest& t) {
         t.HoldTwoGroups();
         // The rent of 60 drops out and the 500 passed to Mortgage is not subtracted, which leaves
         // the price of 1000.
         t.Mortgage(2, 500);
       },
       2, -1, 1000.0f},
      {"prison: removal cost 2000",
       [](ValuationTest& t) {
         t.HoldTwoGroups();
         // The removal cost can push the worth below zero: 1060 - 2000 = -940, and the result is
         // not raised to 0.
         t.Put(2, kPrison);
       },
       2, -1, 1060.0f - 2000.0f},
      {"rubbish dump: removal cost 1000",
       [](ValuationTest& t) {
         t.HoldTwoGroups();
         t.Put(2, kRubbishDump);
       },
       2, -1, 60.0f},
      {"railroad: parameter plus price",
       [](ValuationTest& t) {
         t.HoldTwoGroups();
         // The railroad is a flag on the district's data, unlike the pieces in the cases below,
         // which go through Put.
         t.D(2)->GetData()->set_railroad(true);
       },
       2, -1, 1060.0f + 500.0f + 1000.0f},
      {"bonus piece: parameter plus price",
       [](ValuationTest& t) {
         t.HoldTwoGroups();
         t.Put(2, kSchool);
       },
       2, -1, 1060.0f + 500.0f + 1000.0f},
      {"stadium piece: parameter plus price",
       [](ValuationTest& t) {
         t.HoldTwoGroups();
         t.Put(2, kStadium);
       },
       2, -1, 1060.0f + 2000.0f + 1000.0f},
      {"eager: a tenth of the price more",
       [](ValuationTest& t) {
         t.HoldTwoGroups();
         // A tenth of the price of 1000 adds 100 to the base of 1060.
         t.SetTraits(0, AIData::PERSONALITYTRAIT_EAGER);
       },
       2, -1, 1160.0f},
      {"big shot on green: the price again",
       [](ValuationTest& t) {
         t.HoldTwoGroups();
         t.SetTraits(0, AIData::PERSONALITYTRAIT_BIGSHOT);
       },
       17, -1, 3000.0f + 260.0f + 3000.0f},
      {"lagging behind the opponents' average district count",
       [](ValuationTest& t) { t.Give(1, {5, 6}); }, 2, -1, 1060.0f + 200.0f},
      {"completing a group: skyscraper gain",
       [](ValuationTest& t) { t.Give(0, {2, 3}); }, 4, -1, 1200.0f + 80.0f + 900.0f},
      {"pairing a group: stadium gain and pair bonus",
       [](ValuationTest& t) { t.Give(0, {2}); }, 3, -1, 1060.0f + 500.0f + 250.0f},
      // The skyscraper bit is already held through group 0: only the tower
      // is gained, and owning two of group 1 is no pair.
      {"second complete group: tower gain",
       [](ValuationTest& t) { t.Give(0, {0, 1, 2, 3}); }, 4, -1, 1280.0f + 1200.0f},
      {"big shot adds its tower share",
       [](ValuationTest& t) {
         t.Give(0, {0, 1, 2, 3});
         // The trait adds 600 to the same position as the case before, on top of the tower gain
         // and not in place of it.
         t.SetTraits(0, AIData::PERSONALITYTRAIT_BIGSHOT);
       },
       4, -1, 1280.0f + 1200.0f + 600.0f},
      {"owner with a skyscraper in the group doubles the rent",
       [](ValuationTest& t) {
         t.HoldTwoGroups();
         // The skyscraper stands on district 1, yet district 0 in the same group gains from it:
         // its rent of 20 counts twice, giving 600 + 40.
         t.Put(1, kSkyscraper);
       },
       0, -1, 600.0f + 40.0f + 0.0f},
      {"valued for the other player: its gains and its lag count",
       [](ValuationTest& t) {
         t.HoldTwoGroups();
         // District 3 makes district 2 a pair for player 1, worth 500, and holding one district
         // against four adds 200. Judged for player 0, the same district would get neither.
         t.Give(1, {3});
       },
       2, 1, 1060.0f + 500.0f + 200.0f},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    c.setup(*this);
    // A null player asks for the AI's own valuation, and -1 in the table stands for that.
    Player* judged = c.player < 0 ? nullptr : P(c.player);
    EXPECT_FLOAT_EQ(Ai(0)->DistrictValue(D(c.district), judged), c.expected) << c.why;
  }
}

TEST_F(ValuationTest, CardValueTable) {
  Give(0, {0});
  Put(0, kResidentialTour);  // level 3: rent 400
  struct Case {
    int card_type;
    bool industrial;
    float expected;
  };
  const Case cases[] = {
      {kCardRentDodge, false, 100.0f}, {kCardTaxi, false, 200.0f},
      {kCardTaxDodge, false, 500.0f},  {kCardTaxDodge, true, 2000.0f},
      {kCardGetOutOfJail, false, 500.0f},
  };
  for (const Case& c : cases) {
    // The game is not rebuilt between these rows, so the industrial piece stays for the row after
    // it. The order of the rows therefore matters, and the count keeps a second piece from being
    // added.
    if (c.industrial && P(0)->CountIndustrialBuildings() == 0) Put(0, kIndustrial);
    Card* card = model_->FindCardOfType(c.card_type, 0);
    ASSERT_NE(card, nullptr);
    // The industrial piece raises the rent, but the taxi and rent-dodge
    // cases come first.
    EXPECT_FLOAT_EQ(Ai(0)->CardValue(card), c.expected) << "card type " << c.card_type;
  }
  // This was player 0's only district, so once it is mortgaged no rent is left to base the taxi
  // card's value on and it falls from 200 to 0.
  Mortgage(0, 400);
  EXPECT_FLOAT_EQ(Ai(0)->CardValue(model_->FindCardOfType(kCardTaxi, 0)), 0.0f)
      << "only unmortgaged districts count";
}

TEST_F(ValuationTest, BuyingPowerTable) {
  struct Case {
    const char* why;
    uint32_t traits;
    int money;
    float reserve;
    int mortgage;
    int expected;
  };
  // The gambler row ignores its reserve of 2500 and only loses the mortgage: 3000 - 500 = 2500. In
  // the fractional row 5000 - 2499.5 = 2500.5 becomes 2500, and 3000 - 4000 is raised to 0.
  const Case cases[] = {
      {"gambler spends all, less mortgages", AIData::PERSONALITYTRAIT_GAMBLER, 3000, 2500, 500,
       2500},
      {"reserve above the money", 0, 1000, 1500, 0, 0},
      {"reserve taken off", 0, 5000, 2500, 0, 2500},
      {"fractional reserve truncates toward zero", 0, 5000, 2499.5f, 0, 2500},
      {"mortgages below zero give 0", 0, 3000, 0, 4000, 0},
      {"negative money", AIData::PERSONALITYTRAIT_GAMBLER, -500, 0, 0, 0},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    SetTraits(0, c.traits);
    SetMoney(0, c.money);
    // Every row writes the reserve, so none depends on what an earlier row left in the parameters.
    params_.ParBuyPow04 = c.reserve;
    if (c.mortgage > 0) {
      Give(0, {5});
      Mortgage(5, c.mortgage);
    }
    EXPECT_EQ(Ai(0)->BuyingPower(), c.expected) << c.why;
  }
}

TEST_F(ValuationTest, BuyingPowerIsTheSameForEveryRiskStrategy) {
  SetMoney(0, 9000);
  for (int risk = 0; risk <= 2; ++risk) {
    // Only the first strategy changes; the answer stays at 9000 - 2500 = 6500 for all three
    // values.
    Ai(0)->SetStrategies(risk, 0, 0, 0);
    EXPECT_EQ(Ai(0)->BuyingPower(), 9000 - 2500) << risk;
  }
}

TEST_F(ValuationTest, StrategicDistricts) {
  // Completing a group while skyscrapers are left.
  Give(0, {2, 3});
  EXPECT_TRUE(Ai(0)->IsStrategicDistrict(D(4)));
  // A lone district of a new group is not.
  EXPECT_FALSE(Ai(0)->IsStrategicDistrict(D(8)));
  // A schemer sees the district that would give an opponent a stadium.
  Give(1, {11});
  // The same district is asked about before and after the trait is set, so the trait alone
  // accounts for the change of answer.
  EXPECT_FALSE(Ai(0)->IsStrategicDistrict(D(12)));
  SetTraits(0, AIData::PERSONALITYTRAIT_SCHEMER);
  EXPECT_TRUE(Ai(0)->IsStrategicDistrict(D(12)));
}

TEST_F(ValuationTest, StrategicWithTwoGroupsAndAPieceOfTheGroup) {
  // Groups 0 and 7 are complete and district 5 is a single piece of group 2. District 6 shares
  // that group and district 8 does not, which separates the two answers.
  Give(0, {0, 1, 20, 21, 5});
  EXPECT_TRUE(Ai(0)->IsStrategicDistrict(D(6))) << "owns some of the group, two complete groups";
  EXPECT_FALSE(Ai(0)->IsStrategicDistrict(D(8)));
}

TEST_F(ValuationTest, FindDealTargetWithAMortgagedDistrictDrawsNothing) {
  Give(0, {2});
  Mortgage(2, 500);
  Give(1, {3});
  GameSrand(99);
  // The first value after seeding is noted and the seed set again. If the search drew even once,
  // the check at the end would see the second value instead.
  const int expected_next = GameRand();
  GameSrand(99);
  EXPECT_EQ(Ai(0)->FindDealTarget(), nullptr);
  EXPECT_EQ(GameRand(), expected_next);
}

TEST_F(ValuationTest, FindDealTargetAsksForTheTowerDistrictOnce) {
  Give(0, {0, 1, 2, 3});
  Give(1, {4});
  GameSrand(5);
  EXPECT_EQ(Ai(0)->FindDealTarget(), D(4));
  // The request is remembered by the AI, which is what makes the second search on an unchanged
  // board come back empty.
  Ai(0)->RequestNormalDeal(D(4));
  // Already asked for: the same district is not asked for again, and no
  // other district pairs or completes a group.
  EXPECT_EQ(Ai(0)->FindDealTarget(), nullptr);
}

TEST_F(ValuationTest, FindDealTargetRespectsTheCoolDownAndNeedsDistricts) {
  Give(1, {4});
  EXPECT_EQ(Ai(0)->FindDealTarget(), nullptr) << "owns nothing";
  EXPECT_TRUE(LogHas("AI >> Do I own districts?"));
  Give(0, {2, 3});
  // Finishing a deal starts a pause in which even a district that completes a group is not asked
  // for. After two ended turns the search finds it again.
  Ai(0)->OnDealFinished();
  EXPECT_EQ(Ai(0)->FindDealTarget(), nullptr);
  Ai(0)->EndTurn();
  Ai(0)->EndTurn();
  EXPECT_EQ(Ai(0)->FindDealTarget(), D(4)) << "completes group 1 (skyscraper)";
}

TEST_F(ValuationTest, FindDealTargetAsksForADistrictGivingAStadium) {
  Give(0, {5});
  Give(1, {6, 8});
  // The search may draw random values, so the seed is set to make the run repeatable.
  GameSrand(3);
  // District 6 makes two of group 2 (a stadium); district 8 gives nothing.
  EXPECT_EQ(Ai(0)->FindDealTarget(), D(6));
}

TEST_F(ValuationTest, PlaceBuildingPutsThePieceOnTheGridOnly) {
  Building* piece = model_->GetFreeBuilding(kResidential);
  ASSERT_NE(piece, nullptr);
  // The seed fixes where the piece lands, but the checks read its coordinates back and hold for
  // any cell of district 13.
  GameSrand(11);
  ASSERT_TRUE(Ai(0)->PlaceBuilding(piece, 13));
  EXPECT_EQ(RealEstateMap::GetDistrictAt(piece->GetX(), piece->GetY()), 13);
  const std::vector<int>* on_cell =
      model_->GetRealEstateMap().GetPiecesAt(piece->GetX(), piece->GetY());
  ASSERT_NE(on_cell, nullptr);
  // The cell must hold this piece alone, so the grid entry is neither missing nor doubled.
  EXPECT_EQ(*on_cell, std::vector<int>{piece->GetId()});
  EXPECT_TRUE(D(13)->GetBuildings().empty()) << "not attached to the district";
  EXPECT_FALSE(Ai(0)->PlaceBuilding(model_->GetFreeBuilding(kRailRoad), 13))
      << "a railroad is never placed";
}

}  // namespace
