// The list, mask and measure functions over districts.
#include "game/rules/district_queries.h"

#include <gtest/gtest.h>

#include "game/rules/board_tables.h"
#include "game/rules/rule_state.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"
#include "model_fixture.h"

namespace {

// Lets the tests name players and districts by index. SetUp builds a game for two; a test that
// needs another number calls MakeGame again, which destroys the old model, so pointers taken from
// it before must not be used afterwards.
class DistrictQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeGame(2); }
  // The leading :: is needed here and in Give, because the plain name would find the member and
  // not the free function.
  void MakeGame(int players) { model_ = ::MakeGame(players); }

  Player* P(int i) const { return model_->GetPlayer(i); }
  District* D(int id) const { return model_->GetDistrictById(id); }
  void Give(int player, std::initializer_list<int> ids) { ::Give(*model_, player, ids); }
  Building* Put(int district, int type) { return AttachPiece(*model_, district, type); }
  void Mortgage(int district, int value) { D(district)->GetData()->set_mortgage_value(value); }
  void SetMoney(int player, int money) { P(player)->SetMoney(money); }
  void Stand(int player, int position) { P(player)->GetData()->set_board_position(position); }

  std::unique_ptr<GameModel> model_;
};

// Keeps the order of the list, so comparing the ids checks the order as well as the contents.
std::vector<int> Ids(const DistrictList& list) {
  std::vector<int> ids;
  for (const District* d : list) ids.push_back(d->GetId());
  return ids;
}

// The result holds only the requested districts of the winning group: the last case gives 5 alone,
// although 6 and 7 belong to the same group.
TEST_F(DistrictQueriesTest, FullestGroupPrefersTheLaterGroupOnATie) {
  for (int id : {20, 21, 2, 3, 4}) Put(id, kResidentialTour);
  // Group 7: 6 levels over 2 slots = 3; group 1: 9 over 3 = 3.
  EXPECT_EQ(FullestGroupMask(model_.get(), DistrictIdsMask({2, 3, 4, 20, 21})),
            DistrictIdsMask({20, 21}));
  EXPECT_EQ(FullestGroupMask(model_.get(), DistrictIdsMask({2, 3, 4})), DistrictIdsMask({2, 3, 4}));
  EXPECT_EQ(FullestGroupMask(model_.get(), 0), 0u);
  // Groups without levels still count: a later empty group wins the 0 tie.
  EXPECT_EQ(FullestGroupMask(model_.get(), DistrictIdsMask({0, 5})), DistrictIdsMask({5}));
}

// Masks carry one bit per building type: 0x3C00 is bits 10 to 13 and 0x3C000 is bits 14 to 17. The
// lowest set bit inside the family wins, so with only 0x2000 from the family at 10 the answer is
// 13. Without a match the answer is -1, even for a full mask when 6 is asked for.
TEST_F(DistrictQueriesTest, FirstTypeOfFamily) {
  EXPECT_EQ(FirstTypeOfFamily(0x3C00, 10), 10);
  EXPECT_EQ(FirstTypeOfFamily(0x3C00, 14), -1);
  EXPECT_EQ(FirstTypeOfFamily(0x3C000 | 0x2000, 14), 14);
  EXPECT_EQ(FirstTypeOfFamily(0x3C000 | 0x2000, 10), 13);
  EXPECT_EQ(FirstTypeOfFamily(0xFFFFFFFF, 6), -1);
}

// The search covers two spaces on either side and leaves out the position itself: district 21 sits
// on 39 and is missing from the first result.
TEST_F(DistrictQueriesTest, DistrictsNearAPositionWrapAroundGo) {
  // From 39: 37 (id 20), 38 tax, 0 Go, 1 (id 0), in that order.
  EXPECT_EQ(Ids(GetDistrictsNearPosition(model_.get(), 39)), (std::vector<int>{20, 0}));
  // From 0: 38 tax, 39 (id 21), 1 (id 0), 2 chance.
  EXPECT_EQ(Ids(GetDistrictsNearPosition(model_.get(), 0)), (std::vector<int>{21, 0}));
  EXPECT_EQ(Ids(GetDistrictsNearPosition(model_.get(), 10)), (std::vector<int>{3, 4, 5}));
}

TEST_F(DistrictQueriesTest, AveragesGuardAZeroDivisor) {
  MakeGame(1);
  Give(0, {3});
  EXPECT_EQ(AverageOpponentDistrictCount(P(0)), 0) << "no opponents";
  EXPECT_EQ(AverageOpponentRent(P(0)), 0) << "no opponent-owned district";
  MakeGame(3);
  Give(1, {0, 1, 2});
  Give(2, {5, 6});
  EXPECT_EQ(AverageOpponentDistrictCount(P(0)), 2) << "5 / 2, integer division";
  EXPECT_EQ(AverageOpponentDistrictCount(P(1)), 1) << "2 / 2";
  // Rents 20, 40, 60, 100, 100: 320 / 5 = 64.
  EXPECT_EQ(AverageOpponentRent(P(0)), 64);
  Mortgage(5, 700);
  // The mortgaged district stays in the divisor: (320 - 100) / 5 = 44, where leaving it out would
  // give 220 / 4 = 55.
  EXPECT_EQ(AverageOpponentRent(P(0)), 44) << "a mortgaged district counts 0";
}

TEST_F(DistrictQueriesTest, PoorestOpponentIsActiveAndTheLowestIndexOnTies) {
  MakeGame(4);
  SetMoney(1, 5000);
  SetMoney(2, 5000);
  SetMoney(3, 9000);
  EXPECT_EQ(GetPoorestOpponent(P(0)), P(1));
  // Player 1 still has the least money, on a tie with player 2, but an inactive player is passed
  // over.
  P(1)->GetData()->set_active(false);
  EXPECT_EQ(GetPoorestOpponent(P(0)), P(2));
  Give(2, {21});  // worth 5000 + rent 500
  EXPECT_EQ(GetPoorestOpponent(P(0)), P(2));
  // What counts is worth and not cash alone: 8600 is below player 3's 9000, but the 500 for
  // district 21 lifts player 2 above it.
  SetMoney(2, 8600);  // worth 9100
  EXPECT_EQ(GetPoorestOpponent(P(0)), P(3));
  EXPECT_EQ(GetPoorestOpponent(P(3)), P(2)) << "player 1 is out; player 0 has 37700";
  MakeGame(1);
  // Without an opponent the answer is null, so a caller has to check before using it.
  EXPECT_EQ(GetPoorestOpponent(P(0)), nullptr);
}

TEST_F(DistrictQueriesTest, OwnershipMasksAndLists) {
  Give(0, {3, 1});
  Give(1, {2, 4});
  Mortgage(4, 600);
  const uint32_t all = DistrictIdsMask({0, 1, 2, 3, 4, 5});
  EXPECT_EQ(OwnedMask(P(0), all), DistrictIdsMask({1, 3}));
  EXPECT_EQ(OpponentOwnedMask(P(0), all), DistrictIdsMask({2, 4}));
  EXPECT_EQ(UnownedMask(model_.get(), all), DistrictIdsMask({0, 5}));
  // Ownership plays no part here: the unowned districts 0 and 5 count as unmortgaged too.
  EXPECT_EQ(UnmortgagedMask(model_.get(), all), DistrictIdsMask({0, 1, 2, 3, 5}));
  EXPECT_EQ(Ids(GetMortgagedDistrictsInMask(model_.get(), all)), std::vector<int>{4});
  // The mortgaged district 4 is still listed; only the unmortgaged list below drops it.
  EXPECT_EQ(Ids(GetOpponentDistricts(P(0))), (std::vector<int>{2, 4}));
  EXPECT_EQ(Ids(GetUnmortgagedDistricts(P(1))), std::vector<int>{2});
  EXPECT_EQ(Ids(GetUnmortgagedDistricts(P(0))), (std::vector<int>{3, 1})) << "acquisition order";
  EXPECT_TRUE(HasUnownedDistrict(model_.get()));
  EXPECT_TRUE(HasOwner(D(1)));
  EXPECT_FALSE(HasOwner(D(0)));
}

TEST_F(DistrictQueriesTest, GroupHelpers) {
  Give(0, {2, 5, 6, 20});
  Give(1, {3, 7});
  EXPECT_EQ(Ids(GetDistrictsOfIncompleteGroups(P(0), -1)), (std::vector<int>{2, 5, 6, 20}));
  // The second argument names a group to leave out, here the one with 5 and 6; -1 above leaves out
  // none.
  EXPECT_EQ(Ids(GetDistrictsOfIncompleteGroups(P(0), 2)), (std::vector<int>{2, 20}));
  // District 7 belongs to player 1. That does not matter, since the question is only whether
  // player 0, who has 5 and 6, would then hold the whole group.
  EXPECT_TRUE(WouldCompleteGroup(D(7), P(0)));
  EXPECT_TRUE(WouldCompleteGroup(D(21), P(0)));
  EXPECT_FALSE(WouldCompleteGroup(D(3), P(0)));
  EXPECT_FALSE(WouldCompleteGroup(D(6), P(0))) << "already owned";
  EXPECT_TRUE(WouldPairGroup(P(0), D(3)));
  EXPECT_FALSE(WouldPairGroup(P(0), D(2))) << "the one it owns";
  EXPECT_FALSE(WouldPairGroup(P(0), D(7))) << "owns two of that group";
  D(3)->GetData()->set_railroad(true);
  // The railroad in district 3 rules out district 2 as well, because both are in group 1. District
  // 5 is the first one from a group without a railroad.
  EXPECT_EQ(FirstDistrictOfGroupWithoutRailroad({D(2), D(3), D(5)}), D(5));
  EXPECT_EQ(FirstDistrictOfGroupWithoutRailroad({D(3)}), nullptr);
}

TEST_F(DistrictQueriesTest, GainedSpecialBuildMask) {
  Give(0, {0});
  EXPECT_EQ(GainedSpecialBuildMask(D(1), P(0)), 0x140u) << "completes group 0";
  EXPECT_EQ(GainedSpecialBuildMask(D(0), P(0)), 0u) << "an owned district adds nothing";
  Give(0, {2, 3});
  // The two districts are weighed together: 1 completes group 0 and 4 completes group 1. The
  // result is bits 6 and 9; bit 8 from the first case no longer appears now that the player also
  // owns 2 and 3.
  EXPECT_EQ(GainedSpecialBuildMask(DistrictList{D(1), D(4)}, P(0)), 0x240u);
  Give(1, {1, 4});
  // Districts held by an opponent are candidates too, and each of these two would complete a group
  // by itself.
  EXPECT_EQ(Ids(GetDistrictsGivingSpecial(P(0), kSkyscraper)), (std::vector<int>{1, 4}));
  EXPECT_TRUE(GetDistrictsGivingSpecial(P(0), kStadium).empty()) << "already allowed";
}

TEST_F(DistrictQueriesTest, OrderedListsKeepIdOrderOnTies) {
  Put(3, kResidentialDouble);
  Put(5, kResidentialDouble);
  Put(8, kResidential);
  const uint32_t mask = DistrictIdsMask({2, 3, 5, 8, 9});
  // The highest level comes first: 3 and 5 at level 2, then 8 at level 1, then 2 and 9 without
  // buildings. Inside each tie the lower id leads.
  EXPECT_EQ(Ids(GetDistrictsByRentLevel(model_.get(), mask)), (std::vector<int>{3, 5, 8, 2, 9}));
  // This list also starts with the highest level, whatever its name suggests.
  EXPECT_EQ(Ids(GetLowLevelDistricts(model_.get(), mask)), (std::vector<int>{3, 5, 8, 2, 9}));
  EXPECT_EQ(Ids(GetDistrictsByPrice(model_.get(), mask)), (std::vector<int>{8, 9, 5, 2, 3}));
  // cost[0] x units: 3 -> 1000, 5 -> 2000, 8 -> 1000.
  EXPECT_EQ(Ids(GetDistrictsByResidentialValue(model_.get(), mask)),
            (std::vector<int>{5, 3, 8, 2, 9}));
  Put(9, kSewagePlant);
  Put(9, kResidentialTour);
  // A hazard's rent loss is 0 on a district that carries one; 3 loses its
  // residential rent to a hazard.
  EXPECT_EQ(Ids(GetDistrictsByHazardRentLoss(model_.get(), DistrictIdsMask({3, 9}))),
            (std::vector<int>{9, 3}));
}

TEST_F(DistrictQueriesTest, BuildableMasksNeedAFreePieceRoomAndAFit) {
  const uint32_t mask = DistrictIdsMask({0, 1, 2});
  EXPECT_EQ(BuildableDistrictMaskInMask(model_.get(), kResidential, mask), mask);
  // A district at the top level has no room for units, but a bonus fits.
  Put(1, kResidentialTour);
  Put(1, kResidentialTour);
  Put(1, kIndustrialDouble);
  // Two tours of 3 units and a double of 2 make 3 + 3 + 2 = 8, the top level.
  EXPECT_EQ(D(1)->GetRentLevel(false), 8);
  EXPECT_EQ(BuildableDistrictMaskInMask(model_.get(), kResidential, mask), DistrictIdsMask({0, 2}));
  EXPECT_EQ(BuildableDistrictMaskInMask(model_.get(), kSchool, mask), mask);
  EXPECT_EQ(BuildableDistrictMaskForTypes(model_.get(), mask, uint32_t{1} << kResidential), mask)
      << "no rent-level condition";
  EXPECT_EQ(BuildableDistrictMaskInMask(model_.get(), kRailRoad, mask), 0u) << "never placed";
  // One fitting type is enough for a district, so the railroad in the mask does not take away what
  // the park allows.
  EXPECT_EQ(BuildableDistrictMaskForTypesInMask(model_.get(), (1u << kRailRoad) | (1u << kPark),
                                                mask),
            mask);
  // No free piece of the type: nothing fits.
  while (Building* tower = model_->GetFreeBuilding(kKestraneTower)) D(5)->AddBuilding(tower);
  // The towers went to district 5, which is outside the mask, so only the used-up supply can make
  // this 0.
  EXPECT_EQ(BuildableDistrictMaskInMask(model_.get(), kKestraneTower, mask), 0u);
}

TEST_F(DistrictQueriesTest, PickDistrictPerOpponentAvoidsTheLikelyLandings) {
  MakeGame(3);
  const DistrictList candidates = {D(2), D(3), D(4)};  // positions 6, 8, 9
  Stand(1, 2);   // distances 4, 6, 7: the least likely is 6
  Stand(2, 30);  // distances 16, 18, 19: none reachable, first in list
  // The result has one entry per opponent. Two dice make 4 in 3 of 36 rolls, 6 in 5 and 7 in 6, so
  // player 1 gets district 2 at distance 4. For player 2 all three are out of reach, and the first
  // candidate wins the tie.
  EXPECT_EQ(Ids(PickDistrictPerOpponent(model_.get(), candidates, P(0))),
            (std::vector<int>{2, 2}));
  Stand(1, 7);  // distances 39, 1, 2: 6 and 8 cannot be hit
  // Two dice reach neither 39 nor 1, so districts 2 and 3 tie at no chance and the earlier
  // candidate is taken; district 4 can be hit with a 2.
  EXPECT_EQ(Ids(PickDistrictPerOpponent(model_.get(), candidates, P(0))).front(), 2);
  // Without candidates the list is empty and has no placeholder for each opponent.
  EXPECT_TRUE(PickDistrictPerOpponent(model_.get(), {}, P(0)).empty());
}

}  // namespace
