// Where a computer player builds, lays a railroad, clears a hazard and what
// it mortgages or releases.
//
// Sections: [Base] [Normal build] [Special build] [Railroad]
// [Hazard removal] [Mortgage]
#include <algorithm>
#include <bit>

#include "engine/foundation/game_random.h"
#include "game/ai/ai.h"
#include "game/ai/ai_trace.h"
#include "game/ai/district_choice_decisions.h"
#include "game/ai/district_sorts.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

int Level(const District* district) { return district->GetRentLevel(false); }

// Sets one bit per district at the position of its id, so ids 3 and 5 give 0x28. Ids must stay
// below 32 to fit the mask; a district listed twice changes nothing.
uint32_t MaskOf(const DistrictList& districts) {
  uint32_t mask = 0;
  for (const District* district : districts) mask |= 1u << district->GetId();
  return mask;
}

// The ranked districts at the level of the first pick, in ranking order.
DistrictList AtLevelOf(const DistrictList& ranked, const District* pick) {
  DistrictList tied;
  for (District* district : ranked) {
    if (Level(district) == Level(pick)) tied.push_back(district);
  }
  return tied;
}

// The unmortgaged candidates; with none, normal building stops for the turn.
uint32_t UnmortgagedOrStop(const GameModel* model, AI* ai, uint32_t candidates) {
  // The stop is set only when no candidate is left unmortgaged, and the returned mask is then 0.
  // The callers test for 0 before they rank, because they go on to take front() or back() of the
  // ranked list.
  const uint32_t unmortgaged = UnmortgagedMask(model, candidates);
  if (unmortgaged == 0) ai->SetBuildNormalStopped();
  return unmortgaged;
}

int Selected(const District* district) {
  Trace("To Building Type Selection");
  Log(kLogAI, "District %d selected", district->GetId());
  return district->GetId();
}

}  // namespace

// [Base]

DistrictList DistrictChoiceDecision::CandidateList() const {
  return GetDistricts(model_, candidates_);
}

// [Normal build]

int BuildNormalDistrictChoiceDecision::Decide(int /*elapsed_ms*/) {
  Trace("AI Industrial-Residential Build Decision");
  switch (ai_->ExpansionStrategy()) {
    case AIData::EXPANSIONSTRATEGY_HORIZONTAL:
      Trace("Horizontal Expansion Strategy");
      return ChooseHorizontal();
    case AIData::EXPANSIONSTRATEGY_BALANCED:
      Trace("Balanced Expansion Strategy");
      return ChooseBalanced();
    case AIData::EXPANSIONSTRATEGY_VERTICAL:
      Trace("Vertical Expansion Strategy");
      return ChooseVertical();
    default:
      return -1;
  }
}

// Breaks a tie between districts of equal level. FullestGroupMask first narrows them down; if one
// bit is left that district wins, otherwise the price list decides: a Big Shot takes its front,
// others its back. The callers pass a list that holds at least their own first pick, so the mask
// going in is not empty.
District* BuildNormalDistrictChoiceDecision::GroupPick(const DistrictList& tied, bool ask_big_shot,
                                                       const char* highest_line,
                                                       const char* lowest_line) {
  const uint32_t group = FullestGroupMask(model_, MaskOf(tied));
  Trace("More than 1 district?");
  if (!Answer(std::popcount(group) > 1)) {
    // With a single bit set, the count of trailing zeros is the district id: 0x20 gives 5.
    return model_->GetDistrictById(std::countr_zero(group));
  }
  const DistrictList by_price = GetDistrictsByPrice(model_, group);
  // The flag only decides whether the question and its answer are traced. The trait itself steers
  // the pick in each strategy, traced or not.
  if (ask_big_shot) Trace("Big Shot?");
  const bool big_shot = ai_->HasTrait(AIData::PERSONALITYTRAIT_BIGSHOT);
  if (ask_big_shot) Trace(big_shot ? "Yes" : "No");
  Trace(big_shot ? highest_line : lowest_line);
  return big_shot ? by_price.front() : by_price.back();
}

int BuildNormalDistrictChoiceDecision::ChooseHorizontal() {
  Trace("BuildDistrict = Less developed unmortaged district");
  const uint32_t unmortgaged = UnmortgagedOrStop(model_, ai_, candidates());
  if (unmortgaged == 0) return -1;
  const DistrictList by_level = GetDistrictsByRentLevel(model_, unmortgaged);
  District* pick = by_level.back();
  Trace("More than 1 district?");
  const std::size_t n = by_level.size();
  // The list is ranked by level, so comparing the last two entries is enough to detect a tie:
  // levels 4, 2, 1, 1 tie, while 4, 2, 1 do not. The size test must come first, since n - 2 would
  // wrap around for a single entry.
  if (n == 1 || Level(by_level[n - 1]) != Level(by_level[n - 2])) {
    Trace("No");
    return Selected(pick);
  }
  Trace("Yes");
  Trace("BuildDistrict = District from most developed color-group");
  pick = GroupPick(AtLevelOf(by_level, pick), true,
                   "BuildingDistrict = District with highest district price",
                   "BuildingDistrict = District with lowest district price");
  return Selected(pick);
}

int BuildNormalDistrictChoiceDecision::ChooseBalanced() {
  Trace("BuildDistrict = Unmortaged district developed less than 3 buildings");
  const uint32_t unmortgaged = UnmortgagedOrStop(model_, ai_, candidates());
  if (unmortgaged == 0) return -1;
  const DistrictList low = GetLowLevelDistricts(model_, unmortgaged);
  Trace("At least 1 district selected?");
  // With no low-level district left, the vertical method takes over. It works out the unmortgaged
  // mask again from the same candidates and does not stop normal building, as this point is
  // reached only when that mask is not 0.
  if (!Answer(!low.empty())) return ChooseVertical();
  District* pick = low.front();
  Trace("More than 1 district?");
  if (low.size() == 1 || Level(low[0]) != Level(low[1])) {
    Trace("No");
    return Selected(pick);
  }
  Trace("Yes");
  Trace("BuildDistrict = Most developed district");
  pick = GroupPick(AtLevelOf(low, pick), false,
                   "BuildDistrict = District with highest district price",
                   "BuildDistrict = District with lowest district price");
  return Selected(pick);
}

// Mirror of ChooseHorizontal: the same ranking read from the front, so building goes on where it
// is furthest along. For levels 4, 4, 2 the first two tie and GroupPick settles it; for 4, 2, 1
// the first wins outright.
int BuildNormalDistrictChoiceDecision::ChooseVertical() {
  Trace("BuildingDistrict = Most developed unmortgaged district(s) (not maxed out)");
  const uint32_t unmortgaged = UnmortgagedOrStop(model_, ai_, candidates());
  if (unmortgaged == 0) return -1;
  const DistrictList by_level = GetDistrictsByRentLevel(model_, unmortgaged);
  District* pick = by_level.front();
  Trace("More than 1 district?");
  if (by_level.size() == 1 || Level(by_level[0]) != Level(by_level[1])) {
    Trace("No");
    return Selected(pick);
  }
  Trace("Yes");
  Trace("BuildDistrict = District from most developed color-group");
  pick = GroupPick(AtLevelOf(by_level, pick), false,
                   "BuildingDistrict = District with highest district price",
                   "BuildingDistrict = District with lowest district price");
  return Selected(pick);
}

// [Special build]

int BuildSpecialDistrictChoiceDecision::Decide(int /*elapsed_ms*/) {
  Trace("LOOP For all districts in my completed color-groups, from highest to lowest district "
        "value");
  DistrictList districts = CandidateList();
  if (districts.empty()) return -1;
  SortByDistrictValue(districts, *ai_);
  return districts.front()->GetId();
}

// [Railroad]

int BuildRailroadDistrictChoiceDecision::Decide(int /*elapsed_ms*/) {
  // Works down a ladder and returns at the first hit: own districts in rent order, own districts
  // under a second group test that a fair player skips, a random unowned one, then the candidates
  // by value. With at least one candidate the answer is never -1, since the last step takes one
  // regardless.
  const DistrictList all = CandidateList();
  if (all.empty()) return -1;

  Trace("Do I own district?");
  if (Answer(player_->CountDistricts() > 0)) {
    Trace("LOOP For all my districts from highest to lowest rent value?");
    // The question above counts everything the player owns, while this list keeps only what is
    // also a candidate, so it can be empty after a Yes.
    DistrictList mine = GetDistricts(model_, OwnedMask(player_, candidates()));
    SortByRentDescending(mine);
    if (District* pick = FirstDistrictOfGroupWithoutRailroad(mine)) {
      Trace("Yes");
      Trace("Build Railroad");
      return pick->GetId();
    }
    Trace("No");
    Trace("Fair-player?");
    if (!Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_FAIRPLAYER))) {
      Trace("LOOP For my districts from highest to lowest district value?");
      for (District* district : mine) {
        // Looks for a railroad on the other districts of the group and leaves the district itself
        // out of the test. The list is still in the rent order set above, so the first district
        // that passes is the one with the highest rent among them.
        bool group_has_railroad = false;
        for (const District* other : player_->GetDistrictsInGroup(nullptr, district->GetColorGroup())) {
          if (other != district && other->HasRailroad()) group_has_railroad = true;
        }
        if (!group_has_railroad) {
          Trace("Yes");
          Trace("Build Railroad");
          return district->GetId();
        }
      }
      Trace("No");
    }
  }

  Trace("LOOP For unowned district, from highest to lowest district value?");
  const DistrictList unowned = GetDistricts(model_, UnownedMask(model_, candidates()));
  if (!unowned.empty()) {
    Trace("Build Railroad");
    return unowned[GameRand() % unowned.size()]->GetId();
  }
  DistrictList by_value = all;
  SortByDistrictValue(by_value, *ai_);
  if (District* pick = FirstDistrictOfGroupWithoutRailroad(by_value)) {
    Trace("Yes");
    Trace("Build Railroad");
    return pick->GetId();
  }
  Trace("No");
  Trace("LOOP From highest to lowest district value?");
  Trace("No");
  Trace("Unmanaged case: \"LOOP From highest to lowest district value?\" didn't found any district");
  // The railroad choice cannot be cancelled: the district of highest value
  // takes the railroad rather than leaving the question open for ever.
  return by_value.front()->GetId();
}

// [Hazard removal]

int RemoveHazardDistrictChoiceDecision::Decide(int /*elapsed_ms*/) {
  Trace("AI Remove Hazard Decision");
  Trace("LOOP For all districts with a hazard?");
  const int money = player_->GetMoney();
  for (District* district : CandidateList()) {
    Trace("Does this district have 8 industrial blocks?");
    // A Yes rules the district out: with 8 or more industrial units its hazard is left in place. A
    // candidate without a hazard building is skipped too, which also guards the cost lookup below.
    if (Answer(district->CountIndustrialUnits() >= 8)) continue;
    const Building* hazard = district->GetHazardBuilding();
    if (hazard == nullptr) continue;
    const int cost = hazard->GetHazardRemovalCost();
    Log(kLogAI, "Is MyMoney > %d?", cost);
    if (Answer(money > cost)) {
      Log(kLogAI, "Remove Hazard, district %d", district->GetId());
      return district->GetId();
    }
  }
  Trace("No more districts");
  Trace("End remove hazard");
  ai_->data()->mutable_turn_memory()->set_remove_hazard_stopped(true);
  return -1;
}

// [Mortgage]

int MortgageDistrictChoiceDecision::Decide(int /*elapsed_ms*/) {
  switch (ai_->mortgage_direction()) {
    case 0:
      return ChooseToMortgage();
    case 1:
      return ChooseToUnmortgage();
    default:
      return -1;
  }
}

// Applies the same two criteria in two orders. A Schemer first takes the picks made from the
// opponents' positions, then the lowest rent among them; others take the lowest rent first and
// look at the opponents only to break a tie.
int MortgageDistrictChoiceDecision::ChooseToMortgage() {
  Trace("Schemer?");
  DistrictList unmortgaged = GetUnmortgagedDistrictsInMask(model_, candidates());
  const bool schemer = ai_->HasTrait(AIData::PERSONALITYTRAIT_SCHEMER);
  if (unmortgaged.empty()) {
    Trace(schemer ? "Yes" : "No");
    return -1;
  }
  if (!schemer) {
    Trace("No");
    Trace("MortgageDistrict = lowest unmortgaged rent value");
    SortByRentAscending(unmortgaged);
    Trace("More than one district?");
    // After the ascending sort a tie for the lowest rent shows in the first two entries: rents 20,
    // 20, 50 tie, while 20, 50, 50 do not. The loop then scans the whole list, as more than two
    // may share that rent.
    if (unmortgaged.size() >= 2 && CurrentRent(unmortgaged[0]) == CurrentRent(unmortgaged[1])) {
      DistrictList tied;
      for (District* district : unmortgaged) {
        if (CurrentRent(district) == CurrentRent(unmortgaged[0])) tied.push_back(district);
      }
      Trace("Yes");
      Trace("MortgageDistrict = less likely to pay next turn (according to opp. position)");
      const DistrictList picks = PickDistrictPerOpponent(model_, tied, player_);
      District* pick = picks.empty() ? tied.front() : picks.front();
      Log(kLogAI, "Mortgage district %d", pick->GetId());
      return pick->GetId();
    }
    Log(kLogAI, "No, selected district %d", unmortgaged.front()->GetId());
    return unmortgaged.front()->GetId();
  }
  Trace("Yes");
  Trace("MortgageDistrict = less likely to pay next turn (according to opp. position)");
  DistrictList picks = PickDistrictPerOpponent(model_, unmortgaged, player_);
  // An empty result falls back to the full unmortgaged list, which was tested above, so front()
  // stays valid after the sort.
  if (picks.empty()) picks = unmortgaged;
  Trace("MortgageDistrict = lowest unmortgaged rent value");
  SortByRentAscending(picks);
  Log(kLogAI, "Mortgage district %d", picks.front()->GetId());
  return picks.front()->GetId();
}

int MortgageDistrictChoiceDecision::ChooseToUnmortgage() {
  Trace("LOOP For all mortgaged districts, from highest to lowest mortgage value?");
  DistrictList mortgaged = GetMortgagedDistrictsInMask(model_, candidates());
  // A player who still owes a creditor may not repay a mortgage: the rules
  // refuse it, and asking again would never end the turn.
  if (player_->GetData()->creditor_claim() > 0) mortgaged.clear();
  if (Answer(!mortgaged.empty())) {
    std::stable_sort(mortgaged.begin(), mortgaged.end(), [](const District* a, const District* b) {
      return a->GetMortgageValue() > b->GetMortgageValue();
    });
    const int money = player_->GetMoney();
    // Takes the highest mortgage value that the money exceeds: for values 200, 120 and 60 with
    // money of 150, the pick is 120. Money equal to the value is not enough.
    for (District* district : mortgaged) {
      Log(kLogAI, "Is MyMoney > %d", district->GetMortgageValue());
      if (Answer(money > district->GetMortgageValue())) {
        Trace("UnMortgage");
        return district->GetId();
      }
    }
    Trace("No");
  }
  Trace("End unmortgage");
  // Reached when nothing is mortgaged, when a creditor claim emptied the list, or when no value
  // was affordable; the three cases set the same flag.
  ai_->data()->mutable_turn_memory()->set_unmortgage_stopped(true);
  return -1;
}
