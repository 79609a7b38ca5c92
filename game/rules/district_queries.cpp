/*
 * Answers questions about districts by reading the players and the model and returning new lists
 * or bit masks; it keeps no state between calls. Most mask functions go through GetDistricts,
 * which turns a mask into a list in id order, then filter that list, sort it, or fold it back into
 * bits with Bit. The sorted lists share SortedByKey. Functions that compare a player with its
 * opponents reach them through the player's own model, and give an empty, null or zero result when
 * it has none.
 */
#include "game/rules/district_queries.h"

#include <algorithm>
#include <functional>

#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// id must lie in 0..31: shifting a 32-bit value by a negative count or by 32 or more is undefined.
// Bit(3) is 8.
constexpr uint32_t Bit(int id) { return uint32_t{1} << id; }

bool InMask(uint32_t mask, const District* district) {
  return (mask & Bit(district->GetId())) != 0;
}

// Stable sort by an integer key; the trees rely on ties keeping the
// input (id) order.
DistrictList SortedByKey(DistrictList list, const std::function<int(const District*)>& key,
                         bool highest_first) {
  // The key is computed again at each comparison, so it must not change while the sort runs.
  std::stable_sort(list.begin(), list.end(), [&](const District* a, const District* b) {
    // Both comparisons are strict, as the sort requires; >= would call equal keys ordered and
    // break the stable ties.
    return highest_first ? key(a) > key(b) : key(a) < key(b);
  });
  return list;
}

bool OwnedByOther(const District* district, const Player* player) {
  // An unowned district belongs to nobody, so it does not count as another player's.
  const Player* owner = district->GetOwner();
  return owner != nullptr && owner != player;
}

// Chance in 36 of a throw of two dice covering exactly `distance` spaces.
int TwoDiceChanceIn36(int distance) {
  // Distance 0 means the player already stands there; it counts as no chance, not as a full lap.
  if (distance < 2 || distance > 12) return 0;
  // Each step away from 7 takes one way off: distance 7 gives 6, distance 4 gives 6 - 3 = 3,
  // distance 12 gives 6 - 5 = 1.
  return 6 - (distance > 7 ? distance - 7 : 7 - distance);
}

}  // namespace

// [Rents]

int CurrentRent(const District* district) { return district->GetRent(true, true); }

// [Special-build gains]

uint32_t GainedSpecialBuildMask(const DistrictList& districts, const Player* player) {
  const DistrictList& owned = player->GetDistricts();
  // The additions go into a copy, so the player's real holdings stay as they are.
  DistrictList with_given = owned;
  for (District* d : districts) {
    // Counting an owned district twice would make a group look fuller.
    if (std::find(with_given.begin(), with_given.end(), d) == with_given.end()) {
      with_given.push_back(d);
    }
  }
  const uint32_t before = static_cast<uint32_t>(player->GetSpecialBuildMask(&owned));
  const uint32_t after = static_cast<uint32_t>(player->GetSpecialBuildMask(&with_given));
  // Keeps the bits that are set only with the added districts: before 0x40 and after 0x140 leave
  // 0x100.
  return after & ~before;
}

uint32_t GainedSpecialBuildMask(const District* district, const Player* player) {
  // The list type holds non-const pointers, hence the cast; the list overload only searches for
  // the pointer and passes it on to the mask query.
  return GainedSpecialBuildMask(DistrictList{const_cast<District*>(district)}, player);
}

DistrictList GetDistrictsGivingSpecial(const Player* player, int building_type) {
  DistrictList result;
  // The building type is also the bit number in the special mask: type 6 tests 0x40 and type 8
  // tests 0x100.
  const uint32_t bit = Bit(building_type);
  const DistrictList& owned = player->GetDistricts();
  if ((static_cast<uint32_t>(player->GetSpecialBuildMask(&owned)) & bit) != 0) return result;
  const GameModel* model = player->GetModel();
  if (model == nullptr) return result;
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    const Player* other = model->GetPlayer(i);
    if (other == nullptr || other == player) continue;
    for (District* d : other->GetDistricts()) {
      // Each district is tried alone, so a special build that would take two more districts adds
      // nothing to the list.
      if ((GainedSpecialBuildMask(d, player) & bit) != 0) result.push_back(d);
    }
  }
  return result;
}

// [Opponents]

int AverageOpponentDistrictCount(const Player* player) {
  const GameModel* model = player->GetModel();
  if (model == nullptr) return 0;
  int opponents = 0;
  int districts = 0;
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    const Player* other = model->GetPlayer(i);
    if (other == nullptr || other == player) continue;
    // Players who are no longer active count here too, unlike in GetPoorestOpponent, so one left
    // without districts pulls the average down.
    ++opponents;
    districts += other->CountDistricts();
  }
  // A game of one has no opponents to compare with.
  return opponents > 0 ? districts / opponents : 0;
}

int AverageOpponentRent(const Player* player) {
  const GameModel* model = player->GetModel();
  if (model == nullptr) return 0;
  // Summed in 64 bits so that adding up many rents cannot overflow before the division.
  int64_t sum = 0;
  int count = 0;
  for (const auto& [position, district] : model->GetDistricts()) {
    if (!OwnedByOther(district, player)) continue;
    sum += CurrentRent(district);
    ++count;
  }
  return count > 0 ? static_cast<int>(sum / count) : 0;
}

Player* GetPoorestOpponent(const Player* player) {
  const GameModel* model = player->GetModel();
  if (model == nullptr) return nullptr;
  Player* poorest = nullptr;
  int32_t poorest_worth = 0;
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    Player* other = model->GetPlayer(i);
    if (other == nullptr || other == player || !other->IsActive()) continue;
    const int32_t worth = other->GetWorth();
    // The null test admits the first opponent whatever its worth; without it the starting 0 would
    // beat every positive worth.
    if (poorest == nullptr || worth < poorest_worth) {
      poorest = other;
      poorest_worth = worth;
    }
  }
  return poorest;
}

DistrictList GetOpponentDistricts(const Player* player) {
  DistrictList result;
  const GameModel* model = player->GetModel();
  if (model == nullptr) return result;
  for (const auto& [position, district] : model->GetDistricts()) {
    if (OwnedByOther(district, player)) result.push_back(district);
  }
  return result;
}

// The result can hold the same district several times, since each opponent is judged on its own.
// Inactive opponents get an entry too.
DistrictList PickDistrictPerOpponent(const GameModel* model, const DistrictList& districts,
                                     const Player* player) {
  DistrictList result;
  if (model == nullptr || districts.empty()) return result;
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    const Player* other = model->GetPlayer(i);
    if (other == nullptr || other == player) continue;
    // A player without data is taken to stand on space 0.
    const int from = other->GetData() != nullptr ? static_cast<int>(
                                                       other->GetData()->board_position())
                                                 : 0;
    District* best = nullptr;
    int best_chance = 0;
    for (District* d : districts) {
      // In C++ the remainder of a negative number is negative, so the board size is added and the
      // remainder taken again. From space 5 to a district on space 2 the difference is -3, which
      // becomes the board size less 3 spaces ahead.
      const int distance = ((d->GetPosition() - from) % kBoardSpaceCount + kBoardSpaceCount) %
                           kBoardSpaceCount;
      const int chance = TwoDiceChanceIn36(distance);
      // The null test takes the first district whatever its chance. With chances 3, 0 and 0 the
      // second district is kept, because an equal chance does not replace it.
      if (best == nullptr || chance < best_chance) {
        best = d;
        best_chance = chance;
      }
    }
    // best is set by now, because an empty list returned early.
    result.push_back(best);
  }
  return result;
}

// [Lists and masks]

bool HasOwner(const District* district) { return district->GetOwner() != nullptr; }

bool HasUnownedDistrict(const GameModel* model) {
  for (const auto& [position, district] : model->GetDistricts()) {
    if (!HasOwner(district)) return true;
  }
  return false;
}

DistrictList GetDistrictsNearPosition(const GameModel* model, int position) {
  DistrictList result;
  for (int step : {-2, -1, 1, 2}) {
    // Wraps at both ends of the board: from space 0 the step -2 lands on the last space but one.
    const int at = ((position + step) % kBoardSpaceCount + kBoardSpaceCount) % kBoardSpaceCount;
    // Spaces that hold no district are skipped, so the list has between zero and four entries.
    if (District* d = model->GetDistrictAtPosition(at)) result.push_back(d);
  }
  return result;
}

DistrictList GetDistricts(const GameModel* model, uint32_t mask) {
  DistrictList result;
  // Walking the ids upward is what gives the id order. Mask bits from kDistrictCount on are
  // ignored, so a mask of all ones simply means every district the model has.
  for (int id = 0; id < kDistrictCount; ++id) {
    if ((mask & Bit(id)) == 0) continue;
    if (District* d = model->GetDistrictById(id)) result.push_back(d);
  }
  return result;
}

DistrictList GetUnmortgagedDistrictsInMask(const GameModel* model, uint32_t mask) {
  DistrictList result;
  for (District* d : GetDistricts(model, mask)) {
    // This test is the exact opposite of the one in GetMortgagedDistrictsInMask, so a district of
    // the mask lands in one of the two lists and not in both. Change them together.
    if (d->GetMortgageValue() <= 0) result.push_back(d);
  }
  return result;
}

DistrictList GetMortgagedDistrictsInMask(const GameModel* model, uint32_t mask) {
  DistrictList result;
  for (District* d : GetDistricts(model, mask)) {
    if (d->GetMortgageValue() > 0) result.push_back(d);
  }
  return result;
}

DistrictList GetUnmortgagedDistricts(const Player* player) {
  DistrictList result;
  for (District* d : player->GetDistricts()) {
    if (d->GetMortgageValue() <= 0) result.push_back(d);
  }
  return result;
}

uint32_t UnmortgagedMask(const GameModel* model, uint32_t mask) {
  uint32_t result = 0;
  // Bits for ids the model does not know drop out on the way through the list, so the result is a
  // subset of mask.
  for (District* d : GetUnmortgagedDistrictsInMask(model, mask)) result |= Bit(d->GetId());
  return result;
}

uint32_t OwnedMask(const Player* player, uint32_t mask) {
  uint32_t result = 0;
  for (District* d : player->GetDistricts()) {
    if (InMask(mask, d)) result |= Bit(d->GetId());
  }
  return result;
}

uint32_t OpponentOwnedMask(const Player* player, uint32_t mask) {
  uint32_t result = 0;
  // Without a model the opponents' list is empty and the mask comes out as 0.
  for (District* d : GetOpponentDistricts(player)) {
    if (InMask(mask, d)) result |= Bit(d->GetId());
  }
  return result;
}

uint32_t UnownedMask(const GameModel* model, uint32_t mask) {
  uint32_t result = 0;
  for (District* d : GetDistricts(model, mask)) {
    if (!HasOwner(d)) result |= Bit(d->GetId());
  }
  return result;
}

DistrictList GetDistrictsByRentLevel(const GameModel* model, uint32_t mask) {
  return SortedByKey(
      GetDistricts(model, mask), [](const District* d) { return d->GetRentLevel(false); }, true);
}

DistrictList GetLowLevelDistricts(const GameModel* model, uint32_t mask) {
  DistrictList result;
  for (District* d : GetDistrictsByRentLevel(model, mask)) {
    // Filtering keeps the sorted order: levels 5, 2, 2, 0 give the two districts at 2 in id order,
    // then the one at 0.
    if (d->GetRentLevel(false) < 3) result.push_back(d);
  }
  return result;
}

DistrictList GetDistrictsByPrice(const GameModel* model, uint32_t mask) {
  return SortedByKey(
      GetDistricts(model, mask), [](const District* d) { return d->GetPrice(); }, true);
}

DistrictList GetDistrictsByHazardRentLoss(const GameModel* model, uint32_t mask) {
  return SortedByKey(
      GetDistricts(model, mask), [](const District* d) { return d->GetHazardRentLoss(); },
      false);
}

DistrictList GetDistrictsByResidentialValue(const GameModel* model, uint32_t mask) {
  // The key is cost times residential units, so a cheap district with many units can lead: cost 50
  // with 3 units gives 150, ahead of cost 100 with 1 unit. A district without units gets 0
  // whatever its cost.
  return SortedByKey(
      GetDistricts(model, mask),
      [](const District* d) { return d->GetCost(0) * d->CountResidentialUnits(); }, true);
}

// [Groups]

uint32_t FullestGroupMask(const GameModel* model, uint32_t mask) {
  int sum[kColorGroupCount] = {};
  // Kept apart from the sums, because a group whose districts are all at level 0 must still differ
  // from a group that is not in the mask.
  bool present[kColorGroupCount] = {};
  const DistrictList districts = GetDistricts(model, mask);
  for (const District* d : districts) {
    const int group = d->GetColorGroup();
    // Guards the two arrays against a group number outside their range.
    if (group < 0 || group >= kColorGroupCount) continue;
    sum[group] += d->GetRentLevel(false);
    present[group] = true;
  }
  int best = -1;
  int best_fill = 0;
  for (int group = 0; group < kColorGroupCount; ++group) {
    if (!present[group]) continue;
    // Divides by the full size of the group, not by how many of its districts are in the mask:
    // levels 4 and 3 in a group of three give 7 / 3 = 2.
    const int fill = sum[group] / GroupSize(group);
    // As best_fill starts at 0, a plain > would never choose a group whose fill is 0.
    if (fill >= best_fill) {
      best = group;
      best_fill = fill;
    }
  }
  uint32_t result = 0;
  for (const District* d : districts) {
    if (d->GetColorGroup() == best) result |= Bit(d->GetId());
  }
  return result;
}

District* FirstDistrictOfGroupWithoutRailroad(const DistrictList& districts) {
  for (District* candidate : districts) {
    // The whole list is scanned for each candidate, the candidate included, so its own railroad
    // rules it out as well.
    const bool group_has_railroad =
        std::any_of(districts.begin(), districts.end(), [&](const District* d) {
          return d->GetColorGroup() == candidate->GetColorGroup() && d->HasRailroad();
        });
    if (!group_has_railroad) return candidate;
  }
  return nullptr;
}

DistrictList GetDistrictsOfIncompleteGroups(const Player* player, int excluded_group) {
  DistrictList result;
  for (int group = 0; group < kColorGroupCount; ++group) {
    if (group == excluded_group) continue;
    // A group the player owns nothing of passes this test too, but then has no districts to add.
    if (player->CountDistrictsInGroup(group) >= GroupSize(group)) continue;
    const DistrictList in_group = player->GetDistrictsInGroup(nullptr, group);
    result.insert(result.end(), in_group.begin(), in_group.end());
  }
  return result;
}

bool WouldCompleteGroup(const District* district, const Player* player) {
  // A district the player already owns is in the group count, so adding one below would count it
  // twice.
  if (district->GetOwner() == player) return false;
  const int group = district->GetColorGroup();
  // Owning 2 districts of a group of 3 gives 2 + 1 >= 3, so the group would be complete.
  return player->CountDistrictsInGroup(group) + 1 >= GroupSize(group);
}

bool WouldPairGroup(const Player* player, const District* district) {
  const DistrictList in_group = player->GetDistrictsInGroup(nullptr, district->GetColorGroup());
  // When the one district owned in the group is this very district, there is no second one to pair
  // it with.
  return in_group.size() == 1 && in_group.front() != district;
}

// [Building room]

uint32_t BuildableDistrictMask(GameModel* model, int building_type, const DistrictList& districts) {
  // One free piece stands for its whole type: it is only used to ask CanPlace and is not placed
  // here. With no free piece left nothing can be built, hence 0.
  Building* piece = model->GetFreeBuilding(building_type);
  if (piece == nullptr) return 0;
  const uint32_t room = model->GetDistrictMask(0x80);
  // Types that count no units skip the room test and depend on CanPlace alone.
  const bool needs_room = Building::GetUnits(building_type) != 0;
  uint32_t result = 0;
  for (District* d : districts) {
    if (needs_room && !InMask(room, d)) continue;
    if (model->GetRealEstateMap().CanPlace(d->GetId(), piece)) result |= Bit(d->GetId());
  }
  return result;
}

uint32_t BuildableDistrictMaskInMask(GameModel* model, int building_type, uint32_t mask) {
  return BuildableDistrictMask(model, building_type, GetDistricts(model, mask));
}

uint32_t BuildableDistrictMaskForTypesInMask(GameModel* model, uint32_t type_mask, uint32_t mask) {
  uint32_t result = 0;
  for (int type = 0; type < kBuildingTypeCount; ++type) {
    // Each type gets its own room test before the results are joined, so a district counts as soon
    // as one type passes.
    if ((type_mask & Bit(type)) != 0) result |= BuildableDistrictMaskInMask(model, type, mask);
  }
  return result;
}

// Asks only CanPlace and leaves out the 0x80 room mask, so it can return districts that
// BuildableDistrictMaskForTypesInMask rejects.
uint32_t BuildableDistrictMaskForTypes(GameModel* model, uint32_t district_mask,
                                       uint32_t type_mask) {
  std::vector<Building*> pieces;
  for (int type = 0; type < kBuildingTypeCount; ++type) {
    if ((type_mask & Bit(type)) == 0) continue;
    // Collected once, before the districts are walked; a type with no free piece drops out, and
    // with no pieces at all the result is 0.
    if (Building* piece = model->GetFreeBuilding(type)) pieces.push_back(piece);
  }
  uint32_t result = 0;
  for (District* d : GetDistricts(model, district_mask)) {
    for (Building* piece : pieces) {
      if (model->GetRealEstateMap().CanPlace(d->GetId(), piece)) {
        result |= Bit(d->GetId());
        // One fitting piece settles the district.
        break;
      }
    }
  }
  return result;
}

// [Building types]

int FirstTypeOfFamily(uint32_t type_mask, int family) {
  if (family != 10 && family != 14) return -1;
  // A family is four consecutive types starting at its own number: 10..13 or 14..17. Mask 0x1800
  // has bits 11 and 12, so family 10 gives 11.
  for (int type = family; type < family + 4; ++type) {
    if ((type_mask & Bit(type)) != 0) return type;
  }
  return -1;
}
