// Buy or send to auction.
#include "game/ai/unowned_district_decision.h"
#include "game/ai/tests/ai_fixture.h"

namespace {

using UnownedDistrictDecisionTest = AIFixture;

// Checks the choice between buying a district, answered as 0, and sending it to auction, answered
// as 1. Each row builds a new game, gives out districts and money, and begins a decision on
// district 8; the two tests after the table read the logged reasoning as well. A player without
// districts compares its money with the price directly, while one with districts is judged by
// buying power, the money less the reserve.
TEST_F(UnownedDistrictDecisionTest, BuyOrAuctionTable) {
  // District 8 costs 1800. The reserve is 2500 unless a case says otherwise.
  struct Case {
    const char* why;
    uint32_t traits;
    int money;
    std::vector<int> mine;
    std::vector<int> theirs;
    int expected;
  };
  // The amounts sit on the edges. With no districts, 1800 is enough for the price of 1800; with
  // one, buying power must exceed it, so 1800 fails and 1801 passes. For half the buying power, 2
  // * 1801 gives 1801 and buys, while 3000 gives 1500 and needs another reason.
  const std::vector<Case> cases = {
      {"no districts, money equals the price", AIData::PERSONALITYTRAIT_EAGER, 1800, {}, {}, 0},
      {"no districts, one short", AIData::PERSONALITYTRAIT_EAGER, 1799, {}, {}, 1},
      {"eager, buying power equals the price", AIData::PERSONALITYTRAIT_EAGER, 1800 + 2500, {0},
       {}, 1},
      {"eager, buying power above the price", AIData::PERSONALITYTRAIT_EAGER, 1801 + 2500, {0},
       {}, 0},
      {"half the buying power above the price", 0, 2 * 1801 + 2500, {0}, {}, 0},
      {"half not enough, not strategic, not lagging", 0, 3000 + 2500, {0}, {}, 1},
      {"half not enough, lagging behind the others", 0, 3000 + 2500, {0}, {2, 3, 5, 6}, 0},
      {"lagging but cannot pay", 0, 1800 + 2500, {0}, {2, 3, 5, 6}, 1},
      {"strategic: completes a group", 0, 1801 + 2500, {9, 10}, {}, 0},
      {"strategic but buying power equals the price", 0, 1800 + 2500, {9, 10}, {}, 1},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    SetTraits(0, c.traits);
    SetMoney(0, c.money);
    for (int id : c.mine) Give(0, {id});
    for (int id : c.theirs) Give(1, {id});
    UnownedDistrictDecision* decision = Ai(0)->BeginUnownedDistrictDecision(D(8));
    EXPECT_EQ(decision->Decide(0), c.expected) << c.why;
  }
}

TEST_F(UnownedDistrictDecisionTest, BuyingPowerOfOneHalvesToZero) {
  Give(0, {0});
  SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
  // Half of 1 is 0 in whole numbers, and the log must still run through the strategic question to
  // its end in an auction.
  SetMoney(0, 1);
  TakeLines();
  EXPECT_EQ(Ai(0)->BeginUnownedDistrictDecision(D(8))->Decide(0), 1);
  const auto lines = TakeLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Strategic District? No"), lines.end());
  EXPECT_EQ(lines.back(), "Auction");
}

TEST_F(UnownedDistrictDecisionTest, TraceOfABuy) {
  // Player 0 owns nothing, so the trace goes straight from the ownership question to the price and
  // never asks about buying power.
  SetMoney(0, 5000);
  TakeLines();
  EXPECT_EQ(Ai(0)->BeginUnownedDistrictDecision(D(8))->Decide(0), 0);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{
                             "=== BeginUnownedDistrictDecision === ",
                             "AI Unowned district decision", "Do I own districts?", "No",
                             "Is MyMoney >= DistrictPrice?", "Yes", "Buy"}));
}

}  // namespace
