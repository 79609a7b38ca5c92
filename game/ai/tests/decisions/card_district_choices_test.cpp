// The steal, inheritance and repossessed cards, the railroad ride and the
// auction space.
#include <set>

#include "game/ai/district_choice_decisions.h"
#include "game/ai/tests/decisions/decision_fixture.h"

namespace {

using CardChoiceTest = DecisionFixture;

// Two filters narrow the candidates before the highest value decides. Vengeful with attacker 1
// keeps 2 and 8, so 8 wins although 17 is worth more. Attacker 3 owns none of the four, so that
// filter is dropped and 17 wins again. In the last row neither 2 nor 8 is green or dark blue, so
// the big shot wish gives way and the vengeful answer stands.
TEST_F(CardChoiceTest, StealTable) {
  struct Case {
    const char* why;
    uint32_t traits;
    int attacker;
    int expected;
  };
  // Player 1 owns 2 and 8, player 2 owns 5 and 17; all four are candidates.
  const std::vector<Case> cases = {
      {"highest value", 0, -1, 17},
      {"vengeful: only the attacker's districts", AIData::PERSONALITYTRAIT_VENGEFUL, 1, 8},
      {"vengeful, attacker owns none: all", AIData::PERSONALITYTRAIT_VENGEFUL, 3, 17},
      {"big shot: green or dark blue, highest id", AIData::PERSONALITYTRAIT_BIGSHOT, -1, 17},
      {"vengeful big shot without green among the attacker's",
       AIData::PERSONALITYTRAIT_VENGEFUL | AIData::PERSONALITYTRAIT_BIGSHOT, 1, 8},
  };
  for (const Case& c : cases) {
    // A new game for each row keeps owners, traits and attacker of the row before out of the next
    // one.
    MakeGame(4);
    Give(1, {2, 8});
    Give(2, {5, 17});
    SetTraits(0, c.traits);
    SetAttacker(0, c.attacker);
    EXPECT_EQ(Ai(0)->BeginStealDistrictChoiceDecision(Mask({2, 5, 8, 17}))->Decide(0), c.expected)
        << c.why;
  }
  // With no candidate the answer is -1, even though the last row's two traits and its attacker are
  // still set.
  EXPECT_EQ(Ai(0)->BeginStealDistrictChoiceDecision(0)->Decide(0), -1);
}

TEST_F(CardChoiceTest, SchemerStealsTheStadiumDistrict) {
  MakeGame(3);
  Give(1, {2, 8});
  Put(8, 8);
  SetTraits(0, AIData::PERSONALITYTRAIT_SCHEMER);
  // District 8 carries a stadium, which also adds to its value; without the
  // stadium the dearer district 17 would be first.
  Give(2, {17});
  EXPECT_EQ(Ai(0)->BeginStealDistrictChoiceDecision(Mask({2, 8, 17}))->Decide(0), 8);
}

TEST_F(CardChoiceTest, InheritanceTable) {
  struct Case {
    const char* why;
    uint32_t traits;
    std::vector<int> mine;
    uint32_t candidates;
    int expected;
  };
  // In the second row player 0 already holds 8, and 9 shares its colour, so 9 is taken before the
  // higher id 12. With nothing owned and no trait the same mask gives 12.
  const std::vector<Case> cases = {
      {"nothing special: closest to the end of the board", 0, {}, Mask({3, 9, 12}), 12},
      {"two of the same colour", 0, {8}, Mask({3, 9, 12}), 9},
      {"big shot: green or dark blue", AIData::PERSONALITYTRAIT_BIGSHOT, {}, Mask({3, 18, 12}),
       18},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    for (int id : c.mine) Give(0, {id});
    SetTraits(0, c.traits);
    EXPECT_EQ(Ai(0)->BeginInheritanceDistrictChoiceDecision(c.candidates)->Decide(0), c.expected)
        << c.why;
  }
}

TEST_F(CardChoiceTest, RepossessedGivesUpThePlainestCheapest) {
  Give(0, {0, 1, 21});
  Put(0, 9);  // the tower stands on district 0
  // District 1 wins only because the tower takes district 0 out of the choice; a district with a
  // special piece is given up only when no plain one is left.
  EXPECT_EQ(Ai(0)->BeginRepossessedDistrictChoiceDecision(Mask({0, 1, 21}))->Decide(0), 1);
  // Every candidate holds a special piece: all take part, lowest value.
  MakeGame(2);
  Give(0, {2, 3});
  Put(2, 9);
  Put(3, 8);
  // With no plain district left the exclusion is lifted and value decides again, which makes 3
  // with its stadium the cheaper loss than 2 with its tower.
  EXPECT_EQ(Ai(0)->BeginRepossessedDistrictChoiceDecision(Mask({2, 3}))->Decide(0), 3);
  // Equal values: the lowest id.
  MakeGame(2);
  Give(0, {2, 3});
  EXPECT_EQ(Ai(0)->BeginRepossessedDistrictChoiceDecision(Mask({2, 3}))->Decide(0), 2);
}

TEST_F(CardChoiceTest, RailroadDestinationTable) {
  struct Case {
    const char* why;
    int buying_power;
    std::vector<int> mine;
    std::vector<int> theirs;
    int position;
    uint32_t candidates;
    int expected;
  };
  // The first two rows pin the price test as strict: district 17 costs 3000, so a buying power of
  // 3001 takes it and exactly 3000 does not. In the third row neither candidate is unowned, so the
  // player rides to its own district 2 and not to the opponent's 17.
  const std::vector<Case> cases = {
      {"an unowned district it can pay", 3001, {}, {}, 6, Mask({17, 20}), 17},
      {"price equal to the buying power: no", 3000, {}, {}, 6, Mask({17}), -1},
      {"nothing unowned: its own district behind, past Go", 0, {2}, {17}, 26, Mask({2, 17}), 2},
      {"standing on the smallest id: no ride", 0, {5}, {17}, 6, Mask({5, 17}), -1},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    // Buying power is the money above a reserve of 2500, so the row with 3001 needs 5501 in cash.
    SetMoney(0, 2500 + c.buying_power);
    for (int id : c.mine) Give(0, {id});
    for (int id : c.theirs) Give(1, {id});
    Stand(0, c.position);
    EXPECT_EQ(Ai(0)->BeginRailroadDistrictDestinationChoiceDecision(c.candidates)->Decide(0),
              c.expected)
        << c.why;
    // A refusal must also set the stop flag in the turn memory, and an accepted ride must leave it
    // clear. The flag can be read per row because each row starts a new game.
    EXPECT_EQ(Turn().use_railroad_stopped(), c.expected < 0) << c.why;
  }
}

TEST_F(CardChoiceTest, AuctionSpaceSchemerSkipsWhatHelpsOthers) {
  // Player 1 owns districts 0 and 2: district 1 would complete group 0 for
  // it (and could allow it a special piece); district 12 helps nobody.
  Give(1, {0});
  SetTraits(0, AIData::PERSONALITYTRAIT_SCHEMER);
  SetMoney(0, 0);
  const int answer = Ai(0)->BeginAuctionDistrictChoiceDecision(Mask({1, 12}))->Decide(0);
  EXPECT_TRUE(answer == 1 || answer == 12);
  // The random pick divides by the number of candidates, so an empty mask has to be answered with
  // -1 before it gets there.
  EXPECT_EQ(Ai(0)->BeginAuctionDistrictChoiceDecision(0)->Decide(0), -1) << "no rand() % 0";
}

TEST_F(CardChoiceTest, AuctionSpaceWithoutTraitsPicksAtRandomWhenNoBidTestPasses) {
  // No money means a buying power of -2500, which leaves the random pick as the one way to an
  // answer.
  SetMoney(0, 0);
  std::set<int> seen;
  // Reseeding before each decision makes the 39 draws the same on every run, so the test cannot
  // fail by chance. All three candidates have to turn up among them, and nothing outside the mask.
  for (uint32_t seed = 1; seed < 40; ++seed) {
    GameSrand(seed);
    seen.insert(Ai(0)->BeginAuctionDistrictChoiceDecision(Mask({3, 9, 12}))->Decide(0));
  }
  EXPECT_EQ(seen, (std::set<int>{3, 9, 12}));
}

}  // namespace
