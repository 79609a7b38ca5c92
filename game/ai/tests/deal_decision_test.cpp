// Offers, counter-offers and answers of a computer player's deals.
#include "game/ai/deal_decision.h"
#include "game/ai/tests/ai_fixture.h"
#include "game/rules/district_queries.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Plays computer player 0 through deals, from setting a target or receiving an offer to the
// answer, and checks the answer, the mode and both sides of the pair. Begin resets the decision, a
// setter then picks the mode, and Decide walks the tree once the think delay has run out, or at
// once for a negative elapsed time. Values are scaled by a random factor, so a test that needs
// exact amounts fixes the draws first. Traits, bargainer strategy and params_ steer the branches
// and must be in place before Decide. The player who made the offer is on the First side, so the
// computer player's own side is Second when a new offer reaches it.
class DealDecisionTest : public AIFixture {
 protected:
  // Seeds the random stream so that, after the reset's and the answer's
  // think-delay draws, the tree's value factor is per_mille / 1000.
  void ForceFactor(int per_mille) {
    // The order of the list is the order in which the draws are consumed: reset, answer, factor.
    // Call this directly before Begin, since a further draw in between would hand the factor's
    // draw to something else.
    GameSrand(SeedForDraws({AnyDraw(), AnyDraw(), FactorDraw(per_mille)}));
  }
  DealDecision* Begin(int player = 0) { return Ai(player)->BeginDealDecision(); }

  // Keeps the order of the side's districts, so comparing with a whole vector fails on an extra, a
  // missing or a reordered district.
  std::vector<int> Ids(const DealOffer& side) {
    std::vector<int> ids;
    for (const District* d : side.GetDistricts()) ids.push_back(d->GetId());
    return ids;
  }
};

TEST_F(DealDecisionTest, ResetDrawsAThinkDelayAndKeepsTheTarget) {
  Give(1, {4});
  DealDecision* deal = Begin();
  // Set once, before the loop, so the checks at the end show that a reset keeps the target while
  // partner, mode and deal are cleared.
  deal->SetOfferTarget(D(4));
  // The delay is random, so a single reset would say little about its range.
  for (int i = 0; i < 100; ++i) {
    deal = Begin();
    EXPECT_GE(deal->think_delay_ms(), 1000);
    EXPECT_LE(deal->think_delay_ms(), 1499);
  }
  EXPECT_EQ(deal->target(), D(4));
  EXPECT_EQ(deal->partner(), nullptr);
  EXPECT_EQ(deal->mode(), DealDecision::kModeIdle);
  EXPECT_EQ(deal->GetDeal().First().GetPlayer(), nullptr);
}

TEST_F(DealDecisionTest, WaitsForTheThinkDelayUnlessElapsedIsNegative) {
  Give(1, {4});
  // A stingy player answers kNoOffer whatever the values are, which leaves the timing as the thing
  // under test.
  SetTraits(0, AIData::PERSONALITYTRAIT_STINGY);
  DealDecision* deal = Begin();
  deal->SetOfferTarget(D(4));
  const int delay = deal->think_delay_ms();
  // Elapsed time adds up over the calls. With a delay of 1200, the first call brings it to 1199
  // and gives no answer, and the next call's 1 completes it.
  EXPECT_EQ(deal->Decide(delay - 1), DealDecision::kNoAnswerYet);
  EXPECT_EQ(deal->Decide(1), DealDecision::kNoOffer);
  EXPECT_GE(deal->think_delay_ms(), 1000) << "a new delay after each answer";

  deal = Begin();
  deal->SetOfferTarget(D(4));
  EXPECT_EQ(deal->Decide(-1), DealDecision::kNoOffer) << "the advisor's immediate answer";
}

TEST_F(DealDecisionTest, StingyNeverProposesAndRefusesEveryOffer) {
  SetTraits(0, AIData::PERSONALITYTRAIT_STINGY);
  // A debt gives the emergency target something to raise, so the kNoOffer for it comes from the
  // trait and not from an empty need.
  SetMoney(0, -500);
  Give(0, {2});
  Give(1, {4});
  DealDecision* deal = Begin();
  deal->SetOfferTarget(D(4));
  EXPECT_EQ(deal->Decide(-1), DealDecision::kNoOffer);
  deal = Begin();
  deal->SetClearRentTarget(D(4));
  EXPECT_EQ(deal->Decide(-1), DealDecision::kNoOffer);
  deal = Begin();
  deal->SetEmergencyTarget(P(1));
  EXPECT_EQ(deal->Decide(-1), DealDecision::kNoOffer);

  // The partner gives 5000 and gets nothing. Even that is refused, so the trait outranks the
  // comparison of values.
  DealOfferPair generous;
  generous.First().SetPlayer(P(1));
  generous.First().SetMoney(5000);
  generous.Second().SetPlayer(P(0));
  deal = Begin();
  deal->SetReceivedOffer(generous);
  EXPECT_EQ(deal->Decide(-1), DealDecision::kRefuse);
}

TEST_F(DealDecisionTest, EagerOffersMoneyWhenItsBuyingPowerCoversTheValue) {
  Give(1, {2});
  SetTraits(0, AIData::PERSONALITYTRAIT_EAGER | AIData::PERSONALITYTRAIT_GAMBLER);
  SetBargainer(0, AIData::BARGAINERSTRATEGY_AVERAGE);
  // The average strategy reads the parameter ending in 02. With 1.0 here and a forced factor of
  // 1.0, the amount to offer is exactly the wanted value.
  params_.ParOffer02 = 1.0f;
  const float wanted = Ai(0)->DistrictValue(D(2));
  // The balance is set from the value cast to int. Without a whole value, the boundary case below
  // would compare unequal amounts.
  ASSERT_FLOAT_EQ(wanted, static_cast<float>(static_cast<int>(wanted)));
  // With these traits the whole balance counts as buying power, so this leaves 500 more than the
  // value.
  SetMoney(0, static_cast<int>(wanted) + 500);

  ForceFactor(1000);
  DealDecision* deal = Begin();
  deal->SetOfferTarget(D(2));
  EXPECT_EQ(deal->Decide(-1), DealDecision::kOfferReady);
  EXPECT_EQ(deal->mode(), DealDecision::kModeOfferOut);
  DealOfferPair& pair = deal->GetDeal();
  EXPECT_EQ(pair.First().GetPlayer(), P(0));
  // The money offered is a multiple of 10, rounded down: a value of 1234 would be offered as 1230.
  EXPECT_EQ(pair.First().GetMoney(), static_cast<int>(wanted) / 10 * 10);
  EXPECT_TRUE(pair.First().GetDistricts().empty());
  EXPECT_EQ(Ids(pair.Second()), std::vector<int>{2});

  // Buying power equal to the value is not above it: on to the districts,
  // of which it has none, so it gives up.
  SetMoney(0, static_cast<int>(wanted));
  ForceFactor(1000);
  deal = Begin();
  deal->SetOfferTarget(D(2));
  // Drops the lines logged so far, so that the ones read after Decide belong to this answer.
  TakeLines();
  EXPECT_EQ(deal->Decide(-1), DealDecision::kNoOffer);
  const auto lines = TakeLines();
  EXPECT_EQ(lines.back(), "do not offer deal");
  // The question about districts shows that the tree went past the money branch before it gave up.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Do I have districts not from complete color-group or not from wanted color?"),
            lines.end());
}

TEST_F(DealDecisionTest, BargainerStrategyScalesWhatIsOffered) {
  Give(1, {2});
  SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
  // Plenty of money, so that the offer stays in the money branch for the highest factor too.
  SetMoney(0, 30000);
  params_.ParOffer01 = 1.5f;
  params_.ParOffer02 = 1.0f;
  params_.ParOffer03 = 0.5f;
  const float wanted = Ai(0)->DistrictValue(D(2));
  const float factor[] = {1.5f, 1.0f, 0.5f};
  for (int strategy = 0; strategy <= 2; ++strategy) {
    // Strategies 0, 1 and 2 read ParOffer01, ParOffer02 and ParOffer03, in the order of the factor
    // array.
    SetBargainer(0, strategy);
    ForceFactor(1049);
    DealDecision* deal = Begin();
    deal->SetOfferTarget(D(2));
    ASSERT_EQ(deal->Decide(-1), DealDecision::kOfferReady) << strategy;
    // Strategy factor and random factor both multiply the value, and the result is cut to an int.
    // A value of 1000 under strategy 0 gives 1000 * 1.5 * 1.049 = 1573.
    const int expected = static_cast<int>(wanted * factor[strategy] * 1.049f);
    // Passing the amount through a DealOffer applies the same treatment of money as in the real
    // deal, so the test need not repeat it.
    DealOffer check;
    check.SetMoney(expected);
    EXPECT_EQ(deal->GetDeal().First().GetMoney(), check.GetMoney()) << strategy;
  }
}

TEST_F(DealDecisionTest, DistrictLoopTakesBackDistrictsThePartnerCannotPayFor) {
  // The AI owns single districts of groups 2 and 3 to trade; each is worth
  // more to the partner than the target is to the AI, so the partner is
  // asked to pay the difference.
  Give(0, {5, 8});
  Give(1, {2});
  SetBargainer(0, AIData::BARGAINERSTRATEGY_AVERAGE);
  params_.ParOffer02 = 1.0f;
  // Without money the partner cannot pay a difference, whichever of the two districts is tried.
  SetMoney(1, 0);
  const float wanted = Ai(0)->DistrictValue(D(2));
  // Both districts must be worth at least the target. If one were worth less, the computer player
  // would owe the rest and the partner's money would not be tested.
  ASSERT_GE(Ai(0)->DistrictValue(D(5), P(1)), wanted);
  ASSERT_GE(Ai(0)->DistrictValue(D(8), P(1)), wanted);

  ForceFactor(1000);
  DealDecision* deal = Begin();
  deal->SetOfferTarget(D(2));
  EXPECT_EQ(deal->Decide(-1), DealDecision::kNoOffer);
  // A district the partner cannot pay for is taken out again, and the money asked for it goes back
  // to 0, so the failed search leaves neither behind.
  EXPECT_TRUE(deal->GetDeal().First().GetDistricts().empty());
  EXPECT_EQ(deal->GetDeal().Second().GetMoney(), 0);

  // With money the partner pays the difference for the best-ranked district.
  SetMoney(1, 50000);
  ForceFactor(1000);
  deal = Begin();
  deal->SetOfferTarget(D(2));
  EXPECT_EQ(deal->Decide(-1), DealDecision::kOfferReady);
  ASSERT_EQ(deal->GetDeal().First().GetDistricts().size(), 1u);
  District* given = deal->GetDeal().First().GetDistricts()[0];
  // The ranking returns pairs with the district first and the best one at the front. The test
  // takes the expected district from it instead of fixing an id.
  const auto ranked = deal->RankForPartner({D(5), D(8)});
  EXPECT_EQ(given, ranked.front().first);
  DealOffer check;
  // The partner owes what the given district is worth to it less the wanted value: 1800 against
  // 1000 would ask for 800.
  check.SetMoney(static_cast<int>(Ai(0)->DistrictValue(given, P(1)) - wanted));
  EXPECT_EQ(deal->GetDeal().Second().GetMoney(), check.GetMoney());
  EXPECT_EQ(Ids(deal->GetDeal().Second()), std::vector<int>{2});
}

TEST_F(DealDecisionTest, UntradeableDistrictsStayOutOfTheOffer) {
  Give(0, {0, 2, 5, 6, 8, 11});
  Put(8, kStadium);
  DealDecision* deal = Begin();
  std::vector<District*> list = {D(0), D(2), D(5), D(6), D(8), D(11)};
  // The list is changed in place. District 2 stays because the player holds one of its group of
  // three, which is two short of the group and not one.
  deal->RemoveUntradeableDistricts(list, D(12));
  // 0: owns 1 of 2 (one short of the group); 5, 6: 2 of 3; 8: stadium;
  // 11: the target's group. Only 2 is left.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], D(2));
}

// The AI's districts fall short of the rent's worth to the owner: it adds
// the rest in money and asks the owner for nothing.
TEST_F(DealDecisionTest, ClearRentOffersDistrictsAndMoneyForTheRent) {
  Give(1, {21});
  Put(21, kResidentialTour);
  Put(21, kResidentialTour);
  Put(21, kIndustrialDouble);
  const int rent = CurrentRent(D(21));
  // The amounts below are worked out from this rent, so a change in the rent rules stops the test
  // here.
  ASSERT_EQ(rent, 20000);
  Give(0, {2});
  SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
  SetMoney(0, 30000);
  SetBargainer(0, AIData::BARGAINERSTRATEGY_AVERAGE);
  // Under the average strategy the rent is matched one to one, given the forced factor of 1.0.
  params_.ParClear02 = 1.0f;

  ForceFactor(1000);
  DealDecision* deal = Begin();
  // The setter already puts the rent on the owner's side, before Decide runs. It serves as the
  // value to be covered and is gone from the finished offer.
  deal->SetClearRentTarget(D(21));
  EXPECT_EQ(deal->GetDeal().Second().GetMoney(), 20000) << "the rent, as money asked";
  EXPECT_EQ(deal->mode(), DealDecision::kModeOfferClearRent);
  EXPECT_EQ(deal->Decide(-1), DealDecision::kOfferReady);
  EXPECT_EQ(Ids(deal->GetDeal().First()), std::vector<int>{2});
  DealOffer check;
  // If district 2 were worth 1500 to the owner, 18500 would be added in money.
  check.SetMoney(static_cast<int>(20000.0f - Ai(0)->DistrictValue(D(2), P(1))));
  EXPECT_EQ(deal->GetDeal().First().GetMoney(), check.GetMoney());
  // The deal settles the rent: the owner, who forgoes it, pays nothing.
  EXPECT_EQ(deal->GetDeal().Second().GetMoney(), 0);
}

// The emergency offer asks at least what is owed and at least what the bank
// would lend on the district, rounded up to 10; what is owed is read from
// the claim, also when the balance is back at 0 or above.
TEST_F(DealDecisionTest, EmergencyDealAsksWhatIsOwedAndNoLessThanAMortgage) {
  struct Case {
    const char* what;
    int32_t money;
    int32_t claim;
    int residential_units;  // on district 2: mortgage value 60, 300, 600
    int asked;
  };
  const Case cases[] = {
      {"the debt, rounded up", -1234, 1234, 0, 1240},
      {"a balance below 0 without a claim", -1234, 0, 0, 1240},
      {"the mortgage value when it is more", -500, 500, 2, 600},
      {"the claim while the balance is positive", 200, 700, 0, 700},
  };
  for (const Case& c : cases) {
    // A new game for each case, so that units, claims and owners do not carry over.
    MakeGame(2);
    Give(0, {2});
    for (int i = 0; i < c.residential_units; ++i) Put(2, kResidential);
    SetMoney(0, c.money);
    // The claim is stored apart from the balance. In the last case the balance is 200 but the
    // claim of 700 still sets the price.
    P(0)->GetData()->set_creditor_claim(c.claim);
    SetMoney(1, 5000);
    SetBargainer(0, AIData::BARGAINERSTRATEGY_GENEROUS);
    // The parameter is negative because it multiplies the debt as a negative amount: -1234 * -1.0
    // asks for district value of 1234.
    params_.ParEmergency01 = -1.0f;
    ForceFactor(1000);
    DealDecision* deal = Begin();
    deal->SetEmergencyTarget(P(1));
    EXPECT_EQ(deal->Decide(-1), DealDecision::kOfferReady) << c.what;
    EXPECT_EQ(Ids(deal->GetDeal().First()), std::vector<int>{2}) << c.what;
    // With no units the mortgage value of 60 is below the debt, so 1234 becomes 1240. With two
    // units the 600 the bank would lend exceeds the debt of 500 and sets the price.
    EXPECT_EQ(deal->GetDeal().Second().GetMoney(), c.asked) << c.what;
    EXPECT_EQ(deal->GetDeal().Second().GetPlayer(), P(1)) << c.what;
  }

  // A partner who cannot pay gets no offer of land for less.
  MakeGame(2);
  Give(0, {2});
  SetMoney(0, -1234);
  // Less than the 1240 that has to be asked, so the partner's money is what ends this offer.
  SetMoney(1, 1000);
  ForceFactor(1000);
  DealDecision* deal = Begin();
  deal->SetEmergencyTarget(P(1));
  EXPECT_EQ(deal->Decide(-1), DealDecision::kNoOffer);
  EXPECT_EQ(deal->GetDeal().Second().GetMoney(), 0);

  // Nothing owed: nothing to give away.
  SetMoney(0, 100);
  // The partner could pay now, so the lack of a debt is what decides.
  SetMoney(1, 5000);
  deal = Begin();
  deal->SetEmergencyTarget(P(1));
  EXPECT_EQ(deal->Decide(-1), DealDecision::kNoOffer);
}

// Districts are gathered until their value covers IGiveValue; the two
// given together are not sold below what the bank would lend on both.
TEST_F(DealDecisionTest, EmergencyDealGathersDistrictsUntilTheirValueCoversTheDebt) {
  struct Case {
    const char* what;
    int units_on_2;  // mortgage value 60, 300
    int units_on_8;  // mortgage value 140, 2800
    float par;       // IGiveValue = 3000 * -par: both districts are needed to reach it
    int asked;
  };
  const Case cases[] = {
      {"the debt, above the mortgages", 0, 0, -1.0f, 3000},
      {"the mortgages of both (2800 + 300), above the debt", 1, 3, -2.0f, 3100},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    Give(0, {2, 8});
    for (int i = 0; i < c.units_on_2; ++i) Put(2, kResidential);
    for (int i = 0; i < c.units_on_8; ++i) Put(8, kResidential);
    SetMoney(0, -3000);
    // Enough for either price, so the partner's money does not shape the result.
    SetMoney(1, 50000);
    SetBargainer(0, AIData::BARGAINERSTRATEGY_GENEROUS);
    params_.ParEmergency01 = c.par;
    // The district value to gather: 3000 for a parameter of -1.0 and 6000 for -2.0.
    const float needed = -3000.0f * c.par;
    const float v2 = Ai(0)->DistrictValue(D(2), P(1));
    const float v8 = Ai(0)->DistrictValue(D(8), P(1));
    // Neither district covers the need alone but the two together do, so the loop has to run
    // exactly twice.
    ASSERT_LT(v2, needed) << c.what;
    ASSERT_LT(v8, needed) << c.what;
    ASSERT_GE(v2 + v8, needed) << c.what;
    ForceFactor(1000);
    DealDecision* deal = Begin();
    deal->SetEmergencyTarget(P(1));
    EXPECT_EQ(deal->Decide(-1), DealDecision::kOfferReady) << c.what;
    EXPECT_EQ(deal->GetDeal().First().CountDistricts(), 2) << c.what;
    // The first case has mortgages of 60 + 140 = 200, far below the debt, so 3000 is asked. In the
    // second, 2800 + 300 = 3100 exceeds it.
    EXPECT_EQ(deal->GetDeal().Second().GetMoney(), c.asked) << c.what;
  }
}

TEST_F(DealDecisionTest, SetReceivedOfferPicksThePartnerAndTheMode) {
  DealOfferPair pair;
  pair.First().SetPlayer(P(1));
  pair.Second().SetPlayer(P(0));
  DealDecision* deal = Begin();
  // The decision has no offer out at this point, so the pair counts as a new offer. The partner is
  // the player on the other side.
  deal->SetReceivedOffer(pair);
  EXPECT_EQ(deal->mode(), DealDecision::kModeOfferReceived);
  EXPECT_EQ(deal->partner(), P(1));
  EXPECT_EQ(&deal->MySide(), &deal->GetDeal().Second());

  Give(1, {4});
  deal = Begin();
  deal->SetOfferTarget(D(4));
  SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
  SetMoney(0, 30000);
  ASSERT_EQ(deal->Decide(-1), DealDecision::kOfferReady);
  // A copy, because GetDeal returns a reference to the pair that the decision itself holds.
  DealOfferPair reply = deal->GetDeal();
  deal->SetReceivedOffer(reply);
  // The decision had just sent an offer, which is why the same setter now reads the pair as a
  // counter-offer. The computer player opened this deal, so its side stays First.
  EXPECT_EQ(deal->mode(), DealDecision::kModeCounterReceived);
  EXPECT_EQ(deal->partner(), P(1));
  EXPECT_EQ(&deal->MySide(), &deal->GetDeal().First());
}

// Money-only offers: each side's value is its money, whoever judges it.
struct ReceivedCase {
  const char* why;
  int partner_gives;
  int i_give;
  int partner_money;
  int expected;
  // Money on the partner's side after the answer. It differs from partner_gives when the computer
  // player has asked for a top-up.
  int partner_side_after;
};

class ReceivedOfferTest : public DealDecisionTest,
                          public ::testing::WithParamInterface<ReceivedCase> {};

TEST_P(ReceivedOfferTest, AnswersAMoneyOffer) {
  const ReceivedCase& c = GetParam();
  SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
  SetMoney(0, 5000);
  SetMoney(1, c.partner_money);
  SetBargainer(0, AIData::BARGAINERSTRATEGY_AVERAGE);
  params_.ParReceived02 = 1.0f;
  DealOfferPair pair;
  pair.First().SetPlayer(P(1));
  pair.First().SetMoney(c.partner_gives);
  pair.Second().SetPlayer(P(0));
  pair.Second().SetMoney(c.i_give);
  ForceFactor(1000);
  DealDecision* deal = Begin();
  deal->SetReceivedOffer(pair);
  EXPECT_EQ(deal->Decide(-1), c.expected) << c.why;
  // First is the partner's side here. The raised amount stays in the pair even when the answer is
  // a refusal.
  EXPECT_EQ(deal->GetDeal().First().GetMoney(), c.partner_side_after) << c.why;
  if (c.expected == DealDecision::kCounterOffer) {
    EXPECT_EQ(deal->mode(), DealDecision::kModeCounterReady);
    // A counter-offer takes two calls: the first writes it into the pair, the second sends it.
    EXPECT_EQ(deal->Decide(-1), DealDecision::kOfferReady) << "the counter-offer goes out";
    EXPECT_EQ(deal->mode(), DealDecision::kModeOfferOut);
  }
}

// A gain has to be strictly greater to be accepted, so 1000 for 1000 is countered. For 500 against
// 1000 the partner is asked for 500 more, which makes 1000. With 9000 it can pay that, with 700 it
// cannot. In the last case 6000 exceeds the balance of 5000, so the offer of 9000 does not help.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceivedOfferTest,
    ::testing::Values(
        ReceivedCase{"more than it gives: accept", 2000, 1000, 9000, DealDecision::kAccept, 2000},
        ReceivedCase{"equal values: counter with the difference, 0", 1000, 1000, 9000,
                     DealDecision::kCounterOffer, 1000},
        ReceivedCase{"too little: ask the partner to top up, then counter", 500, 1000, 9000,
                     DealDecision::kCounterOffer, 1000},
        ReceivedCase{"the partner cannot top up: refuse", 500, 1000, 700, DealDecision::kRefuse,
                     1000},
        ReceivedCase{"gives more than its buying power: refuse", 9000, 6000, 9000,
                     DealDecision::kRefuse, 9000}));

TEST_F(DealDecisionTest, RefusalForBuyingPowerComesBeforeAnyValue) {
  SetMoney(0, 1000);  // buying power 0 after the reserve
  DealOfferPair pair;
  pair.First().SetPlayer(P(1));
  // 9000 for 10 would win any comparison of values, so the refusal can only come from the buying
  // power.
  pair.First().SetMoney(9000);
  pair.Second().SetPlayer(P(0));
  pair.Second().SetMoney(10);
  DealDecision* deal = Begin();
  deal->SetReceivedOffer(pair);
  TakeLines();
  EXPECT_EQ(deal->Decide(-1), DealDecision::kRefuse);
  const auto lines = TakeLines();
  // This question opens the valuation. Its absence from the log shows that the tree ended before
  // it.
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Bargainer Type?"), lines.end());
}

TEST_F(DealDecisionTest, CounterOfferIsAcceptedOrRefusedNeverCountered) {
  struct Case {
    int partner_gives;
    int i_give;
    int expected;
  };
  // Equal values are refused here, while the same amounts in a first offer lead to a
  // counter-offer.
  const Case cases[] = {{1500, 1000, DealDecision::kAccept},
                        {1000, 1000, DealDecision::kRefuse},
                        {500, 1000, DealDecision::kRefuse}};
  for (const Case& c : cases) {
    MakeGame(2);
    SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
    SetBargainer(0, AIData::BARGAINERSTRATEGY_AVERAGE);
    params_.ParCounter02 = 1.0f;
    // Keeps the need small: -1000 * -0.1 = 100, which district 2 covers alone.
    params_.ParEmergency02 = -0.1f;
    // An emergency offer goes out first, so the reply is a counter-offer.
    Give(0, {2});
    SetMoney(0, -1000);
    SetMoney(1, 50000);
    DealDecision* deal = Begin();
    deal->SetEmergencyTarget(P(1));
    ASSERT_EQ(deal->Decide(-1), DealDecision::kOfferReady);
    // Lifts the balance out of debt, so that giving 1000 is within the buying power and the values
    // decide.
    SetMoney(0, 5000);

    DealOfferPair reply;
    reply.First().SetPlayer(P(0));
    reply.First().SetMoney(c.i_give);
    reply.Second().SetPlayer(P(1));
    reply.Second().SetMoney(c.partner_gives);
    deal->SetReceivedOffer(reply);
    ASSERT_EQ(deal->mode(), DealDecision::kModeCounterReceived);
    // One leading draw instead of ForceFactor's two: there is no Begin after the emergency offer,
    // so just the answer's delay is drawn before the factor.
    GameSrand(SeedForDraws({AnyDraw(), FactorDraw(1000)}));
    EXPECT_EQ(deal->Decide(-1), c.expected) << c.partner_gives << " for " << c.i_give;
    EXPECT_EQ(deal->mode(), DealDecision::kModeCounterReceived) << "answers leave the mode";
  }
}

TEST_F(DealDecisionTest, AdvisorRatesAHumanOfferAtOnce) {
  // Seat 1 is the human, who has no AI of its own. The last check relies on that.
  MakeGame(2, {1});
  AI* advisor = dynamic_cast<AI*>(P(1)->CreateAdvisor());
  ASSERT_NE(advisor, nullptr);
  model_->SetAIParameters(&params_);
  DealOfferPair offer;  // the human's own side first
  offer.First().SetPlayer(P(1));
  offer.First().SetMoney(500);
  offer.Second().SetPlayer(P(0));
  offer.Second().SetMoney(1000);

  DealDecision* rating = advisor->BeginDealDecision();
  rating->SetReceivedOffer(offer);
  // The partner is the other player even though the judged player made the offer and is on the
  // First side.
  EXPECT_EQ(rating->partner(), P(0));
  // The advisor stands in as the player's AI while Decide runs. It has to be switched off again
  // afterwards, or the human would keep an AI.
  P(1)->UseAdvisorAsAI(true);
  const int answer = rating->Decide(-1);
  P(1)->UseAdvisorAsAI(false);
  EXPECT_EQ(answer, DealDecision::kAccept) << "the side judged gains 1000 for 500";
  EXPECT_EQ(P(1)->GetAI(), nullptr);
}

}  // namespace

namespace {

// However much the AI must give, its offer holds at most five items: the
// deal screen's slots. Raising what it gives walks the district loop
// further; past five districts it offers nothing rather than a sixth.
TEST_F(DealDecisionTest, NoOfferHoldsMoreThanFiveItemsASide) {
  // District 0 is one short of its group and cannot be traded, so at most six of the seven are
  // left to offer.
  Give(0, {0, 2, 5, 8, 11, 14, 17});
  Give(1, {21});
  // Without money the computer player has to pay in districts, and the partner's 900000 keeps it
  // able to pay any difference.
  SetMoney(0, 0);
  SetMoney(1, 900000);
  SetBargainer(0, AIData::BARGAINERSTRATEGY_AVERAGE);
  int most = 0;
  bool stopped_at_five = false;
  // Steps of 25 percent raise the value to give gradually, so the offers pass through the sizes up
  // to the limit and beyond it.
  for (float factor = 0.25f; factor < 40.0f; factor *= 1.25f) {
    params_.ParOffer02 = factor;
    ForceFactor(1000);
    DealDecision* deal = Begin();
    deal->SetOfferTarget(D(21));
    const int answer = deal->Decide(-1);
    const DealOffer& mine = deal->GetDeal().First();
    // Cards and districts share the same slots, so both count towards the limit.
    const int items = mine.CountDistricts() + mine.CountCards();
    if (answer == DealDecision::kOfferReady) {
      EXPECT_LE(items, DealDecision::kMaxItemsPerSide) << factor;
      most = std::max(most, items);
    } else if (items == DealDecision::kMaxItemsPerSide) {
      // No offer, yet five items are still on the side: the search ran out of room and did not add
      // another.
      stopped_at_five = true;
    }
  }
  // Without these two checks the loop could pass without ever reaching the limit.
  EXPECT_EQ(most, DealDecision::kMaxItemsPerSide) << "offers of five items are made";
  EXPECT_TRUE(stopped_at_five) << "a sixth district is never added";
}

}  // namespace
