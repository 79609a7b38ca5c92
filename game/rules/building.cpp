/*
 * Keeps one table of footprints per building type and gives each piece a reference to its own
 * entry, while position, built flag and rotation live in the BuildingData it points to. The table
 * is filled on first use and is constant afterwards, so references and shape pointers into it stay
 * valid. Rotations are the keys of a sorted map, which the cycling and indexing rely on. The
 * static functions classify types by numeric range, so the order of the type constants matters.
 */
#include "game/rules/building.h"

#include <array>
#include <iterator>

#include "gen_src/BuildingData.pb.h"

namespace {

using ShapeMap = std::map<int, Building::Shape>;

// Turns that would cover equivalent cells are left out: a double lists north and east, a single
// cell just north. For kPark and kPowerStation the north shape lacks {0, 0}, so callers must not
// assume that the anchor cell is covered.
ShapeMap ShapesFor(int type) {
  switch (type) {
    case kResidential:
    case kResidentialTour:
    case kIndustrial:
    case kIndustrialTour:
    case kSkyscraper:
    case kKestraneTower:
    case kWindFarm:
    case kWaterTower:
      return {{kRotationNorth, {{0, 0}}}};
    case kResidentialDouble:
    case kIndustrialDouble:
    case kSchool:
    case kRubbishDump:
      return {{kRotationNorth, {{0, 0}, {-1, 0}}}, {kRotationEast, {{0, 0}, {0, -1}}}};
    case kStadium:
    case kPrison:
      return {{kRotationNorth, {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}}}};
    case kPark:
    case kPowerStation:
      // Three of the four cells of the square; each rotation leaves one out.
      return {{kRotationNorth, {{-1, 0}, {0, -1}, {-1, -1}}},
              {kRotationEast, {{0, 0}, {0, -1}, {-1, -1}}},
              {kRotationSouth, {{0, 0}, {-1, 0}, {0, -1}}},
              {kRotationWest, {{0, 0}, {-1, 0}, {-1, -1}}}};
    case kSewagePlant:
      return {{kRotationNorth, {{0, 0}, {1, 0}, {-1, 0}}}, {kRotationEast, {{0, 0}, {0, -1}, {0, 1}}}};
    default:  // the railroad is never placed on the grid
      return {};
  }
}

const std::array<ShapeMap, kBuildingTypeCount + 1>& AllShapes() {
  static const std::array<ShapeMap, kBuildingTypeCount + 1> shapes = [] {
    std::array<ShapeMap, kBuildingTypeCount + 1> s;
    for (int t = 0; t < kBuildingTypeCount; ++t) s[t] = ShapesFor(t);
    return s;  // the last entry stays empty, for unknown types
  }();
  return shapes;
}

}  // namespace

Building::Building(int pool_index, int type, BuildingData* data)
    : type_(type), pool_index_(pool_index), shapes_(GetShapesOfType(type)), data_(data) {}

Building::~Building() = default;

int Building::GetX() const { return data_->x(); }
int Building::GetY() const { return data_->y(); }

void Building::SetPosition(int x, int y) {
  data_->set_x(x);
  data_->set_y(y);
}

bool Building::IsBuilt() const { return data_->built(); }
void Building::SetBuilt(bool built) { data_->set_built(built); }
int Building::GetRotation() const { return data_->rotation(); }

int Building::SetRotation(int rotation) {
  int stored = rotation;
  // A double offers 0 and 1, so a request for 2 stores and returns 0. An empty map has no first
  // key to read and takes north instead.
  if (shapes_.find(rotation) == shapes_.end()) {
    stored = shapes_.empty() ? kRotationNorth : shapes_.begin()->first;
  }
  if (!BuildingData_RotationType_IsValid(stored)) stored = kRotationNorth;
  data_->set_rotation(static_cast<BuildingData_RotationType>(stored));
  return stored;
}

int Building::GetNextRotation() const {
  if (shapes_.empty()) return GetRotation();
  if (shapes_.size() == 1) return shapes_.begin()->first;
  // The next larger key, wrapping to the smallest: a double at 1 has nothing above it and goes to
  // 0.
  auto it = shapes_.upper_bound(GetRotation());
  return it == shapes_.end() ? shapes_.begin()->first : it->first;
}

int Building::GetPreviousRotation() const {
  if (shapes_.empty()) return GetRotation();
  if (shapes_.size() == 1) return shapes_.begin()->first;
  auto it = shapes_.lower_bound(GetRotation());
  // At the smallest key there is no predecessor, so the largest is taken: a park goes from 0 to 3.
  if (it == shapes_.begin()) return shapes_.rbegin()->first;
  return std::prev(it)->first;
}

// The 0 for an n out of range equals kRotationNorth; compare n with CountRotations to tell the two
// apart.
int Building::GetRotationByIndex(int n) const {
  if (n < 0) return 0;
  for (const auto& [rotation, shape] : shapes_) {
    if (n-- == 0) return rotation;
  }
  return 0;
}

const Building::Shape* Building::GetShape(int rotation) const {
  auto it = shapes_.find(rotation);
  return it == shapes_.end() ? nullptr : &it->second;
}

int Building::GetTourType() const {
  return (type_ == kIndustrial || type_ == kIndustrialDouble) ? kIndustrialTour : kResidentialTour;
}

int Building::GetHazardRemovalFactor() const { return GetHazardRemovalFactor(type_); }

// Type 4 gives 4 % 3 + 1 = 2. The -1 used for a missing piece gives 0, so it drops out of sums.
int Building::GetUnits(int type) {
  return (type >= 0 && type <= kIndustrialTour) ? type % 3 + 1 : 0;
}

int Building::GetFamily(int type) { return type / 3; }

const char* Building::GetTypeName(int type) {
  if (type < 0 || type >= kBuildingTypeCount) return "";
  return kBuildingPoolTable[type].key;
}

bool Building::IsHazardType(int type) { return type >= kPowerStation && type <= kRubbishDump; }
bool Building::IsBonusType(int type) { return type >= kSchool && type <= kPark; }
bool Building::IsResidentialType(int type) { return type >= kResidential && type <= kResidentialTour; }
bool Building::IsIndustrialType(int type) { return type >= kIndustrial && type <= kIndustrialTour; }

int Building::GetCategoryBase(int type) {
  if (IsBonusType(type)) return kSchool;
  if (IsHazardType(type)) return kPowerStation;
  return -1;
}

int Building::GetHazardRemovalFactor(int type) {
  switch (type) {
    case kPowerStation:
    case kSewagePlant:
      return 3;
    case kPrison:
      return 4;
    case kRubbishDump:
      return 2;
    default:
      return 0;
  }
}

const std::map<int, Building::Shape>& Building::GetShapesOfType(int type) {
  const auto& all = AllShapes();
  // A reference must be returned, so unknown types share the empty last entry.
  if (type < 0 || type >= kBuildingTypeCount) return all[kBuildingTypeCount];
  return all[type];
}
