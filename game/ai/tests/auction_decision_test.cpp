// Bids of a computer player in an auction.
#include "game/ai/auction_decision.h"
#include "game/ai/tests/ai_fixture.h"

namespace {

using AuctionDecisionTest = AIFixture;

// Follows a computer player through an auction. BeginAuctionDecision fixes the maximum bid and
// draws a reaction delay, ElapseTime runs that delay down, a human bid lengthens it, and
// WantsToBid can say yes only once it has passed. Bidding or being found the highest bidder brings
// a new delay, so a test lets time pass again before it asks the next question. The opening bid is
// worked out apart from this, from price, buying power and one parameter. Changes to params_ take
// effect at once, as the model was given its address.
TEST_F(AuctionDecisionTest, MaximumBidIsTheSmallerOfBuyingPowerAndValue) {
  // District 2 for player 0: 1000 + 60 + a fractional lag bonus = 1260.6.
  Give(1, {5});
  // Supplies the remaining 200.6 of the value. The fraction is wanted: the expected bid of 1260
  // shows that the value is cut down, where rounding would give 1261.
  params_.ParDisValue12 = 0.2006f;
  SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
  ASSERT_NEAR(Ai(0)->DistrictValue(D(2)), 1260.6f, 0.01f);
  struct Case {
    int money;
    int expected;
  };
  for (const Case& c : {Case{1000, 1000}, Case{3000, 1260}, Case{0, 0}}) {
    SetMoney(0, c.money);
    TakeLines();
    AuctionDecision* auction = Ai(0)->BeginAuctionDecision(D(2));
    EXPECT_EQ(auction->max_bid(), c.expected) << c.money;
    EXPECT_EQ(auction->district(), D(2));
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"=== BeginAuctionDecision ===",
                                                    "Max bid: " + std::to_string(c.expected)}));
  }
}

TEST_F(AuctionDecisionTest, NoBuyingPowerNeverBids) {
  SetMoney(0, 1000);  // below the reserve
  AuctionDecision* auction = Ai(0)->BeginAuctionDecision(D(2));
  EXPECT_EQ(auction->max_bid(), 0);
  // 200 frames of 16 ms make 3200 ms, far beyond the longest delay of 899 ms, so the refusals come
  // from the maximum bid of 0 and not from waiting.
  for (int frame = 0; frame < 200; ++frame) {
    auction->ElapseTime(16);
    EXPECT_FALSE(auction->WantsToBid(false, 10));
  }
}

TEST_F(AuctionDecisionTest, ReactionDelaysByTrait) {
  struct Case {
    uint32_t traits;
    int low;
    int high;
  };
  // Both bounds are included, which gives 200 possible delays for an eager player and 500 for
  // others. The checks want the exact ends, so the number of draws has to stay large compared with
  // these ranges.
  for (const Case& c : {Case{AIData::PERSONALITYTRAIT_EAGER, 200, 399}, Case{0, 400, 899}}) {
    SetTraits(0, c.traits);
    // Both start values lie outside the ranges, so the first draw replaces them.
    int seen_low = 10000;
    int seen_high = -1;
    for (int i = 0; i < 2000; ++i) {
      AuctionDecision* auction = Ai(0)->BeginAuctionDecision(D(2));
      seen_low = std::min<int>(seen_low, auction->reaction_delay_ms());
      seen_high = std::max<int>(seen_high, auction->reaction_delay_ms());
    }
    EXPECT_EQ(seen_low, c.low);
    EXPECT_EQ(seen_high, c.high);
  }
}

TEST_F(AuctionDecisionTest, HumanBidLengthensTheWaitOncePerDelay) {
  // Builds a new game in place of the one from SetUp, so pointers into the old one must not be
  // used after this. Player 1 is the human and player 2 a computer player.
  MakeGame(3, {1});
  AuctionDecision* auction = Ai(0)->BeginAuctionDecision(D(2));
  const int delay = auction->reaction_delay_ms();
  auction->OnHumanBid(P(2));  // a computer bid
  EXPECT_EQ(auction->reaction_delay_ms(), delay);
  auction->OnHumanBid(P(1));
  EXPECT_EQ(auction->reaction_delay_ms(), delay + 300);
  auction->OnHumanBid(P(1));
  EXPECT_EQ(auction->reaction_delay_ms(), delay + 300) << "once per delay";
  // A new draw allows one more extension. Its length can differ from the first, so it is read
  // again before the 300 ms are checked.
  auction->DrawReactionDelay();
  const int next = auction->reaction_delay_ms();
  auction->OnHumanBid(P(1));
  EXPECT_EQ(auction->reaction_delay_ms(), next + 300) << "a new delay can be lengthened again";
}

TEST_F(AuctionDecisionTest, BidsOnlyAfterTheDelayAndNeverAgainstItself) {
  SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
  SetMoney(0, 5000);
  AuctionDecision* auction = Ai(0)->BeginAuctionDecision(D(2));
  ASSERT_GT(auction->max_bid(), 100);
  auction->ElapseTime(auction->reaction_delay_ms());
  EXPECT_EQ(auction->reaction_delay_ms(), 0);
  EXPECT_FALSE(auction->WantsToBid(false, 10)) << "a delay of exactly 0 still waits";
  // Takes the delay from 0 to -1, the first value at which it counts as passed.
  auction->ElapseTime(1);
  EXPECT_FALSE(auction->WantsToBid(true, 10)) << "holds the highest bid";
  // 400 is the lower bound for a player without the eager trait; the gambler trait does not
  // shorten the delay.
  EXPECT_GE(auction->reaction_delay_ms(), 400) << "but a new delay was drawn";
  auction->ElapseTime(auction->reaction_delay_ms() + 1);
  EXPECT_FALSE(auction->WantsToBid(false, auction->max_bid())) << "not below the maximum";
  auction->ElapseTime(auction->reaction_delay_ms() + 1);
  // The new delay has run out and the current bid is 10 below the maximum, which leaves room for a
  // higher one.
  EXPECT_TRUE(auction->WantsToBid(false, auction->max_bid() - 10));
  EXPECT_FALSE(auction->WantsToBid(false, 10)) << "at most one bid per reaction time";
}

TEST_F(AuctionDecisionTest, StartingBidTable) {
  // District 8 costs 1800; buying power is money for a gambler.
  struct Case {
    const char* why;
    uint32_t traits;
    int buying_power;
    float par_bid;
    int expected;
  };
  const uint32_t kBigShot = AIData::PERSONALITYTRAIT_BIGSHOT | AIData::PERSONALITYTRAIT_GAMBLER;
  const uint32_t kPlain = AIData::PERSONALITYTRAIT_GAMBLER;
  // The comparisons are strict, so rows sit on both sides of a limit. With factor 2 the limit is
  // 1800 x 2 = 3600: 3601 opens at 1800 / 2 = 900, while 3600 opens at 10. Factors 0 and -2 would
  // pass the comparison, as 3600 is above 0 and -3600, but then divide by zero or give -900, so 10
  // is expected.
  const Case cases[] = {
      {"big shot above the price opens at the price", kBigShot, 1801, 2.0f, 1800},
      {"big shot at the price: the factor decides", kBigShot, 1800, 2.0f, 10},
      {"big shot at the price with a small factor", kBigShot, 1800, 0.5f, 3600},
      {"above price x factor: price / factor", kPlain, 3601, 2.0f, 900},
      {"at price x factor: 10", kPlain, 3600, 2.0f, 10},
      {"a zero factor cannot divide", kPlain, 3600, 0.0f, 10},
      {"a negative factor cannot open below zero", kPlain, 3600, -2.0f, 10},
  };
  for (const Case& c : cases) {
    SetTraits(0, c.traits);
    SetMoney(0, c.buying_power);
    params_.ParBid01 = c.par_bid;
    AuctionDecision* auction = Ai(0)->BeginAuctionDecision(D(8));
    EXPECT_EQ(auction->StartingBid(), c.expected) << c.why;
  }
}

TEST_F(AuctionDecisionTest, StartingBidTrace) {
  SetTraits(0, AIData::PERSONALITYTRAIT_GAMBLER);
  SetMoney(0, 100);
  AuctionDecision* auction = Ai(0)->BeginAuctionDecision(D(8));
  // Drops the lines of the begin operation, leaving only the questions and answers of StartingBid.
  // The trace writes the amount as 10k although the returned value is 10.
  TakeLines();
  EXPECT_EQ(auction->StartingBid(), 10);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{
                             "Starting Bid Decision", "Big Shot?", "No",
                             "Is BuyingPower(100) > DistrictPrice * ParBid01?", "No",
                             "StartingBid = 10k"}));
}

}  // namespace
