/*
 * Works out rents and costs of a district from its fixed tables and the pieces standing on it.
 * Pieces add up to a rent level, the level picks an entry of the rent table, and the owner's
 * holdings may double the result. Ownership and pieces are held twice, as pointers here and as ids
 * in the data record, so changes must go through SetOwner, AddBuilding and RemoveBuilding to keep
 * the two in step. The city grid is separate, and only ClearHouses updates it as well.
 */
#include "game/rules/district.h"

#include <algorithm>

#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/district_color_group.h"
#include "game/rules/player.h"
#include "game/rules/real_estate_map.h"
#include "game/rules/repeated_id.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

District::District(int position, int id, int group, const char* name_key, int price,
                   const int rent[9], const int cost[3], DistrictData* data)
    : name_key_(name_key ? name_key : ""),
      color_group_(group),
      position_(position),
      price_(price),
      id_(id),
      data_(data) {
  // The array parameters are really pointers, so the caller must supply at least 9 rents and 3
  // costs.
  std::copy(rent, rent + 9, rent_);
  std::copy(cost, cost + 3, cost_);
  // Districts of the groups before this one, numbered group by group.
  int first = 0;
  for (int g = 0; g < group; ++g) first += GroupSize(g);
  // Relies on ids running on from group to group, starting at 0: if the earlier groups hold 5
  // districts together, id 6 gets index 1.
  group_index_ = id - first;
}

District::~District() = default;

int District::GetCost(int i) const { return (i >= 0 && i < 3) ? cost_[i] : 0; }

void District::SetOwner(Player* owner) {
  owner_ = owner;
  data_->set_owner_id(owner ? owner->GetIndex() : -1);
}

int District::GetRentLevel(bool hazard_aware) const {
  const bool hazard = hazard_aware && HasHazard();
  int level = 0;
  for (const Building* piece : pieces_) {
    const int type = piece->GetType();
    // Two residential units and one industrial unit make level 3, but level 1 when a hazard is
    // present and taken into account.
    if (hazard && Building::IsResidentialType(type)) continue;
    level += Building::GetUnits(type);
  }
  return level;
}

bool District::IsRentDoubled() const {
  if (owner_ == nullptr) return false;
  // The tower counts for whichever district its owner holds, the skyscraper only within this
  // colour group. Having both still doubles just once.
  if (owner_->OwnsKestraneTower()) return true;
  return group_ != nullptr && group_->HasSkyscraperOf(owner_);
}

int District::GetRentAt(int level) const {
  // Surplus units add nothing: with a top level of 8, eleven units pay rent_[8].
  return rent_[std::clamp(level, 0, kMaxRentLevel)];
}

int District::GetRent(bool zero_if_mortgaged, bool hazard_aware) const {
  // With zero_if_mortgaged false the caller gets the rent the district would bring without its
  // mortgage.
  if (zero_if_mortgaged && IsMortgaged()) return 0;
  const int rent = GetRentAt(GetRentLevel(hazard_aware));
  return IsRentDoubled() ? rent * 2 : rent;
}

int District::GetUnitCost(int type) const {
  if (type < 0 || type > kSkyscraper) return 0;
  // Three neighbouring type numbers share a cost entry: types 0 to 2 read cost_[0], types 3 to 5
  // cost_[1].
  return cost_[type / 3];
}

int District::GetBuildCost(int type) const {
  switch (type) {
    case kStadium:
      return 2000;
    case kKestraneTower:
      return 7000;
    case kSkyscraper:
      return cost_[2];
    default:
      // A piece costs its unit price times its units, so a two-unit piece at 100 per unit costs
      // 200. Types not handled here or above cost 0.
      if (type >= 0 && type <= kIndustrialTour) return cost_[type / 3] * Building::GetUnits(type);
      return 0;
  }
}

int District::GetMortgageValue() const { return data_->mortgage_value(); }
bool District::HasRailroad() const { return data_->railroad(); }

int District::CountResidentialUnits() const {
  int units = 0;
  for (const Building* piece : pieces_) {
    if (Building::IsResidentialType(piece->GetType())) units += Building::GetUnits(piece->GetType());
  }
  return units;
}

int District::CountIndustrialUnits() const {
  int units = 0;
  for (const Building* piece : pieces_) {
    if (Building::IsIndustrialType(piece->GetType())) units += Building::GetUnits(piece->GetType());
  }
  return units;
}

int District::GetHazardRentLoss() const {
  int with_hazard = GetRentAt(GetRentLevel(true));
  int industrial_only = GetRentAt(CountIndustrialUnits());
  if (IsRentDoubled()) {
    with_hazard *= 2;
    industrial_only *= 2;
  }
  return with_hazard - industrial_only;
}

bool District::HasBuildingType(int type) const {
  return std::any_of(pieces_.begin(), pieces_.end(),
                     [type](const Building* piece) { return piece->GetType() == type; });
}

bool District::HasBonus() const { return GetBonusBuilding() != nullptr; }
bool District::HasHazard() const { return GetHazardBuilding() != nullptr; }

Building* District::GetBonusBuilding() const {
  for (Building* piece : pieces_) {
    if (Building::IsBonusType(piece->GetType())) return piece;
  }
  return nullptr;
}

Building* District::GetHazardBuilding() const {
  for (Building* piece : pieces_) {
    if (Building::IsHazardType(piece->GetType())) return piece;
  }
  return nullptr;
}

void District::AddBuilding(Building* piece) {
  if (piece == nullptr) return;
  // The list and the id record are checked separately, so adding a piece twice, or one whose id is
  // already recorded, leaves no duplicate.
  if (std::find(pieces_.begin(), pieces_.end(), piece) == pieces_.end()) pieces_.push_back(piece);
  piece->SetBuilt(true);
  if (!ContainsRepeatedId(data_->building_ids(), piece->GetId())) {
    data_->add_building_ids(piece->GetId());
  }
  // Comes last, so that the owner's tower flag is brought up to date after the pieces have
  // changed.
  if (owner_ != nullptr) owner_->SyncKestraneTowerFlag();
}

void District::RemoveBuilding(Building* piece) {
  if (piece == nullptr) return;
  auto it = std::find(pieces_.begin(), pieces_.end(), piece);
  if (it != pieces_.end()) pieces_.erase(it);
  piece->SetBuilt(false);
  RemoveRepeatedId(piece->GetId(), data_->mutable_building_ids());
  if (owner_ != nullptr) owner_->SyncKestraneTowerFlag();
}

void District::ClearHouses() {
  // Collected first because RemoveBuilding erases from pieces_, which would invalidate a loop
  // running over it.
  std::vector<Building*> houses;
  for (Building* piece : pieces_) {
    if (Building::GetUnits(piece->GetType()) > 0) houses.push_back(piece);
  }
  for (Building* piece : houses) {
    RemoveBuilding(piece);
    // A piece left on the grid would block the cells for every later build.
    if (map_ != nullptr) map_->RemoveBuilding(piece);
  }
}
