#pragma once
// The fixed data of the board: the ring of 40 spaces, the 22 districts and
// their 8 colour groups, the 18 building types with their pool, the chance
// cards, the planning-permission offers and the 25 by 25 city grid. Money is
// in thousands. Nothing changes these tables at run time.
#include <compare>
#include <cstdint>
#include <vector>

inline constexpr int kBoardSpaceCount = 40;
inline constexpr int kDistrictCount = 22;
inline constexpr int kColorGroupCount = 8;
inline constexpr int kBuildingTypeCount = 18;
inline constexpr int kBuildingPoolSize = 80;
inline constexpr int kChanceCardCount = 25;
inline constexpr int kCardCount = 26;  // the rent-dodge card and the deck
inline constexpr int kCityGridSize = 25;
inline constexpr int kMaxRentLevel = 8;
inline constexpr int kMaxPlayers = 4;
// Paid per landing on the industry-tax space by a player with industry.
inline constexpr int kIndustryTax = 2000;

enum SpaceType : int {
  kSpaceDistrict = 0,
  kSpacePlanningPermission = 1,
  kSpaceChance = 2,
  kSpaceGoToJail = 3,
  kSpaceAuction = 4,
  kSpaceGo = 5,
  kSpaceIndustryTax = 6,
  kSpaceJail = 7,
  kSpaceFreeParking = 8,
};

// Space type by board position (Go is 0).
extern const int kBoardSpaceTable[kBoardSpaceCount];

struct DistrictTableRow {
  int position;
  int group;
  int price;
  int rent[9];  // by rent level 0..8
  int cost[3];  // residential unit, industrial unit, skyscraper
  const char* name_key;
};
// By district id.
extern const DistrictTableRow kDistrictTable[kDistrictCount];

// 2 for groups 0 and 7, 3 otherwise (0 for a number that is no group).
int GroupSize(int group);
// Id of the first district of a group (the ids of a group are consecutive).
int FirstDistrictOfGroup(int group);

enum BuildingType : int {
  kResidential = 0,
  kResidentialDouble = 1,
  kResidentialTour = 2,
  kIndustrial = 3,
  kIndustrialDouble = 4,
  kIndustrialTour = 5,
  kSkyscraper = 6,
  kRailRoad = 7,
  kStadium = 8,
  kKestraneTower = 9,
  kSchool = 10,
  kWindFarm = 11,
  kWaterTower = 12,
  kPark = 13,
  kPowerStation = 14,
  kSewagePlant = 15,
  kPrison = 16,
  kRubbishDump = 17,
};

// A building type's bit in a mask of types (1 << type). The special-build
// bits of a player (Player::GetSpecialBuildMask) are those of the skyscraper,
// the stadium and the tower.
constexpr uint32_t TypeBit(int type) { return uint32_t{1} << type; }
inline constexpr uint32_t kSkyscraperBit = TypeBit(kSkyscraper);
inline constexpr uint32_t kStadiumBit = TypeBit(kStadium);
inline constexpr uint32_t kTowerBit = TypeBit(kKestraneTower);

// Every district's bit in a district mask (bit 1 << id).
inline constexpr uint32_t kAllDistrictsMask = (uint32_t{1} << kDistrictCount) - 1;

struct BuildingPoolRow {
  const char* key;  // the name the presentation knows the type by
  int pieces;       // pieces of this type in the pool
};
extern const BuildingPoolRow kBuildingPoolTable[kBuildingTypeCount];
// Pool index of the first piece of a type (pieces are numbered in type order).
int FirstPoolIndexOfType(int type);
// Type of the piece with that pool index, -1 outside 0..79.
int BuildingTypeOfPoolIndex(int pool_index);

struct PlanningPermissionOffer {
  int position;
  int bonus_type;
  int hazard_type;
};
extern const PlanningPermissionOffer kPlanningPermissionOffers[4];

struct ChanceCardRow {
  const char* key;
  int type;
  int category;
};
// In deck order; the card of index i has card id i + 1.
extern const ChanceCardRow kChanceCardTable[kChanceCardCount];

// Each cell holds district id + 1, or 0 for no district; indexed [x][y].
extern const uint8_t kCityGrid[kCityGridSize][kCityGridSize];

// One cell of the city grid (also used for cell offsets of a footprint).
struct CityCell {
  int x = 0;
  int y = 0;
  friend auto operator<=>(const CityCell&, const CityCell&) = default;
};

// The district's cells ordered by y, then x (empty for an id out of range).
const std::vector<CityCell>& DistrictCellList(int id);
// The district's cells ordered by x, then y: the order placement searches.
const std::vector<CityCell>& DistrictPlacementCells(int id);
// The district's focus point for the board view; some lie off the grid.
CityCell DistrictAnchor(int id);
