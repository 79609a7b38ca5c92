/*
 * Collects the districts of one colour and answers whether a player has a skyscraper among them.
 */
#include "game/rules/district_color_group.h"

#include "game/rules/building.h"
#include "game/rules/district.h"

DistrictColorGroup::DistrictColorGroup(int number) : number_(number) {}
DistrictColorGroup::~DistrictColorGroup() = default;

void DistrictColorGroup::AddDistrict(District* district) { districts_.push_back(district); }

bool DistrictColorGroup::HasSkyscraperOf(const Player* player) const {
  // Without this, a null player would match districts that have no owner.
  if (player == nullptr) return false;
  for (const District* district : districts_) {
    if (district->GetOwner() == player && district->HasBuildingType(kSkyscraper)) return true;
  }
  return false;
}
