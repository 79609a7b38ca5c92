// What to build on the selected district.
#include "game/ai/build_decisions.h"
#include "game/ai/tests/decisions/decision_fixture.h"
#include "game/rules/district_queries.h"

namespace {

// Checks which piece the computer player puts in the cart for the selected district and at what
// amount, or that it marks building as stopped for the turn. A test sets strategies, traits and
// money, begins a decision with a bit mask of allowed building types, and reads the cart and the
// turn memory after Decide. The money tests work with a buying power of the balance less 2500,
// which has to be strictly above the price. Since the helpers read the front item, the cart must
// be emptied between two decisions.
class BuildDecisionTest : public DecisionFixture {
 protected:
  void SetUp() override {
    DecisionFixture::SetUp();
    Give(0, {0, 1});
    Select(0);
  }
  // Type of the cart's one build item, -1 when the cart is empty.
  int BuiltType() {
    if (Cart().Empty()) return -1;
    const TransactionCartItem* item = Cart().Front();
    return model_->GetBuilding(item->piece)->GetType();
  }
  // The -1 for an empty cart keeps it apart from a free piece, whose amount is 0.
  int CartAmount() { return Cart().Empty() ? -1 : Cart().Front()->amount; }
  // Bit n of types allows building type n, so 0x7 allows types 0 to 2 and 0x6 leaves out the
  // one-block piece.
  void BuildNormal(uint32_t types, std::vector<Building*> mergeable = {}, bool free = false) {
    Cart().Clear();
    Ai(0)->BeginBuildNormalDecision(types, mergeable, free)->Decide(0);
  }
};

TEST_F(BuildDecisionTest, FamilyTable) {
  // District 0; both families allowed unless a case says otherwise.
  struct Case {
    const char* why;
    uint32_t types;
    int risk;
    int residential_units;
    int industrial_units;
    bool bonus;
    int expected;
  };
  // 0x7 holds the residential types 0 to 2, 0x38 the industrial types 3 to 5. The level is the sum
  // of both kinds of units: 2 + 2 and 1 + 3 are both level 4, but the third industrial unit turns
  // the choice to residential.
  const std::vector<Case> cases = {
      {"nothing allowed", 0, 0, 0, 0, false, -1},
      {"residential only", 0x7, 1, 0, 0, false, 0},
      {"industrial only", 0x38, 2, 0, 0, false, 3},
      {"a bonus asks for residential", 0x3F, 0, 0, 0, true, 0},
      {"no risk: industrial", 0x3F, 0, 0, 0, false, 3},
      {"high risk: residential", 0x3F, 2, 0, 0, false, 0},
      {"low risk, odd level: residential", 0x3F, 1, 1, 0, false, 0},
      {"low risk, level 4 with 2 industrial units: industrial", 0x3F, 1, 2, 2, false, 3},
      {"low risk, level 4 with 3 industrial units: residential", 0x3F, 1, 1, 3, false, 0},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    SetStrategies(0, c.risk, 0, 0, 0);
    for (int i = 0; i < c.residential_units; ++i) Put(0, 0);
    for (int i = 0; i < c.industrial_units; ++i) Put(0, 3);
    if (c.bonus) Put(0, 10);
    BuildNormalDecision* decision = Ai(0)->BeginBuildNormalDecision(c.types, {}, false);
    // The family is named by its first type, 0 or 3, and -1 means that none is allowed.
    EXPECT_EQ(decision->ChooseBuildingFamily(D(0)), c.expected) << c.why;
  }
}

TEST_F(BuildDecisionTest, FreeBuildIsFreeOnlyInTheLargestFirstTree) {
  // The second argument is the risk and the last one the expansion: 0 horizontal, 1 balanced, 2
  // vertical.
  SetStrategies(0, 2, 0, 0, 1);  // high risk (residential), balanced: largest first
  SetMoney(0, 0);
  BuildNormal(0x1, {}, true);
  EXPECT_EQ(BuiltType(), 0);
  EXPECT_EQ(CartAmount(), 0);
  Give(0, {2});  // two districts: the horizontal tree is smallest first
  SetStrategies(0, 2, 0, 0, 0);
  BuildNormal(0x1, {}, true);
  EXPECT_EQ(BuiltType(), -1) << "smallest first wants buying power above 0";
  EXPECT_TRUE(Turn().build_normal_stopped());
}

TEST_F(BuildDecisionTest, HorizontalWithOneDistrictBuildsLargestFirstUnlessSchemer) {
  MakeGame(2);
  Give(0, {0});
  Select(0);
  SetStrategies(0, 2, 0, 0, 0);
  // More than enough for the largest piece, so the size shows the order in which pieces are tried.
  // Three blocks cost 3 * 500 = 1500.
  SetMoney(0, 100000);
  BuildNormal(0x7);
  EXPECT_EQ(BuiltType(), 2);
  EXPECT_EQ(CartAmount(), 1500);
  SetTraits(0, AIData::PERSONALITYTRAIT_SCHEMER);
  BuildNormal(0x7);
  EXPECT_EQ(BuiltType(), 0);
  EXPECT_EQ(CartAmount(), 500);
}

TEST_F(BuildDecisionTest, LargestFirstFallsToSmallerPiecesSmallestFirstStops) {
  SetStrategies(0, 2, 0, 0, 2);  // vertical
  SetMoney(0, 2500 + 1001);      // buying power 1001: two blocks (1000) but not three
  BuildNormal(0x7);
  // Three blocks at 1500 fail against 1001, then two blocks at 1000 pass.
  EXPECT_EQ(BuiltType(), 1);
  SetStrategies(0, 2, 0, 0, 0);  // horizontal, two districts
  BuildNormal(0x6);              // only two and three blocks allowed
  EXPECT_EQ(BuiltType(), 1);
  // Now the buying power equals the price of two blocks, and equal is not enough.
  SetMoney(0, 2500 + 1000);
  BuildNormal(0x6);
  EXPECT_EQ(BuiltType(), -1) << "a failed money test stops at once";
  EXPECT_TRUE(Turn().build_normal_stopped());
}

TEST_F(BuildDecisionTest, MergeIsChargedItsOwnPriceWithinBuyingPower) {
  SetStrategies(0, 2, 0, 0, 1);  // balanced: largest first
  Building* two_blocks = Build(0, 1);
  ASSERT_NE(two_blocks, nullptr);
  // The merge replaces the two-block piece with a three-block one and costs the difference, 1500 -
  // 1000 = 500. A buying power of 501 just covers it.
  SetMoney(0, 2500 + 501);
  // One-block pieces are allowed too, but the merge comes first.
  BuildNormal(0x1, {two_blocks});
  ASSERT_FALSE(Cart().Empty());
  const TransactionCartItem& merge = *Cart().Front();
  EXPECT_EQ(merge.kind, kCartMerge);
  EXPECT_EQ(merge.amount, 500) << "one block completes a two-block piece";
  EXPECT_EQ(merge.replaced_piece, two_blocks->GetId());
  EXPECT_EQ(model_->GetBuilding(merge.piece)->GetType(), 2);

  // At 500 the merge fails, and so does a new one-block piece, which costs 500 as well.
  SetMoney(0, 2500 + 500);
  BuildNormal(0x1, {two_blocks});
  EXPECT_TRUE(Cart().Empty()) << "neither merged nor built beyond the buying power";
  EXPECT_TRUE(Turn().build_normal_stopped());
}

TEST_F(BuildDecisionTest, APieceWithoutAPlaceIsNotBought) {
  SetStrategies(0, 2, 0, 0, 2);
  SetMoney(0, 100000);
  // Big pieces first, so that one-block pieces are left in the pool.
  for (int type : {2, 5, 1, 4, 3}) Fill(0, type);
  Building* free_piece = model_->GetFreeBuilding(0);
  // Both checks are needed: a one-block piece is still in the pool but has no room on the
  // district, so neither the supply nor the money explains the empty cart.
  ASSERT_NE(free_piece, nullptr);
  ASSERT_FALSE(model_->GetRealEstateMap().CanPlace(0, free_piece));
  BuildNormal(0x1);
  EXPECT_TRUE(Cart().Empty());
  EXPECT_TRUE(Turn().build_normal_stopped());
}

TEST_F(BuildDecisionTest, SpecialPricesAndTheTower) {
  struct Case {
    const char* why;
    uint32_t types;
    int buying_power;
    bool owns_tower;
    int expected;
  };
  // 0x340 allows types 6, 8 and 9, and 0x140 allows 6 and 8. The dearest is tried first, and a
  // price equal to the buying power sends the choice on to the next type.
  const std::vector<Case> cases = {
      {"tower above 7000", 0x340, 7001, false, 9},
      {"tower at 7000 is not enough: stadium", 0x340, 7000, false, 8},
      {"stadium at 2000 is not enough: skyscraper (2000 on district 0) neither", 0x140, 2000,
       false, -1},
      {"skyscraper", 0x40, 2001, false, 6},
      {"never a skyscraper beside the tower", 0x40, 50000, true, -1},
  };
  for (const Case& c : cases) {
    MakeGame(2);
    Give(0, {0, 1});
    Select(0);
    SetMoney(0, 2500 + c.buying_power);
    P(0)->GetData()->set_kestrane_tower(c.owns_tower);
    Cart().Clear();
    Ai(0)->BeginBuildSpecialDecision(c.types)->Decide(0);
    EXPECT_EQ(BuiltType(), c.expected) << c.why;
    // The stop flag is set exactly in the cases where no piece is chosen.
    EXPECT_EQ(Turn().build_special_stopped(), c.expected < 0) << c.why;
  }
}

TEST_F(BuildDecisionTest, BigShotAsksForTheDistrictThatAllowsTheTower) {
  // Owning all of groups 0 and 1 but district 4 (player 1's) would allow
  // the tower once district 4 is owned too.
  MakeGame(2);
  Give(0, {0, 1, 2, 3});
  Give(1, {4});
  Select(0);
  SetTraits(0, AIData::PERSONALITYTRAIT_BIGSHOT);
  const DistrictList giving = GetDistrictsGivingSpecial(P(0), 9);
  if (giving.empty()) GTEST_SKIP() << "the tower needs more than two complete groups";
  // With no type allowed nothing can be built, so the decision leaves a request for a deal in the
  // turn memory instead.
  Ai(0)->BeginBuildSpecialDecision(0)->Decide(0);
  EXPECT_EQ(Turn().deal_mode(), TurnMemory::DEALMODE_NORMAL);
  EXPECT_EQ(Turn().deal_district_request(), 4);
  EXPECT_TRUE(Cart().Empty());
}

TEST_F(BuildDecisionTest, HazardPieceByTheFlag) {
  MakeGame(2);
  Select(5);
  // The mask allows types 14 to 17. The same decision serves both checks, because the flag is read
  // when the type is chosen and not at Begin.
  BuildPlanPermDecision* decision = Ai(0)->BeginBuildPlanPermDecision(1, 0x3C000);
  Ai(0)->set_hazard_on_opponent(false);
  EXPECT_EQ(decision->ChoosePieceType(), 17) << "the cheapest to remove on its own district";
  Ai(0)->set_hazard_on_opponent(true);
  EXPECT_EQ(decision->ChoosePieceType(), 16) << "the dearest to remove on an opponent's";
  Cart().Clear();
  // The flag is still set for an opponent's district, so type 16 goes into the cart, at no charge.
  decision->Decide(0);
  EXPECT_EQ(BuiltType(), 16);
  EXPECT_EQ(CartAmount(), 0);
}

TEST_F(BuildDecisionTest, PlanningPermissionPlacesThePlannedFamily) {
  MakeGame(2);
  Select(5);
  BuildPlanPermDecision* decision = Ai(0)->BeginBuildPlanPermDecision(0, (1u << 11) | (1u << 14));
  Ai(0)->set_planned_plan_perm_family(14);
  EXPECT_EQ(decision->ChoosePieceType(), 14);
  // Type 10 is not in the mask, so the choice falls to 11, the allowed type of that family.
  Ai(0)->set_planned_plan_perm_family(10);
  EXPECT_EQ(decision->ChoosePieceType(), 11);
  Ai(0)->set_planned_plan_perm_family(0);
  EXPECT_EQ(decision->ChoosePieceType(), -1);
  Cart().Clear();
  decision->Decide(0);
  EXPECT_TRUE(Cart().Empty()) << "no type: nothing is placed";
}

}  // namespace
