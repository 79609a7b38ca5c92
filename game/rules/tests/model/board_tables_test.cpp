/*
 * Checks the constant board tables against each other and against the city grid: district spaces
 * against district rows, groups and pool rows against their totals, and grid cells against the
 * cell list of each district. No game model is built. Many expected values are written out as
 * numbers, so a changed table entry has to be matched here by hand.
 */
#include "game/rules/board_tables.h"

#include <gtest/gtest.h>

#include "game/rules/real_estate_map.h"

namespace {

TEST(BoardTables, DistrictsSitOnDistrictSpacesInIdOrder) {
  int id = 0;
  for (int position = 0; position < kBoardSpaceCount; ++position) {
    if (kBoardSpaceTable[position] != kSpaceDistrict) continue;
    // Stops the test before an extra district space could index past the end of kDistrictTable.
    ASSERT_LT(id, kDistrictCount);
    EXPECT_EQ(kDistrictTable[id].position, position) << "district " << id;
    ++id;
  }
  // Catches a board with too few district spaces, which the loop alone would let pass.
  EXPECT_EQ(id, kDistrictCount);
}

TEST(BoardTables, GroupsHaveConsecutiveIdsAndTheirSizes) {
  int total = 0;
  for (int group = 0; group < kColorGroupCount; ++group) {
    for (int i = 0; i < GroupSize(group); ++i) {
      EXPECT_EQ(kDistrictTable[FirstDistrictOfGroup(group) + i].group, group);
    }
    total += GroupSize(group);
  }
  EXPECT_EQ(total, kDistrictCount);
  EXPECT_EQ(GroupSize(0), 2);
  EXPECT_EQ(GroupSize(7), 2);
  EXPECT_EQ(GroupSize(3), 3);
  // District 17 has the higher rent at index 8 although its id is lower, so rents do not simply
  // rise with the id.
  EXPECT_EQ(kDistrictTable[17].rent[8], 15500);
  EXPECT_EQ(kDistrictTable[18].rent[8], 15000);
}

TEST(BoardTables, PoolHoldsEightyPiecesInTypeOrder) {
  int total = 0;
  for (const BuildingPoolRow& row : kBuildingPoolTable) total += row.pieces;
  EXPECT_EQ(total, kBuildingPoolSize);
  // Each type fills one block of pool indexes. The double residential block starts at 8, so index
  // 11 still falls in it; the last block runs from 77 to 79.
  EXPECT_EQ(FirstPoolIndexOfType(kResidentialDouble), 8);
  EXPECT_EQ(FirstPoolIndexOfType(kRubbishDump), 77);
  EXPECT_EQ(BuildingTypeOfPoolIndex(0), kResidential);
  EXPECT_EQ(BuildingTypeOfPoolIndex(11), kResidentialDouble);
  EXPECT_EQ(BuildingTypeOfPoolIndex(79), kRubbishDump);
  EXPECT_EQ(BuildingTypeOfPoolIndex(80), -1);
  EXPECT_EQ(BuildingTypeOfPoolIndex(-1), -1);
}

// The answer -1 stands both for a street and for a coordinate outside 0 to 24, so a caller cannot
// tell the two apart.
TEST(BoardTables, CityGridCells) {
  struct Case {
    int x, y, district;
  } cases[] = {
      {0, 12, -1},  // a street
      {0, 10, 21},  // grid value 22
      {25, 0, -1},  {-1, 0, -1}, {0, 25, -1}, {0, -1, -1},
      {0, 0, 0},    {24, 24, 9}, {12, 12, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RealEstateMap::GetDistrictAt(c.x, c.y), c.district) << c.x << "," << c.y;
  }
}

TEST(BoardTables, DistrictCellCountsAndOrder) {
  const int expected[kDistrictCount] = {20, 21, 21, 20, 20, 20, 20, 20, 20, 20, 20,
                                        22, 20, 15, 20, 19, 21, 20, 21, 19, 20, 20};
  for (int id = 0; id < kDistrictCount; ++id) {
    const auto& cells = RealEstateMap::GetDistrictCells(id);
    EXPECT_EQ(static_cast<int>(cells.size()), expected[id]) << "district " << id;
    EXPECT_EQ(DistrictPlacementCells(id).size(), cells.size());
    // Reads every listed cell back through the grid, so the two lookups have to agree.
    for (const CityCell& cell : cells) EXPECT_EQ(RealEstateMap::GetDistrictAt(cell.x, cell.y), id);
  }
  const auto& first = RealEstateMap::GetDistrictCells(0);
  // Cells run row by row: the five cells of row 0 come before {0, 1}.
  const std::vector<CityCell> head = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}};
  EXPECT_EQ(std::vector<CityCell>(first.begin(), first.begin() + 6), head);
  EXPECT_EQ(first.back(), (CityCell{4, 4}));
  // Placement walks x first.
  EXPECT_EQ(DistrictPlacementCells(0)[1], (CityCell{0, 1}));
  EXPECT_TRUE(RealEstateMap::GetDistrictCells(22).empty());
  EXPECT_EQ(RealEstateMap::GetDistrictAnchor(9), (CityCell{23, 25}));
}

TEST(BoardTables, ChanceCardsAndOffers) {
  int taxi = 0, jail = 0, go = 0;
  for (const ChanceCardRow& row : kChanceCardTable) {
    taxi += std::string(row.key) == "chance.taxi";
    jail += std::string(row.key) == "chance.getoutofjail";
    go += std::string(row.key) == "chance.go";
  }
  EXPECT_EQ(taxi, 2);
  EXPECT_EQ(jail, 2);
  EXPECT_EQ(go, 2);
  for (const PlanningPermissionOffer& offer : kPlanningPermissionOffers) {
    EXPECT_EQ(kBoardSpaceTable[offer.position], kSpacePlanningPermission);
  }
}

}  // namespace
