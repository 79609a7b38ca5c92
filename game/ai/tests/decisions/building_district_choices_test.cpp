// Where to build, lay a railroad, clear a hazard; what to mortgage.
#include "game/ai/district_choice_decisions.h"
#include "game/ai/tests/decisions/decision_fixture.h"

namespace {

using BuildingChoiceTest = DecisionFixture;

// Checks which district the computer player picks for building, laying a railroad, clearing a
// hazard, or mortgaging and releasing. A decision gets its candidates as a bit mask of district
// ids, and Decide returns the chosen id, or -1 for none. Where money counts, the balance has to be
// strictly above the cost. Some of the -1 answers also set a stop flag in the turn memory, which
// the tests check along with the answer.
TEST_F(BuildingChoiceTest, NormalBuildTable) {
  // Levels are residential units put on the districts.
  struct Case {
    const char* why;
    int expansion;
    uint32_t traits;
    std::vector<std::pair<int, int>> levels;  // district, units
    std::vector<int> mortgaged;
    uint32_t candidates;
    int expected;
  };
  // With units {2: 2, 3: 1} and none on 4, horizontal picks 4 and vertical picks 2. Balanced with
  // {2: 4, 3: 2} skips 2, which is past the limit of 3, and takes 3. When both are at 3 or more,
  // it falls back to the highest, 2.
  const std::vector<Case> cases = {
      {"horizontal: the least developed", 0, 0, {{2, 2}, {3, 1}}, {}, Mask({2, 3, 4}), 4},
      {"horizontal tie across groups: the later of equally full groups", 0, 0, {{2, 2}}, {},
       Mask({0, 2, 3}), 3},
      {"horizontal tie in one group: the cheaper", 0, 0, {}, {}, Mask({3, 4}), 3},
      {"horizontal tie in one group, Big Shot: the dearer", 0, AIData::PERSONALITYTRAIT_BIGSHOT,
       {}, {}, Mask({3, 4}), 4},
      {"vertical: the most developed", 2, 0, {{2, 2}, {3, 1}}, {}, Mask({2, 3, 4}), 2},
      {"balanced: the most developed below 3", 1, 0, {{2, 4}, {3, 2}}, {}, Mask({2, 3, 4}), 3},
      {"balanced, all at 3 or more: as vertical", 1, 0, {{2, 4}, {3, 3}}, {}, Mask({2, 3}), 2},
      {"mortgaged candidates are passed over", 2, 0, {{2, 2}}, {2}, Mask({2, 3}), 3},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    Give(0, {0, 1, 2, 3, 4});
    SetStrategies(0, 0, 0, 0, c.expansion);
    SetTraits(0, c.traits);
    for (auto [district, units] : c.levels) {
      for (int i = 0; i < units; ++i) Put(district, 0);
    }
    for (int id : c.mortgaged) Mortgage(id, 300);
    EXPECT_EQ(Ai(0)->BeginBuildNormalDistrictChoiceDecision(c.candidates)->Decide(0), c.expected)
        << c.why;
  }
}

TEST_F(BuildingChoiceTest, EveryCandidateMortgagedStopsNormalBuilding) {
  Give(0, {2, 3});
  Mortgage(2, 300);
  Mortgage(3, 300);
  // The expansion strategies rank the candidates differently, so all three are run. None of them
  // may fall back to a mortgaged district.
  for (int expansion : {0, 1, 2}) {
    MakeGame(2);
    Give(0, {2, 3});
    Mortgage(2, 300);
    Mortgage(3, 300);
    SetStrategies(0, 0, 0, 0, expansion);
    EXPECT_EQ(Ai(0)->BeginBuildNormalDistrictChoiceDecision(Mask({2, 3}))->Decide(0), -1);
    EXPECT_TRUE(Turn().build_normal_stopped()) << expansion;
  }
}

TEST_F(BuildingChoiceTest, SpecialBuildTakesTheMostValuableCandidate) {
  Give(0, {0, 1, 20, 21});
  EXPECT_EQ(Ai(0)->BeginBuildSpecialDistrictChoiceDecision(Mask({0, 1, 20, 21}))->Decide(0), 21);
  // An empty mask is answered with -1.
  EXPECT_EQ(Ai(0)->BeginBuildSpecialDistrictChoiceDecision(0)->Decide(0), -1);
}

TEST_F(BuildingChoiceTest, RailroadTable) {
  struct Case {
    const char* why;
    std::vector<int> mine;
    std::vector<int> theirs;
    uint32_t candidates;
    // More than one id is listed where the choice is random, and any of them passes.
    std::vector<int> expected;  // any of
  };
  // Ownership comes before value. In the first case the unowned 9 is passed over because 0 and 5
  // belong to the player, and 5 has the higher rent of the two.
  const std::vector<Case> cases = {
      {"the owned candidate of highest rent", {0, 5}, {}, Mask({0, 5, 9}), {5}},
      {"no owned candidate: an unowned one at random", {}, {}, Mask({3, 9}), {3, 9}},
      {"only opponents' candidates: the most valuable", {}, {20, 21}, Mask({20, 21}), {21}},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    for (int id : c.mine) Give(0, {id});
    for (int id : c.theirs) Give(1, {id});
    const int answer = Ai(0)->BeginBuildRailroadDistrictChoiceDecision(c.candidates)->Decide(0);
    EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), answer), c.expected.end())
        << c.why << ": " << answer;
  }
}

TEST_F(BuildingChoiceTest, RailroadWithEveryGroupServedStillAnswers) {
  // Both candidates' group already has a railroad: no rule picks one, and
  // the choice cannot be cancelled, so the most valuable is taken.
  Give(1, {20, 21});
  D(20)->GetData()->set_railroad(true);
  D(21)->GetData()->set_railroad(true);
  EXPECT_EQ(Ai(0)->BeginBuildRailroadDistrictChoiceDecision(Mask({20, 21}))->Decide(0), 21);
}

TEST_F(BuildingChoiceTest, HazardRemovalTable) {
  struct Case {
    const char* why;
    int hazard;
    int industrial_units;
    int money;
    int expected;
  };
  // The whole balance counts here, with no reserve: 1001 clears a cost of 1000, while 1000 does
  // not. With eight industrial units even 100000 changes nothing.
  const std::vector<Case> cases = {
      {"rubbish dump costs 1000: needs more", 17, 0, 1001, 13},
      {"rubbish dump with money equal to the cost", 17, 0, 1000, -1},
      {"prison costs 2000", 16, 0, 2001, 13},
      {"eight industrial units: never cleared", 17, 8, 100000, -1},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    Give(0, {13});
    Put(13, c.hazard);
    for (int i = 0; i < c.industrial_units; ++i) Put(13, 3);
    SetMoney(0, c.money);
    EXPECT_EQ(Ai(0)->BeginRemoveHazardDistrictChoiceDecision(Mask({13}))->Decide(0), c.expected)
        << c.why;
    EXPECT_EQ(Turn().remove_hazard_stopped(), c.expected < 0) << c.why;
  }
}

TEST_F(BuildingChoiceTest, MortgageTheLowestRentReleaseTheDearest) {
  Give(0, {0, 5, 9});
  Put(5, 0);  // rent 500
  // Direction 0 mortgages and 1 releases. Another value, such as the 7 below, gives -1.
  Ai(0)->set_mortgage_direction(0);
  // District 5 has a unit that raises its rent, so 9 is the cheaper one to lose.
  EXPECT_EQ(Ai(0)->BeginMortgageDistrictChoiceDecision(Mask({5, 9}))->Decide(0), 9);
  EXPECT_EQ(Ai(0)->BeginMortgageDistrictChoiceDecision(0)->Decide(0), -1) << "nothing offered";

  Mortgage(0, 300);
  Mortgage(9, 900);
  Ai(0)->set_mortgage_direction(1);
  // Release goes for the dearest first. District 9 costs 900, which the balance equals but does
  // not exceed, so 0 at 300 is taken.
  SetMoney(0, 900);
  EXPECT_EQ(Ai(0)->BeginMortgageDistrictChoiceDecision(Mask({0, 9}))->Decide(0), 0)
      << "900 is not above 900";
  // Now even the cheaper release is out of reach, as 300 is not above 300, and the stop flag is
  // set.
  SetMoney(0, 300);
  EXPECT_EQ(Ai(0)->BeginMortgageDistrictChoiceDecision(Mask({0, 9}))->Decide(0), -1);
  EXPECT_TRUE(Turn().unmortgage_stopped());
  Ai(0)->set_mortgage_direction(7);
  EXPECT_EQ(Ai(0)->BeginMortgageDistrictChoiceDecision(Mask({0, 9}))->Decide(0), -1);
}

TEST_F(BuildingChoiceTest, EqualRentsMortgageWhereTheOpponentIsLeastLikelyToLand) {
  MakeGame(2);
  Give(0, {2, 3});
  Stand(1, 5);  // district 2 stands 1 space ahead of player 1, district 3 three
  Ai(0)->set_mortgage_direction(0);
  const int answer = Ai(0)->BeginMortgageDistrictChoiceDecision(Mask({2, 3}))->Decide(0);
  // Either district passes. The log line below is what shows that the tie was settled by the
  // opponent's position.
  EXPECT_TRUE(answer == 2 || answer == 3);
  EXPECT_TRUE(LogHas("AI >> MortgageDistrict = less likely to pay next turn (according to opp. "
                     "position)"));
}

}  // namespace
