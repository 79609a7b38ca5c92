/*
 * Answers per-type look-up questions for BuildingInstance, which uses them to create a piece's
 * sprites and to order them by depth. The functions hold no state, and arguments outside the
 * tables get a default instead of an out-of-range read. Part counts, bias columns and anchor parts
 * depend on each other and must be changed together.
 */
#include "game/board/building_tables.h"

#include <array>

#include "game/rules/board_tables.h"

namespace {

// Width of a bias row, so it must be at least the largest count GetBuildingPartCount returns.
constexpr int kMaxParts = 3;

bool IsKnownType(int type) { return type >= 0 && type < kBuildingTypeCount; }

using PartBiases = std::array<float, kMaxParts>;

// By rotation 0..3.
constexpr std::array<PartBiases, 4> kPlainBiases = {{{-0.5f, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
// Rows are rotations and columns are parts: part 2 at rotation 2 gets -1.
constexpr std::array<PartBiases, 4> kThreePartBiases = {{{-1, -1, -2}, {0, -1, -2}, {0, -1, -1}, {0, -1, -2}}};
constexpr std::array<PartBiases, 4> kSewageBiases = {{{1, -1, 0}, {0, 1, 0}, {1, -1, 0}, {0, 1, 0}}};

// Fixed for the life of the process, so made at compile time.
constexpr std::array<int, kBuildingTypeCount> kConstructionFloors = {0, 0, 3, 1, 1, 3, 4, 0, 1,
                                                                     7, 1, 2, 2, 0, 1, 1, 1, 1};

}  // namespace

int GetBuildingPartCount(int type) {
  if (type == kPark || type == kPowerStation) return 3;
  if (type == kSewagePlant) return 2;
  return 1;
}

int GetBuildingPartSortValue(int type, int part) {
  // Only part 0 can have a special sort mode.
  if (part != 0) return 0;
  switch (type) {
    case kResidentialDouble:
    case kIndustrialDouble:
    case kSchool:
    case kSewagePlant:
    case kRubbishDump:
      return 1;
    case kStadium:
    case kPrison:
      return 3;
    default:
      return 0;
  }
}

float GetBuildingPartDepthBias(int type, int rotation, int part) {
  // The range test must precede the casts, since a negative index would become a huge size_t.
  if (!IsKnownType(type) || rotation < 0 || rotation > 3 || part < 0 || part >= kMaxParts) return 0;
  const size_t r = static_cast<size_t>(rotation);
  const size_t i = static_cast<size_t>(part);
  if (type == kPark || type == kPowerStation) return kThreePartBiases[r][i];
  if (type == kSewagePlant) return kSewageBiases[r][i];
  return kPlainBiases[r][i];
}

// The result stays below the type's part count. For a park, cell 2 takes part 2 at rotations 0 to
// 2 but part 0 at rotation 3.
int GetBuildingAnchorPart(int type, int rotation, int cell) {
  if (cell < 0 || cell > 3) return 0;
  if (type == kPark || type == kPowerStation) {
    constexpr std::array<int, 4> kByCell = {0, 1, 2, 0};
    return rotation >= 0 && rotation <= 2 ? kByCell[static_cast<size_t>(cell)] : 0;
  }
  if (type == kSewagePlant) {
    constexpr std::array<int, 4> kByCell = {0, 0, 1, 0};
    return kByCell[static_cast<size_t>(cell)];
  }
  return 0;
}

// Zero still means a scaffold: BuildFloors then makes just the ground storeys and the top.
int GetConstructionFloors(int type) { return IsKnownType(type) ? kConstructionFloors[static_cast<size_t>(type)] : 0; }

TVec4 GetBuildingTint(int state) {
  constexpr float kTintAlpha = 2.0f / 3.0f;
  switch (state) {
    case 1: return TVec4(1, 0, 0, kTintAlpha);
    case 2: return TVec4(0, 1, 0, kTintAlpha);
    default: return TVec4(1, 1, 1, kTintAlpha);
  }
}
