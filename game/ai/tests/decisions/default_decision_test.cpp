// The turn's action.
#include "game/ai/default_decision.h"
#include "game/ai/tests/decisions/decision_fixture.h"
#include "game/rules/choice_commands.h"

namespace {

class DefaultDecisionTest : public DecisionFixture {
 protected:
  // The first answer, polled past the think time.
  int Action(uint32_t mask, bool intervention = false) {
    // The flag marks an intervention, which is answered without think time; the mask holds the
    // actions on offer as bits.
    DefaultDecision* decision = Ai(0)->BeginDefaultDecision(intervention, mask);
    return decision->Decide(1000);
  }
  // What each turn question offers. The deal bit is taken only when a deal has been requested in
  // the turn memory, so these masks do not lead to a deal by themselves.
  static constexpr uint32_t kTurnMask = kActionIntervention | kActionDone | kActionDeal;
};

TEST_F(DefaultDecisionTest, AnswersAfterOneSecondOfGameTime) {
  DefaultDecision* decision = Ai(0)->BeginDefaultDecision(false, kActionDone | kActionIntervention);
  // 0 means not answered yet. Think time adds up over the polls: 400 + 400 is too short, and the
  // last 200 reach exactly 1000, which is enough.
  EXPECT_EQ(decision->Decide(400), 0);
  EXPECT_EQ(decision->Decide(400), 0);
  EXPECT_EQ(decision->Decide(200), static_cast<int>(kActionDone));
}

TEST_F(DefaultDecisionTest, InterventionAnswersAtOnce) {
  // 4128 is 4096 + 32. With no mortgage to release and no deal requested, the intervention ends.
  EXPECT_EQ(Ai(0)->BeginDefaultDecision(true, 4128)->Decide(0), 4096);
  Give(0, {0});
  Mortgage(0, 300);
  // 4136 adds the mortgage bit 8, which now comes before ending the intervention because district
  // 0 is mortgaged.
  EXPECT_EQ(Ai(0)->BeginDefaultDecision(true, 4136)->Decide(0), 8) << "release a mortgage first";
  EXPECT_EQ(Ai(0)->mortgage_direction(), 1);
}

TEST_F(DefaultDecisionTest, NegativeBalanceTable) {
  struct Case {
    const char* why;
    float par_neg_bal;
    int unmortgaged;
    uint32_t mask;
    bool tried_deal;
    int expected;
  };
  // Mask 42 is 32 + 8 + 2: deal, mortgage and bankruptcy. Three unmortgaged districts exceed the
  // parameter 2.0 and are mortgaged, while two do not and lead to the deal. Once a deal was tried
  // recently those two are mortgaged after all, and bankruptcy comes only when there is nothing
  // left to mortgage.
  const std::vector<Case> cases = {
      {"more unmortgaged districts than the parameter: mortgage", 2.0f, 3, 42, false, 8},
      {"not more: emergency deal", 2.0f, 2, 42, false, 32},
      {"deal tried recently: mortgages what it can before giving up", 2.0f, 2, 42, true, 8},
      {"deal tried recently and nothing to mortgage: bankrupt", 2.0f, 0, 34, true, 2},
      {"deal not offered, nothing to mortgage: bankrupt", 2.0f, 0, 2, false, 2},
  };
  for (const Case& c : cases) {
    // The new game also clears the deal countdown, which would otherwise keep the later rows from
    // dealing.
    MakeGame(3);
    params_.ParNegBal01 = c.par_neg_bal;
    SetMoney(0, -500);
    for (int i = 0; i < c.unmortgaged; ++i) Give(0, {i});
    if (c.tried_deal) TriedDealRecently(0);
    EXPECT_EQ(Action(c.mask), c.expected) << c.why;
    // Action 8 stands for both mortgaging and releasing; the direction tells which, with 0 for
    // mortgaging and 1 for releasing.
    if (c.expected == 8) {
      EXPECT_EQ(Ai(0)->mortgage_direction(), 0) << c.why;
    }
  }
}

TEST_F(DefaultDecisionTest, EmergencyDealGoesToThePoorestActiveOpponent) {
  MakeGame(4);
  // Player 0 owns nothing, so its count of 0 cannot exceed the parameter and the choice falls to
  // the deal.
  params_.ParNegBal01 = 5.0f;
  SetMoney(0, -500);
  SetMoney(1, 9000);
  SetMoney(2, 3000);
  SetMoney(3, 3000);
  // Only active opponents can be asked for a deal, so the three have to be marked as such.
  for (int i = 1; i < 4; ++i) P(i)->GetData()->set_active(true);
  EXPECT_EQ(Action(34), 32);
  EXPECT_EQ(Turn().deal_mode(), TurnMemory::DEALMODE_EMERGENCY);
  EXPECT_EQ(Turn().deal_player_request(), 2) << "the first of two equally poor";
}

TEST_F(DefaultDecisionTest, NoOpponentLeftMeansBankruptcyNotADealWithNobody) {
  MakeGame(2);
  params_.ParNegBal01 = 5.0f;
  SetMoney(0, -500);
  // With the one opponent inactive the same mask 34 gives bankruptcy, and no deal mode may be left
  // behind for a later turn action to act on.
  P(1)->GetData()->set_active(false);
  EXPECT_EQ(Action(34), 2);
  EXPECT_EQ(Turn().deal_mode(), TurnMemory::DEALMODE_NONE);
}

TEST_F(DefaultDecisionTest, DebtStillOwedIsSettledLikeANegativeBalance) {
  // The money is back above 0 but the creditor's claim is open: the debt
  // question (no request bit, no end of intervention) raises money.
  Give(0, {0});
  SetMoney(0, 100);
  P(0)->GetData()->set_creditor_claim(400);
  // The answer is 8 with and without the claim, so only the direction shows whether the debt was
  // seen.
  EXPECT_EQ(Action(42), 8);
  EXPECT_EQ(Ai(0)->mortgage_direction(), 0) << "mortgage, not release";
  P(0)->GetData()->set_creditor_claim(0);
  EXPECT_EQ(Action(42), 8);
  EXPECT_EQ(Ai(0)->mortgage_direction(), 1) << "without a debt the same mask releases";
}

TEST_F(DefaultDecisionTest, TurnActionOrder) {
  // Player 0 owns district 0 with money to build there; every stop flag
  // and request is set by the case.
  struct Case {
    const char* why;
    uint32_t mask;
    int expected;
  };
  // Down to the done row, each row drops the bit that won the row before, so the next in the order
  // shows. The last row offers 2048 alone and still gets 1024: ending the turn is the answer when
  // nothing offered applies.
  const std::vector<Case> cases = {
      {"build before everything else", kTurnMask | 128 | 256 | 4 | 16 | 64, 128},
      {"special build", kTurnMask | 256 | 4 | 16 | 64, 256},
      {"clear a hazard", kTurnMask | 4 | 16 | 64, 4},
      {"railroad", kTurnMask | 16 | 64, 16},
      {"dice before done", kTurnMask | 64, 64},
      {"done", kTurnMask, 1024},
      {"end of an intervention before done", 4096 | 1024 | 2048, 4096},
      {"nothing known: the turn ends", 2048, 1024},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    SetMoney(0, 50000);
    Give(0, {0});
    // While this is unset the build answer is yes whatever the money, as the last test of this
    // file shows; setting it makes the build rows rest on the money.
    P(0)->GetData()->set_trade_united(true);
    EXPECT_EQ(Action(c.mask), c.expected) << c.why;
  }
}

TEST_F(DefaultDecisionTest, StopFlagsAndDealsSteerTheTurn) {
  SetMoney(0, 50000);
  Give(0, {0});
  P(0)->GetData()->set_trade_united(true);
  // Begin does not clear the turn memory, so flags set here hold for all the Action calls below.
  TurnMemory* turn = Ai(0)->data()->mutable_turn_memory();
  turn->set_build_normal_stopped(true);
  turn->set_build_special_stopped(true);
  // Both build actions are offered and affordable, but their stop flags pass them over and the
  // dice come next.
  EXPECT_EQ(Action(kTurnMask | 128 | 256 | 64), 64);
  turn->set_deal_mode(TurnMemory::DEALMODE_CLEARRENT);
  // A requested deal comes before the dice, but only until the countdown for a recent try is set.
  EXPECT_EQ(Action(kTurnMask | 64), 32) << "a requested deal goes ahead";
  TriedDealRecently(0);
  EXPECT_EQ(Action(kTurnMask | 64), 64) << "not while a deal was tried recently";
}

TEST_F(DefaultDecisionTest, MortgagedPlayerReleasesInsteadOfBuilding) {
  SetMoney(0, 50000);
  Give(0, {0, 1});
  Mortgage(1, 300);
  P(0)->GetData()->set_trade_united(true);
  // Money and the build bit are there, yet the mortgaged district 1 comes first.
  EXPECT_EQ(Action(kTurnMask | 128 | 8 | 64), 8);
  EXPECT_EQ(Ai(0)->mortgage_direction(), 1);
  Ai(0)->data()->mutable_turn_memory()->set_unmortgage_stopped(true);
  EXPECT_EQ(Action(8 | 2 | 2048), 2) << "only bankruptcy is left in that mask";
}

TEST_F(DefaultDecisionTest, RailroadPieceMakesTheBuildButtonWorthPressing) {
  SetMoney(0, 0);
  Give(0, {0});
  // Calls the build step directly, so the empty mask plays no part and the lack of money is not
  // looked at yet.
  EXPECT_EQ(Ai(0)->BeginDefaultDecision(false, 0)->DecideBuild(), 128)
      << "the building die is not thrown yet";
  P(0)->GetData()->set_trade_united(true);
  // Asks the player's decision again without a new Begin; only the trade_united flag has changed
  // between the two answers.
  EXPECT_EQ(Ai(0)->default_decision().DecideBuild(), 0) << "no money for any piece";
}

}  // namespace
