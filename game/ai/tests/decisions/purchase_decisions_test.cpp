// Rent, industry tax and jail.
#include "game/ai/industry_tax_decision.h"
#include "game/ai/jail_decision.h"
#include "game/ai/owned_district_decision.h"
#include "game/ai/tests/decisions/decision_fixture.h"

namespace {

using PurchaseDecisionTest = DecisionFixture;

TEST_F(PurchaseDecisionTest, RentTable) {
  // Player 1 owns district 8 (rent 140 bare) and district 9. The reserve is
  // 2500: buying power is money - 2500.
  struct Case {
    const char* why;
    int choices;
    int money;
    bool mortgaged;
    bool tried_deal;
    int houses;  // residential units on district 8 (rent 700 with one)
    int expected;
  };
  // Choices are bits: 1 pays, 2 asks for a deal, 4 plays the card. Without the card the buying
  // power must exceed the rent: 2641 leaves 141 against 140 and pays, while 2640 leaves exactly
  // 140 and asks for a deal. With the card all the money counts, not just the part above the
  // reserve, so 141 pays and 140 dodges. A rent above the average is dodged even with 90000.
  const std::vector<Case> cases = {
      {"buying power covers the rent", 3, 2641, false, false, 0, 1},
      {"buying power equals the rent: clear-rent deal", 3, 2640, false, false, 0, 2},
      {"short, but a deal was tried recently: pays", 3, 100, false, true, 0, 1},
      {"mortgaged: rent 0, any buying power pays", 3, 2501, true, false, 0, 1},
      {"card, rent above the average: dodge", 7, 90000, false, false, 1, 4},
      {"card, rent at the average, money covers: pay", 7, 141, false, false, 0, 1},
      {"card, rent at the average, money short: dodge", 7, 140, false, false, 0, 4},
      {"card, mortgaged: pays with money above 0", 7, 1, true, false, 0, 1},
  };
  for (const Case& c : cases) {
    // Each row needs a new turn memory, or the deal requested in the second row would show up in
    // the rows after it.
    MakeGame(2);
    Give(1, {8, 9});
    SetMoney(0, c.money);
    if (c.mortgaged) Mortgage(8, 900);
    if (c.houses > 0) Put(8, 0);
    if (c.tried_deal) TriedDealRecently(0);
    OwnedDistrictDecision* decision = Ai(0)->BeginOwnedDistrictDecision(D(8), c.choices);
    EXPECT_EQ(decision->Decide(0), c.expected) << c.why;
    const bool requested = Turn().deal_mode() == TurnMemory::DEALMODE_CLEARRENT;
    // Answer 2 and the request in the turn memory must go together: the later turn action finds
    // the deal there, and any other answer must leave none.
    EXPECT_EQ(requested, c.expected == 2) << c.why;
    if (requested) {
      // The request names the district whose rent is due and its owner, so that the deal can be
      // put to the right player.
      EXPECT_EQ(Turn().deal_district_request(), 8);
      EXPECT_EQ(Turn().deal_player_request(), 1);
    }
  }
}

TEST_F(PurchaseDecisionTest, IndustryTaxUsesTheCardWheneverHeld) {
  // Bit 2 is the card: every mask that holds it gives 2, whatever else is offered. 5 is 4 + 1,
  // lacks that bit and gives 1.
  const std::pair<int, int> cases[] = {{1, 1}, {3, 2}, {2, 2}, {5, 1}, {7, 2}};
  for (auto [choices, expected] : cases) {
    EXPECT_EQ(Ai(0)->BeginIndustryTaxDecision(choices)->Decide(0), expected) << choices;
  }
}

TEST_F(PurchaseDecisionTest, JailCommandKindsWaitTheirThinkTime) {
  JailDecision* jail = Ai(0)->BeginJailDecision(0, 0);
  EXPECT_EQ(jail->Decide(1000), 8) << "the whole think time in one poll";
  // Begin starts the think time anew; otherwise the 1000 ms of the kind before would let the 999
  // below answer at once.
  jail = Ai(0)->BeginJailDecision(1, 0);
  EXPECT_EQ(jail->Decide(999), 0);
  EXPECT_EQ(jail->Decide(1), 8);
  // Kind 2 has no think time, while kinds 3 and 7 below give no answer however long they are
  // polled.
  EXPECT_EQ(Ai(0)->BeginJailDecision(2, 0)->Decide(0), 8);
  EXPECT_EQ(Ai(0)->BeginJailDecision(3, 0)->Decide(5000), 0);
  EXPECT_EQ(Ai(0)->BeginJailDecision(7, 0)->Decide(5000), 0);
}

TEST_F(PurchaseDecisionTest, InJailTable) {
  // ParInJail01 4 unowned districts, ParInJail02 5000 money.
  struct Case {
    const char* why;
    int turns_in_jail;
    bool card;
    bool owns_unmortgaged;
    int unowned;  // districts left without owner
    int money;
    int expected;
  };
  // The tests run in order, and the first that applies decides. The third turn comes first: the
  // card if held, else bail even with no money. Fewer than 4 unowned districts then mean doubles
  // although the card is held. Exactly 5000 goes both ways: with nothing unmortgaged the money
  // must exceed the limit for bail, otherwise it only has to reach it.
  const std::vector<Case> cases = {
      {"third turn with the card", 2, true, true, 20, 100000, 4},
      {"third turn without the card pays whatever its money", 2, false, false, 20, 0, 1},
      {"nothing unmortgaged, money above the limit: bail", 0, true, false, 20, 5001, 1},
      {"nothing unmortgaged, money equal to the limit: doubles", 0, false, false, 20, 5000, 2},
      {"few districts left to buy: doubles", 1, true, true, 3, 100000, 2},
      {"card held", 1, true, true, 10, 100000, 4},
      {"no card, money below the limit: doubles", 1, false, true, 10, 4999, 2},
      {"no card, money equal to the limit: bail", 1, false, true, 10, 5000, 1},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    P(0)->GetData()->set_turns_in_jail(static_cast<uint32_t>(c.turns_in_jail));
    SetMoney(0, c.money);
    if (c.owns_unmortgaged) Give(0, {0});
    // Hand out districts to player 1 until only the wanted number is left.
    for (int id = 21; id >= 1 && model_->CountUnownedDistricts() > c.unowned; --id) Give(1, {id});
    // Bit 1 is bail, bit 2 doubles and bit 4 the card; the first two are offered in each row.
    const int choices = 3 | (c.card ? 4 : 0);
    // One frame of 16 ms is enough, as kind 4 has no think time.
    EXPECT_EQ(Ai(0)->BeginJailDecision(4, choices)->Decide(16), c.expected) << c.why;
  }
}

TEST_F(PurchaseDecisionTest, InJailTracePrintsTheParameters) {
  Give(0, {0});
  SetMoney(0, 100000);
  TakeLines();
  // Mask 3 is without the card and player 0 owns an unmortgaged district, so both limits are
  // tested in turn and neither holds. That leaves bail, and each step writes its line.
  Ai(0)->BeginJailDecision(4, 3)->Decide(16);
  // The limit is printed from the parameter with two decimals, so changing either the value or the
  // format breaks the match.
  EXPECT_TRUE(LogHas("AI >> UnownedDistrict < 4.00?"));
  EXPECT_TRUE(LogHas("AI >> MyMoney < 5000.00?"));
  EXPECT_TRUE(LogHas("AI >> Pay Bail"));
}

}  // namespace
