// Taxi use and destinations, and the intervention answer.
#include "game/ai/intervention_decision.h"
#include "game/ai/taxi_decision.h"
#include "game/ai/tests/ai_fixture.h"
#include "game/rules/district_queries.h"

namespace {

// Checks when a computer player spends its taxi card, where it then goes, and that it declines to
// intervene. Each test arranges owners, pieces, money and the standing position, then begins a new
// decision for player 0 through Taxi and compares the answer, and in places the logged reasoning.
// Begin writes to the log itself, so tests that compare lines empty the log at a chosen point
// first.
class TaxiDecisionTest : public AIFixture {
 protected:
  TaxiDecision* Taxi() { return Ai(0)->BeginTaxiDecision(); }
};

TEST_F(TaxiDecisionTest, WithoutTheCardTheTaxiStaysAndNothingIsWritten) {
  Stand(0, 5);
  TakeLines();
  TaxiDecision* taxi = Taxi();
  // This second call throws away what beginning the decision logged, so the check below covers
  // DecideUseTaxi alone.
  TakeLines();
  EXPECT_EQ(taxi->DecideUseTaxi(), TaxiDecision::kDoNotUseTaxi);
  EXPECT_TRUE(TakeLines().empty());
}

TEST_F(TaxiDecisionTest, UseTaxiTable) {
  // Player 1's districts: 5 (rent 2000) and, by case, 0 and 1 (rents 200)
  // or 6 (rent 3000). Player 0 stands on district 5 unless a case says.
  struct Case {
    const char* why;
    std::function<void(TaxiDecisionTest&)> setup;
    // 1 means the taxi card is used and 2 that the player stays where it is.
    int expected;
  };
  // Shared start for the rent cases. Board position 11 is the space of district 5: Stand takes a
  // position, while Give and Put take district ids.
  auto rent_2000_on_5 = [](TaxiDecisionTest& t) {
    t.Give(1, {5});
    t.Put(5, kResidentialTour);
    t.Stand(0, 11);
  };
  const std::vector<Case> cases = {
      {"on an unowned district", [](TaxiDecisionTest& t) { t.Stand(0, 11); }, 2},
      {"rent above the parameter and the opponents' average",
       [&](TaxiDecisionTest& t) {
         // The opponent's rents are 2000, 200 and 200, an average of 800, so the 2000 due here is
         // above it and the card is used.
         rent_2000_on_5(t);
         t.Give(1, {0, 1});
         t.Put(0, kResidentialDouble);
         t.Put(1, kResidential);
       },
       1},
      {"average 2500, buying power 2000 cannot cover it",
       [&](TaxiDecisionTest& t) {
         // The rents 2000 and 3000 average 2500, so the 2000 due is not above the average and
         // buying power decides. A gambler keeps no reserve, so its buying power is its money:
         // 2000 does not exceed the rent, while 2001 in the next case does.
         rent_2000_on_5(t);
         t.Give(1, {6});
         t.Put(6, kResidentialTour);
         t.Put(6, kResidential);
         t.SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
         t.SetMoney(0, 2000);
       },
       1},
      {"average 2500, buying power 2001 pays",
       [&](TaxiDecisionTest& t) {
         rent_2000_on_5(t);
         t.Give(1, {6});
         t.Put(6, kResidentialTour);
         t.Put(6, kResidential);
         t.SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
         t.SetMoney(0, 2001);
       },
       2},
      {"low rent, enough buying power", [](TaxiDecisionTest& t) {
         t.Give(1, {5});
         t.Stand(0, 11);
       },
       2},
      {"own district", [](TaxiDecisionTest& t) {
         t.Give(0, {5});
         t.Stand(0, 11);
       },
       2},
      {"chance space", [](TaxiDecisionTest& t) { t.Stand(0, 17); }, 2},
      {"industry tax with industrial pieces and little money",
       [](TaxiDecisionTest& t) {
         t.Give(0, {8});
         t.Put(8, kIndustrial);
         t.Stand(0, 4);
         // One below the limit: with an industrial piece on the board, 4999 leads to the taxi and
         // 5000 in the next case does not.
         t.SetMoney(0, 4999);
       },
       1},
      {"industry tax with money enough",
       [](TaxiDecisionTest& t) {
         t.Give(0, {8});
         t.Put(8, kIndustrial);
         t.Stand(0, 4);
         t.SetMoney(0, 5000);
       },
       2},
      {"industry tax without industrial pieces",
       [](TaxiDecisionTest& t) {
         t.Stand(0, 4);
         // Almost no money, yet the player stays, because without industrial pieces the tax gives
         // no reason to leave.
         t.SetMoney(0, 10);
       },
       2},
      {"eager next to an unowned district it can afford",
       [](TaxiDecisionTest& t) {
         t.SetTraits(0, AIData::PERSONALITYTRAIT_EAGER);
         t.Stand(0, 17);
       },
       1},
      {"eager but nothing within reach is affordable",
       [](TaxiDecisionTest& t) {
         t.SetTraits(0, AIData::PERSONALITYTRAIT_EAGER);
         // Same trait and space as the case before; only the money differs, which shows that the
         // eager rule also looks at the price.
         t.SetMoney(0, 100);
         t.Stand(0, 17);
       },
       2},
  };
  for (const Case& c : cases) {
    // A new game for each row keeps owners, pieces and traits from leaking into the next. The card
    // is given before the row's setup runs, so a row only describes what is special to it.
    MakeGame(2);
    GiveCard(0, kCardTaxi);
    c.setup(*this);
    EXPECT_EQ(Taxi()->DecideUseTaxi(), c.expected) << c.why;
  }
}

TEST_F(TaxiDecisionTest, TheCaseFromTheRentRule) {
  GiveCard(0, kCardTaxi);
  Give(1, {5, 0, 1});
  Put(5, kResidentialTour);
  Put(0, kResidentialDouble);
  Put(1, kResidential);
  Stand(0, 11);
  ASSERT_EQ(CurrentRent(D(5)), 2000);
  // (2000 + 200 + 200) / 3 = 800. Checking both rents first separates a wrong setup from a wrong
  // decision.
  ASSERT_EQ(AverageOpponentRent(P(0)), 800);
  // The log is emptied before Taxi is called, so the header line written by beginning the decision
  // is the first one expected.
  TakeLines();
  EXPECT_EQ(Taxi()->DecideUseTaxi(), 1);
  EXPECT_EQ(TakeLines(),
            (std::vector<std::string>{"=== BeginTaxiDecision", "Land unowned district?", "No",
                                      "Eager?", "No", "Land on district that costs a rent?", "Yes",
                                      "Is Rent > ParTaxi02?", "Yes",
                                      "Is Rent > OpponentAvgDistrictRent?", "Yes",
                                      "Use Taxi Card"}));
}

TEST_F(TaxiDecisionTest, DestinationTable) {
  struct Case {
    const char* why;
    // Position and expected are board spaces, while the setups name district ids. From 39 the
    // reach goes back to 37 and round the corner to 0 and 1, the space of district 0.
    int position;
    std::function<void(TaxiDecisionTest&)> setup;
    int expected;
  };
  const std::vector<Case> cases = {
      {"from 39 with nothing better, Go", 39,
       [](TaxiDecisionTest& t) { t.Give(1, {20, 0}); }, 0},
      {"an unowned district within reach", 39, [](TaxiDecisionTest&) {}, 37},
      {"free parking with the rent-dodge card", 22,
       [](TaxiDecisionTest& t) {
         t.Give(1, {11, 12, 13});
         // The card matters for the rank of free parking, not for whether it can be chosen: the
         // next case reaches 20 without it, as a last resort.
         t.GiveCard(0, kCardRentDodge);
       },
       20},
      {"free parking without the card, as the late fallback", 22,
       [](TaxiDecisionTest& t) { t.Give(1, {11, 12, 13}); }, 20},
      {"planning permission while pieces are left", 27,
       [](TaxiDecisionTest& t) { t.Give(1, {14, 15, 16, 17}); }, 25},
      {"chance before an own district", 19,
       [](TaxiDecisionTest& t) {
         t.Give(0, {9});
         t.Give(1, {10, 11});
       },
       17},
      {"an own district before Go", 39,
       [](TaxiDecisionTest& t) {
         t.Give(1, {20});
         t.Give(0, {0});
       },
       1},
      {"a mortgaged district before free parking without the card", 22,
       [](TaxiDecisionTest& t) {
         t.Give(1, {11, 12, 13});
         // District 12 lies on space 23. Mortgaged, it is preferred to free parking at 20, which
         // without the card ranks below it.
         t.Mortgage(12, 1000);
       },
       23},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    Stand(0, c.position);
    c.setup(*this);
    EXPECT_EQ(Taxi()->ChooseDestination(), c.expected) << c.why;
  }
}

TEST_F(TaxiDecisionTest, NoRuleAppliesStillGivesAReachableSpace) {
  // From 28 the reachable spaces are districts 14, 15, 16 and go-to-jail.
  Give(1, {14, 15, 16});
  // Player 1 owns all three districts, so none is unowned or player 0's own. The choice must still
  // be a real space, and the log line marks that no rule picked it.
  Stand(0, 28);
  TakeLines();
  const int destination = Taxi()->ChooseDestination();
  EXPECT_EQ(destination, 26);
  EXPECT_TRUE(LogHas("AI >> PANIC!! Unmanaged case")) << log_.str();
}

TEST_F(TaxiDecisionTest, TargetDistrictPrefersWhatItWouldLetMeBuild) {
  Give(0, {0, 1, 2, 3});  // the next district of group 1 allows the tower
  SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
  SetMoney(0, 5000);
  TaxiDecision* taxi = Taxi();
  // District 4 is listed second and still wins, so the choice does not simply take the first
  // candidate.
  EXPECT_EQ(taxi->ChooseTargetDistrict({D(5), D(4)}), D(4));
  // District 4 costs 1200, and a gambler's buying power here is exactly that; the price has to be
  // strictly below it, so nothing is chosen.
  SetMoney(0, 1200);
  EXPECT_EQ(taxi->ChooseTargetDistrict({D(5), D(4)}), nullptr) << "neither is below 1200 + 1";
  SetMoney(0, 1401);
  EXPECT_EQ(taxi->ChooseTargetDistrict({D(5), D(4)}), D(4));
  EXPECT_EQ(taxi->ChooseTargetDistrict({}), nullptr);
}

TEST_F(TaxiDecisionTest, ComputerPlayersNeverIntervene) {
  EXPECT_FALSE(Ai(0)->BeginInterventionDecision()->WantsToIntervene());
}

}  // namespace
