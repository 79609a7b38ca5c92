// The district of a bonus or a hazard.
#include "game/ai/district_choice_decisions.h"
#include "game/ai/tests/decisions/decision_fixture.h"
#include "game/rules/card.h"

namespace {

class PlanPermChoiceTest : public DecisionFixture {
 protected:
  int Choose(int kind, uint32_t candidates) {
    return Ai(0)->BeginBuildPlanPermDistrictChoiceDecision(kind, candidates)->Decide(0);
  }
  // Uses up the pool of a type on a district nobody takes part with.
  void UseUp(int type) {
    while (model_->GetFreeBuilding(type) != nullptr) Put(21, type);
  }
  void DrawCardOfType(int type) {
    for (int i = 0; i < kChanceCardCount; ++i) {
      const ChanceCard* card = model_->DrawChanceCard();
      if (card != nullptr && card->GetType() == type) return;
    }
    FAIL() << "no chance card of type " << type;
  }
};

TEST_F(PlanPermChoiceTest, OnlyABonusOfferedRunsTheDefensiveTree) {
  UseUp(17);  // space 5 offers the park (13) and the rubbish dump (17)
  Stand(0, 5);
  Give(0, {2, 12});
  Give(1, {9});
  Put(2, 0);
  Put(12, 0);  // cost[0] 1500 per unit protects more
  SetStrategies(0, 0, 0, 0, 0);  // offensive, yet no hazard is offered
  EXPECT_EQ(Choose(0, Mask({2, 9, 12})), 12);
  EXPECT_EQ(Ai(0)->planned_plan_perm_family(), 10);
  EXPECT_TRUE(LogHas("AI >> HandleDefensiveStrategy"));
}

TEST_F(PlanPermChoiceTest, HazardCardRunsTheOffensiveTreeOnTheBiggestLoss) {
  MakeGame(3);
  DrawCardOfType(5);  // overcrowding: a prison
  Stand(0, 7);        // a chance space
  SetStrategies(0, 0, 2, 0, 0);  // defensive, yet only a hazard is offered
  Give(1, {3, 9});
  Put(3, 0);
  Put(3, 0);
  Put(9, 0);
  const int expected = D(3)->GetHazardRentLoss() >= D(9)->GetHazardRentLoss() ? 3 : 9;
  EXPECT_EQ(Choose(0, Mask({3, 9})), expected);
  EXPECT_EQ(Ai(0)->planned_plan_perm_family(), 14);
  EXPECT_TRUE(LogHas("AI >> HandleOffensiveStrategy"));
}

TEST_F(PlanPermChoiceTest, VengeanceGoesToTheAttacker) {
  MakeGame(3);
  DrawCardOfType(8);  // sewage plant
  Stand(0, 7);
  SetTraits(0, AIData::PERSONALITYTRAIT_VENGEFUL);
  SetAttacker(0, 2);
  Give(1, {3});
  Put(3, 0);
  Put(3, 0);  // player 1's district would lose more
  Give(2, {9});
  EXPECT_EQ(Choose(0, Mask({3, 9})), 9);
}

TEST_F(PlanPermChoiceTest, EarthquakeHazardOnUnownedTakesTheHighestId) {
  EXPECT_EQ(Choose(1, Mask({3, 9, 12})), 12);
  EXPECT_TRUE(Ai(0)->hazard_on_opponent());
}

TEST_F(PlanPermChoiceTest, EarthquakeDestroyTakesTheBiggestProtectedAmount) {
  Give(1, {3, 12});
  Put(3, 11);
  Put(12, 11);
  Put(12, 0);
  EXPECT_EQ(Choose(1, Mask({3, 12})), 12);
}

TEST_F(PlanPermChoiceTest, NoEligibleDistrictStillAnswersTheNonCancellableChoice) {
  UseUp(16);  // space 15 offers the school (10) and the prison (16)
  Stand(0, 15);
  SetStrategies(0, 0, 2, 0, 0);
  Give(0, {2});
  Put(2, 0);
  Put(2, 14);  // a power station costs 1500 to remove
  SetMoney(0, 1500);
  EXPECT_EQ(Choose(0, Mask({2})), 2);
  EXPECT_TRUE(LogHas("AI >> PANIC!! Unmanaged case, cannot find any eligible districts, in "
                     "BuildPlanPermDistrictChoiceDecision::HandleDefensiveStrategy()"));
  EXPECT_EQ(Choose(0, 0), -1) << "no candidate at all";
}

}  // namespace
