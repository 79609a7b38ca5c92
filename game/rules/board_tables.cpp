/*
 * Holds the board's constant tables and the lookups that derive ids, pool ranges and cell lists
 * from them. The tables are tied together by row order: a district's id, a building's type and a
 * card's id all follow from the row index, so moving a row renumbers it. Group and pool lookups
 * add up sizes from the start, while cell lookups invert the city grid once, on first use, and
 * then hand out references to the result. Lookups by district id answer an id out of range with an
 * empty or default value.
 */
#include "game/rules/board_tables.h"

#include <algorithm>
#include <array>

// clang-format off
const int kBoardSpaceTable[kBoardSpaceCount] = {
    kSpaceGo,       kSpaceDistrict, kSpaceChance,   kSpaceDistrict, kSpaceIndustryTax,
    kSpacePlanningPermission, kSpaceDistrict, kSpaceChance, kSpaceDistrict, kSpaceDistrict,
    kSpaceJail,     kSpaceDistrict, kSpaceAuction,  kSpaceDistrict, kSpaceDistrict,
    kSpacePlanningPermission, kSpaceDistrict, kSpaceChance, kSpaceDistrict, kSpaceDistrict,
    kSpaceFreeParking, kSpaceDistrict, kSpaceChance, kSpaceDistrict, kSpaceDistrict,
    kSpacePlanningPermission, kSpaceDistrict, kSpaceDistrict, kSpaceChance, kSpaceDistrict,
    kSpaceGoToJail, kSpaceDistrict, kSpaceDistrict, kSpaceAuction,  kSpaceDistrict,
    kSpacePlanningPermission, kSpaceChance, kSpaceDistrict, kSpaceIndustryTax, kSpaceDistrict,
};

// The row index is the district id. Rows run in board order with each group's rows together, which
// FirstDistrictOfGroup relies on, and each position must be a kSpaceDistrict entry of
// kBoardSpaceTable.
const DistrictTableRow kDistrictTable[kDistrictCount] = {
    {1, 0, 600, {20, 100, 200, 400, 800, 1600, 2200, 3000, 5500}, {500, 1000, 2000}, "STR_SUMMERGATE"},  // 0
    {3, 0, 600, {40, 200, 400, 800, 1600, 2200, 3000, 4000, 7000}, {500, 1000, 2000}, "STR_STONESIDE"},  // 1
    {6, 1, 1000, {60, 300, 600, 1200, 1800, 2500, 3500, 5000, 7500}, {500, 1000, 2000}, "STR_WESTLANDS"},  // 2
    {8, 1, 1000, {60, 300, 600, 1200, 1800, 2500, 3500, 5000, 7500}, {500, 1000, 2000}, "STR_BAYVIEW_DOCK"},  // 3
    {9, 1, 1200, {80, 400, 800, 1500, 2500, 3500, 4500, 6000, 8500}, {500, 1000, 2000}, "STR_BRIGHTSIDE"},  // 4
    {11, 2, 1400, {100, 500, 1000, 2000, 3000, 4000, 5000, 6500, 9000}, {1000, 2000, 3000}, "STR_OLD_TOWN"},  // 5
    {13, 2, 1400, {100, 500, 1000, 2000, 3000, 4000, 5000, 6500, 9000}, {1000, 2000, 3000}, "STR_HARBOR_HEIGHT"},  // 6
    {14, 2, 1600, {120, 600, 1200, 2400, 3500, 4500, 5500, 7000, 9500}, {1000, 2000, 3000}, "STR_CENTRAL_QUAY"},  // 7
    {16, 3, 1800, {140, 700, 1400, 2800, 3800, 4800, 6000, 7500, 10000}, {1000, 2000, 3000}, "STR_SHINE_VILLAGE"},  // 8
    {18, 3, 1800, {140, 700, 1400, 2800, 3800, 4800, 6000, 7500, 10000}, {1000, 2000, 3000}, "STR_EAST_BANK"},  // 9
    {19, 3, 2000, {160, 800, 1600, 3000, 4000, 5000, 6000, 8000, 11000}, {1000, 2000, 3000}, "STR_TREETOP_PARK"},  // 10
    {21, 4, 2200, {180, 900, 1800, 3500, 4500, 5500, 6500, 8500, 12000}, {1500, 3000, 4000}, "STR_SEAVIEW"},  // 11
    {23, 4, 2200, {180, 900, 1800, 3500, 4500, 5500, 6500, 8500, 12000}, {1500, 3000, 4000}, "STR_THE_WHARF"},  // 12
    {24, 4, 2400, {200, 1000, 2000, 3800, 4800, 5800, 6800, 8800, 13500}, {1500, 3000, 4000}, "STR_MIDDLETON"},  // 13
    {26, 5, 2600, {220, 1100, 2200, 4000, 5000, 6000, 7000, 10000, 14000}, {1500, 3000, 4000}, "STR_NEW_TOWN"},  // 14
    {27, 5, 2600, {220, 1100, 2200, 4000, 5000, 6000, 7000, 10000, 14000}, {1500, 3000, 4000}, "STR_SILVER_HARBOR"},  // 15
    {29, 5, 2800, {240, 1200, 2400, 5000, 6000, 7000, 8000, 11000, 15000}, {1500, 3000, 4000}, "STR_CENTRAL_CITY"},  // 16
    {31, 6, 3000, {260, 1300, 2600, 4000, 5000, 6500, 8000, 11000, 15500}, {2000, 4000, 5000}, "STR_ROYAL_COURT"},  // 17
    {32, 6, 3000, {260, 1300, 2600, 4000, 5000, 6500, 8000, 11000, 15000}, {2000, 4000, 5000}, "STR_THE_MARINA"},  // 18
    {34, 6, 3200, {280, 1500, 3000, 4500, 5500, 7000, 9000, 11000, 16000}, {2000, 4000, 5000}, "STR_RIVERSIDE"},  // 19
    {37, 7, 3500, {350, 1750, 4500, 5500, 7000, 9000, 11000, 16000, 18000}, {2000, 4000, 5000}, "STR_FORTUNE_VALLEY"},  // 20
    {39, 7, 4000, {500, 3000, 5000, 8000, 10000, 12000, 15000, 18000, 20000}, {2000, 4000, 5000}, "STR_DIAMOND_HILLS"},  // 21
};

// Rows follow the BuildingType values, and the pieces must add up to kBuildingPoolSize (80).
// Changing a count shifts the pool indices of all later types.
const BuildingPoolRow kBuildingPoolTable[kBuildingTypeCount] = {
    {"Residential", 8},
    {"ResidentialDouble", 4},
    {"ResidentialTour", 8},
    {"Industrial", 8},
    {"IndustrialDouble", 4},
    {"IndustrialTour", 8},
    {"special.skyscraper", 5},
    {"RailRoad", 8},
    {"special.stadium", 2},
    {"special.kestranetower", 1},
    {"bonus.school", 3},
    {"bonus.windfarm", 3},
    {"bonus.watertower", 3},
    {"bonus.park", 3},
    {"hazard.powerstation", 3},
    {"hazard.sewageplant", 3},
    {"hazard.prison", 3},
    {"hazard.rubbishdump", 3},
};

// Each position is a kSpacePlanningPermission space of kBoardSpaceTable, and each bonus or hazard
// type appears in just one offer.
const PlanningPermissionOffer kPlanningPermissionOffers[4] = {
    {5, kPark, kRubbishDump},
    {15, kSchool, kPrison},
    {25, kWaterTower, kSewagePlant},
    {35, kWindFarm, kPowerStation},
};

// Cards with the same effect share a type, so type and card id differ: the first two rows are both
// type 1 but have card ids 1 and 2, and the third row is type 2 with id 3.
const ChanceCardRow kChanceCardTable[kChanceCardCount] = {
    {"chance.taxi", 1, 1},
    {"chance.taxi", 1, 1},
    {"chance.taxdodge", 2, 0},
    {"chance.getoutofjail", 3, 1},
    {"chance.getoutofjail", 3, 1},
    {"chance.auction", 4, 4},
    {"chance.overcrowding", 5, 2},
    {"chance.railroad", 6, 2},
    {"chance.freebuild", 7, 2},
    {"chance.sewage", 8, 2},
    {"chance.middleton", 9, 1},
    {"chance.diamondhills", 10, 1},
    {"chance.go", 11, 1},
    {"chance.go", 11, 1},
    {"chance.gotojail", 12, 3},
    {"chance.goback", 13, 1},
    {"chance.earthquake", 14, 0},
    {"chance.graffiti", 15, 0},
    {"chance.toxic", 16, 0},
    {"chance.congestion", 17, 0},
    {"chance.inheritance", 18, 0},
    {"chance.chancerepossessed", 19, 0},
    {"chance.easymoney", 20, 5},
    {"chance.budget", 21, 4},
    {"chance.steal", 22, 0},
};

// Each printed row is one x and runs along y, so the picture is transposed. For example,
// kCityGrid[3][6] is 21, so the cell x = 3, y = 6 belongs to district 20.
const uint8_t kCityGrid[kCityGridSize][kCityGridSize] = {
    {1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 22, 22, 0, 0, 3, 4, 4, 0, 5, 5, 5, 5, 5, 5, 5},  // x = 0
    {1, 1, 1, 2, 2, 2, 2, 2, 2, 22, 22, 0, 0, 0, 3, 4, 4, 0, 5, 5, 5, 5, 5, 5, 5},  // x = 1
    {1, 1, 1, 2, 2, 2, 2, 2, 2, 22, 22, 0, 0, 3, 3, 4, 0, 0, 0, 0, 5, 5, 6, 5, 5},  // x = 2
    {1, 1, 1, 1, 2, 2, 21, 21, 21, 22, 22, 22, 0, 3, 3, 4, 4, 4, 0, 0, 5, 6, 6, 6, 5},  // x = 3
    {1, 1, 1, 1, 1, 0, 21, 21, 21, 22, 22, 22, 0, 3, 3, 3, 4, 4, 0, 6, 6, 6, 6, 6, 6},  // x = 4
    {20, 1, 1, 20, 20, 0, 21, 21, 21, 22, 22, 22, 0, 3, 3, 3, 4, 4, 4, 6, 6, 6, 6, 6, 6},  // x = 5
    {20, 20, 20, 20, 20, 21, 21, 21, 21, 22, 22, 22, 0, 3, 3, 3, 4, 4, 4, 6, 6, 6, 6, 7, 7},  // x = 6
    {20, 20, 20, 20, 20, 21, 21, 21, 21, 21, 22, 22, 0, 3, 3, 3, 3, 4, 4, 7, 7, 7, 7, 7, 7},  // x = 7
    {20, 20, 20, 20, 20, 0, 21, 21, 0, 0, 0, 0, 0, 0, 0, 3, 3, 4, 4, 7, 7, 7, 7, 7, 7},  // x = 8
    {0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7},  // x = 9
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8, 8},  // x = 10
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8},  // x = 11
    {0, 19, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8},  // x = 12
    {19, 19, 19, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8},  // x = 13
    {19, 19, 19, 19, 16, 16, 16, 13, 13, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8},  // x = 14
    {19, 19, 19, 19, 16, 16, 16, 16, 13, 13, 13, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // x = 15
    {19, 19, 19, 16, 16, 16, 16, 16, 13, 13, 13, 13, 0, 0, 0, 0, 9, 0, 9, 9, 0, 0, 0, 0, 0},  // x = 16
    {19, 19, 19, 16, 16, 16, 16, 16, 13, 13, 13, 14, 0, 0, 0, 0, 9, 9, 9, 9, 0, 0, 0, 0, 0},  // x = 17
    {19, 18, 18, 17, 17, 17, 16, 16, 13, 13, 14, 14, 0, 12, 12, 9, 9, 9, 9, 9, 9, 10, 10, 0, 0},  // x = 18
    {18, 18, 18, 17, 17, 17, 17, 17, 13, 13, 14, 14, 0, 12, 12, 9, 9, 9, 9, 0, 0, 10, 10, 10, 10},  // x = 19
    {18, 18, 18, 17, 17, 17, 17, 17, 13, 13, 14, 14, 0, 12, 12, 12, 12, 9, 9, 0, 0, 10, 10, 10, 10},  // x = 20
    {18, 18, 18, 17, 17, 17, 15, 15, 15, 15, 14, 14, 0, 12, 12, 12, 12, 9, 11, 0, 0, 0, 10, 10, 10},  // x = 21
    {18, 18, 18, 17, 17, 17, 15, 15, 15, 15, 14, 14, 0, 12, 12, 11, 11, 11, 11, 11, 11, 11, 10, 10, 10},  // x = 22
    {18, 18, 18, 17, 17, 15, 15, 15, 15, 15, 14, 14, 0, 12, 12, 12, 12, 11, 11, 11, 11, 11, 10, 10, 10},  // x = 23
    {18, 18, 18, 15, 15, 15, 15, 15, 15, 15, 14, 14, 0, 12, 12, 12, 12, 11, 11, 11, 11, 11, 11, 11, 10},  // x = 24
};
// clang-format on

namespace {

// Indexed by district id. Grid coordinates end at 24, so the anchors of districts 9 (y = 25), 10
// (x = 25) and 14 (x = 26) must not be used to index kCityGrid.
const CityCell kDistrictAnchorTable[kDistrictCount] = {
    {4, 2},   {3, 7},   {5, 14},  {6, 18},  {3, 23},  {7, 23},  {10, 23}, {14, 24},
    {21, 19}, {23, 25}, {25, 21}, {23, 15}, {19, 10}, {24, 13}, {26, 8},  {18, 6},
    {22, 5},  {23, 2},  {16, 2},  {10, 4},  {7, 8},   {5, 11},
};

using CellTable = std::array<std::vector<CityCell>, kDistrictCount>;

// Built once from the grid; the tables never change afterwards.
CellTable BuildCellTable(bool y_major) {
  CellTable table;
  // Walking x outside and y inside already leaves each list ordered by x, then y, which is the
  // order wanted when y_major is false.
  for (int x = 0; x < kCityGridSize; ++x) {
    for (int y = 0; y < kCityGridSize; ++y) {
      const int value = kCityGrid[x][y];
      // Skips the 0 of cells without a district, and the upper bound keeps a larger value from
      // indexing past the table.
      if (value > 0 && value <= kDistrictCount) table[value - 1].push_back({x, y});
    }
  }
  if (y_major) {
    for (auto& cells : table) {
      // CityCell's own comparison looks at x first, so ordering by y needs this comparator.
      // District 0 then begins (0,0), (1,0), (2,0) instead of (0,0), (0,1), (0,2).
      std::stable_sort(cells.begin(), cells.end(), [](const CityCell& a, const CityCell& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
      });
    }
  }
  return table;
}

// The list is static because callers return it by reference; a local one would be gone by then.
const std::vector<CityCell>& NoCells() {
  static const std::vector<CityCell> empty;
  return empty;
}

}  // namespace

// The sizes add up to 2 + 6 * 3 + 2 = 22, the district count. They are not read from
// kDistrictTable, so a change of grouping there has to be made here too.
int GroupSize(int group) {
  if (group < 0 || group >= kColorGroupCount) return 0;
  return (group == 0 || group == 7) ? 2 : 3;
}

// Adds the sizes of the groups before this one: group 3 gives 2 + 3 + 3 = 8. A negative group
// gives 0, and one past the last gives 22, which is no district id.
int FirstDistrictOfGroup(int group) {
  int id = 0;
  for (int g = 0; g < group && g < kColorGroupCount; ++g) id += GroupSize(g);
  return id;
}

// Sums the pieces of all earlier types: kRailRoad (7) gives 40 + 5 = 45, so its eight pieces are
// 45 to 52. A type past the last gives 80, one beyond the pool.
int FirstPoolIndexOfType(int type) {
  int index = 0;
  for (int t = 0; t < type && t < kBuildingTypeCount; ++t) index += kBuildingPoolTable[t].pieces;
  return index;
}

int BuildingTypeOfPoolIndex(int pool_index) {
  if (pool_index < 0) return -1;
  int first = 0;
  for (int t = 0; t < kBuildingTypeCount; ++t) {
    // Now one past the last piece of type t, so the first type whose end exceeds the index owns
    // it. Index 45 fails against the skyscrapers' end of 45 and matches the railroads' 53.
    first += kBuildingPoolTable[t].pieces;
    if (pool_index < first) return t;
  }
  return -1;
}

const std::vector<CityCell>& DistrictCellList(int id) {
  // Built on the first call, whatever the id, and kept until the program ends, so returned
  // references stay valid.
  static const CellTable table = BuildCellTable(true);
  if (id < 0 || id >= kDistrictCount) return NoCells();
  return table[id];
}

const std::vector<CityCell>& DistrictPlacementCells(int id) {
  // A separate table from DistrictCellList's, since the two orders must both remain available by
  // reference.
  static const CellTable table = BuildCellTable(false);
  if (id < 0 || id >= kDistrictCount) return NoCells();
  return table[id];
}

CityCell DistrictAnchor(int id) {
  // A bad id yields (0, 0), which is a real grid cell but no district's anchor.
  if (id < 0 || id >= kDistrictCount) return {};
  return kDistrictAnchorTable[id];
}
