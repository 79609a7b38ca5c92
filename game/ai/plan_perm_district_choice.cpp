// The district that receives a bonus or a hazard piece: planning
// permission, the hazard chance cards and the earthquake.
//
// Sections: [Entry] [Planning permission] [Strategy trees] [Ranking]
// [Earthquake] [Fallback]
#include <algorithm>
#include <bit>

#include "engine/foundation/game_random.h"
#include "game/ai/ai.h"
#include "game/ai/ai_trace.h"
#include "game/ai/district_choice_decisions.h"
#include "game/ai/district_sorts.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr int kBonusFamily = kSchool;        // the first bonus type
constexpr int kHazardFamily = kPowerStation;  // the first hazard type
// These tell the two ranking functions which way to rank and break ties. They do not filter
// anything: the caller must already have cut the mask down to the districts it means.
constexpr int kOwnWhose = 0;
constexpr int kUnownedWhose = 1;
constexpr int kOpponentWhose = 2;

// The amount a bonus is taken to protect, used for ranking and for finding ties: a GetCost(0) of
// 50 with 3 residential units gives 150.
int ResidentialValue(const District* district) {
  return district->GetCost(0) * district->CountResidentialUnits();
}

// A district id is its bit number in a mask, so 0b10100 gives 4 here and 2 from LowestId. Both
// need a nonzero mask: for 0 they would return -1 and 32, which are not districts.
int HighestId(uint32_t mask) { return 31 - std::countl_zero(mask); }
int LowestId(uint32_t mask) { return std::countr_zero(mask); }

// Asks whether the last attacker can be paid back; when that player is in
// the game, says so and asks after their districts. Null when not.
const Player* FindVengeanceTarget(const AI* ai, const GameModel* model) {
  Trace("Can I put a hazard on a district from the last player who put a hazard on my "
        "district ?");
  const int attacker_index = ai->data()->static_memory().last_player_who_attacked_me();
  const Player* attacker = model->GetPlayer(attacker_index);
  if (attacker != nullptr) {
    Log(kLogAI, "Yes. Taking hazard vengeance on player %d", attacker_index);
    Trace("Available district = this player's districts?");
  }
  return attacker;
}

}  // namespace

// [Entry]

int BuildPlanPermDistrictChoiceDecision::Decide(int /*elapsed_ms*/) {
  const uint32_t mask = candidates();
  // The answer is a district id, and 0 can be one, so -1 stands for no choice. Past this point the
  // mask is nonzero, which LowestId and the final fallback depend on.
  if (mask == 0) return -1;
  if (kind_ == 0) {
    const int target = ChoosePlanningPermissionTarget();
    // The planning-permission choice cannot be cancelled.
    return target >= 0 ? target : BestRankedFallback();
  }
  if (kind_ == 1) {
    // The lowest candidate alone tells which half of the earthquake is being asked: with a bonus
    // on it the question is which district loses its bonus, otherwise which one receives a hazard.
    // This relies on the candidates being all of one sort.
    const District* first = model_->GetDistrictById(LowestId(mask));
    if (first != nullptr && first->HasBonus()) return ChooseEarthquakeDestroyTarget();
    return ChooseEarthquakeHazardTarget();
  }
  return -1;
}

// [Planning permission]

int BuildPlanPermDistrictChoiceDecision::ChoosePlanningPermissionTarget() {
  Trace("AI Planning Permission Decision");
  const int position = static_cast<int>(player_->GetData()->board_position());
  if (model_->GetSpaceType(position) == kSpaceChance) {
    // The piece types are members and outlive a decision, so both are set again on either branch.
    // On a chance space only a hazard can be placed; a card other than the two below leaves both
    // at -1, every tree is skipped and Decide falls back to the lowest candidate.
    bonus_type_ = -1;
    const Card* card = model_->GetCurrentChanceCard();
    const int card_type = card != nullptr ? card->GetType() : -1;
    hazard_type_ = card_type == kCardOvercrowding ? kPrison
                   : card_type == kCardSewage     ? kSewagePlant
                                                  : -1;
  } else {
    const uint32_t offered = model_->GetPlanningPermissionTypes(position);
    bonus_type_ = FirstTypeOfFamily(offered, kBonusFamily);
    hazard_type_ = FirstTypeOfFamily(offered, kHazardFamily);
  }

  Trace("Is AI Vengeful?");
  // Vengeance needs a hazard to place, so an offer with only a bonus goes straight to the
  // strategies.
  if (ai_->HasTrait(AIData::PERSONALITYTRAIT_VENGEFUL) && hazard_type_ >= 0) {
    Trace("Yes");
    const Player* attacker = FindVengeanceTarget(ai_, model_);
    if (attacker == nullptr) {
      Trace("No");
    } else {
      const uint32_t theirs = OwnedMask(attacker, candidates());
      int r = -1;
      if (theirs != 0) {
        Trace("Yes");
        r = ChooseHazardDistrict(theirs, kOpponentWhose, false);
      } else {
        Trace("PANIC!! No. Unmanaged case: The player we're trying to take vengeance on, doesn't "
              "have any selectable districts");
        r = ChooseHazardDistrict(candidates(), kOpponentWhose, false);
      }
      // A negative result is not final here: control drops to the strategy choice below, as it
      // does when there is no attacker.
      if (r >= 0) return r;
    }
  } else {
    Trace("No");
  }

  // The AI's strategy matters only when both kinds are offered. With one kind, the tree that
  // starts with it is run, and its tries for the other kind fail in RunTry because that type is
  // negative.
  if (bonus_type_ >= 0 && hazard_type_ >= 0) {
    switch (ai_->PlanningPermissionStrategy()) {
      case AIData::PLANNINGPERMISSIONSTRATEGY_OFFENSIVE:
        return HandleOffensiveStrategy();
      case AIData::PLANNINGPERMISSIONSTRATEGY_BALANCED:
        return HandleBalancedStrategy();
      case AIData::PLANNINGPERMISSIONSTRATEGY_DEFENSIVE:
        return HandleDefensiveStrategy();
      default:
        return -1;
    }
  }
  if (bonus_type_ >= 0) return HandleDefensiveStrategy();
  if (hazard_type_ >= 0) return HandleOffensiveStrategy();
  return -1;
}

// [Strategy trees]

int BuildPlanPermDistrictChoiceDecision::RunTry(Try attempt) {
  // One row per Try, in enum order: the question asked, whether the piece is
  // the hazard (else the bonus), and whose districts receive it.
  struct TryRow {
    const char* question;
    bool hazard;
    int whose;
  };
  static constexpr TryRow kRows[] = {
      {"Can I put a hazard on an opponent district ?", true, kOpponentWhose},
      {"Can I put a bonus on my district?", false, kOwnWhose},
      {"Can I put a hazard on an unowned district?", true, kUnownedWhose},
      {"Can I put a bonus on an unowned district?", false, kUnownedWhose},
      {"Can I put a hazard on my district?", true, kOwnWhose},
      {"Can I put a bonus on opponent district?", false, kOpponentWhose},
  };
  // Stops the build when a Try is added after kBonusOpp without its row. It cannot notice rows in
  // the wrong order, which would make a try ask one question and act on another.
  static_assert(sizeof(kRows) / sizeof(kRows[0]) == kBonusOpp + 1);
  const TryRow& row = kRows[attempt];
  const uint32_t mask = candidates();
  const uint32_t set = row.whose == kOwnWhose       ? OwnedMask(player_, mask)
                       : row.whose == kUnownedWhose ? UnownedMask(model_, mask)
                                                    : OpponentOwnedMask(player_, mask);
  const int type = row.hazard ? hazard_type_ : bonus_type_;
  // The type is tested before it is used, since -1 is no building type. With no bonus offered, the
  // three bonus tries get an empty set here and answer No.
  const uint32_t fit = type >= 0 && set != 0 ? BuildableDistrictMaskInMask(model_, type, set) : 0u;
  Trace(row.question);
  if (fit == 0) {
    Trace("No");
    return -1;
  }
  Trace("Yes");
  // A fitting district is not yet a success: the bonus ranking still returns -1 when each district
  // it looks at has a hazard the player cannot afford to remove.
  const int r = row.hazard ? ChooseHazardDistrict(fit, row.whose, false)
                           : ChooseBonusDistrict(fit, row.whose, false);
  if (r < 0) Trace("No");
  return r;
}

int BuildPlanPermDistrictChoiceDecision::RunTries(const Try (&order)[6], const char* panic_line) {
  // The first try to yield an id wins, so the order of the array is the whole strategy. The test
  // is r >= 0 because district 0 is a valid result.
  for (Try attempt : order) {
    const int r = RunTry(attempt);
    if (r >= 0) return r;
  }
  Trace(panic_line);
  return -1;
}

int BuildPlanPermDistrictChoiceDecision::HandleOffensiveStrategy() {
  Trace("HandleOffensiveStrategy");
  // Harm to opponents comes first and help to oneself second; the two tries that work against the
  // player, a hazard at home and a bonus for an opponent, stay last.
  static constexpr Try kOrder[6] = {kHazardOpp,  kBonusMine,  kHazardFree,
                                    kBonusFree, kHazardMine, kBonusOpp};
  return RunTries(kOrder,
                  "PANIC!! Unmanaged case, cannot find any eligible districts, in "
                  "BuildPlanPermDistrictChoiceDecision::HandleOffensiveStrategy()");
}

int BuildPlanPermDistrictChoiceDecision::HandleDefensiveStrategy() {
  Trace("HandleDefensiveStrategy");
  // The offensive order with each neighbouring pair swapped, so a bonus is tried before a hazard
  // at each step.
  static constexpr Try kOrder[6] = {kBonusMine,  kHazardOpp, kBonusFree,
                                    kHazardFree, kBonusOpp,  kHazardMine};
  return RunTries(kOrder,
                  "PANIC!! Unmanaged case, cannot find any eligible districts, in "
                  "BuildPlanPermDistrictChoiceDecision::HandleDefensiveStrategy()");
}

int BuildPlanPermDistrictChoiceDecision::HandleBalancedStrategy() {
  Trace("HandleBalancedStrategy");
  Trace("Do any opponent owns district without hazards or bonus?");
  Trace("Yes");
  Trace("Can I protect a bigger or equal amount than what I can remove?");
  const uint32_t mine = OwnedMask(player_, candidates());
  const uint32_t opp = OpponentOwnedMask(player_, candidates());
  const DistrictList by_loss = GetDistrictsByHazardRentLoss(model_, opp);
  // The loss list runs from smallest to largest, so its back is the most a hazard could take from
  // an opponent. The residential list below runs the other way, so its front is the most a bonus
  // could protect.
  const int removable = by_loss.empty() ? 0 : by_loss.back()->GetHazardRentLoss();
  const DistrictList by_residential = GetDistrictsByResidentialValue(model_, mine);
  const int protectable = by_residential.empty() ? 0 : ResidentialValue(by_residential.front());
  // Equality favours the bonus: 300 protectable against 300 removable protects. The check on mine
  // is needed because with both lists empty 0 >= 0 would hold. If no bonus can be placed after
  // all, the tries below still run, hazard first.
  if (mine != 0 && protectable >= removable) {
    Trace("Yes");
    Trace("Bonus District Determination");
    const int r = ChooseBonusDistrict(mine, kOwnWhose, false);
    if (r >= 0) return r;
  }
  Trace("No");
  static constexpr Try kOrder[6] = {kHazardOpp,  kBonusMine,  kHazardFree,
                                    kBonusFree, kHazardMine, kBonusOpp};
  return RunTries(kOrder,
                  "PANIC!! Unmanaged case, cannot find any eligible districts, in "
                  "BuildPlanPermDistrictChoiceDecision::HandleBalancedStrategy()");
}

// [Ranking]

int BuildPlanPermDistrictChoiceDecision::ChooseBonusDistrict(uint32_t mask, int whose,
                                                             bool keep_first) {
  // With keep_first the mask is taken as it is, since the districts are being ranked to lose a
  // bonus and there is no type to build. Otherwise only those that can take bonus_type_ remain.
  if (!keep_first) {
    mask = bonus_type_ >= 0 ? BuildableDistrictMaskForTypes(model_, mask, 1u << bonus_type_) : 0;
  }
  if (mask == 0) return -1;
  // Recorded before the ranking is finished, so a try that ends in -1 leaves it set until a later
  // try or the fallback records its own family.
  ai_->set_planned_plan_perm_family(kBonusFamily);
  DistrictList list = GetDistrictsByResidentialValue(model_, mask);

  if (whose == kUnownedWhose) {
    Trace("Return BonusDistrict");
    Trace("Big Shot?");
    // Unowned districts are not ranked by value: a big shot takes the highest id, others a random
    // one. The modulo needs a nonempty list, which is why an empty mask has returned above.
    if (Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_BIGSHOT))) return HighestId(mask);
    return list[GameRand() % list.size()]->GetId();
  }
  if (whose == kOpponentWhose) {
    Trace("BonusDistrict = District that has the smallest amount protected by the bonus");
    // The list comes with the largest value first; for an opponent it is turned round so that the
    // bonus does the least good.
    std::reverse(list.begin(), list.end());
  } else {
    Trace("BonusDistrict = District that has the biggest amount protected by the bonus");
  }

  Trace("More than 1 available district?");
  // The list is sorted, so comparing the first two entries is enough to find a tie for first
  // place. Values 300, 300, 120 put the two 300s in tied; 300, 120, 120 is no tie.
  if (list.size() >= 2 && ResidentialValue(list[0]) == ResidentialValue(list[1])) {
    Trace("Yes");
    DistrictList tied;
    for (District* district : list) {
      if (ResidentialValue(district) == ResidentialValue(list[0])) tied.push_back(district);
    }
    SortByRentDescending(tied);
    if (whose == kOpponentWhose) {
      Trace("BonusDistrict = District with lowest rent");
      std::reverse(tied.begin(), tied.end());
    } else {
      Trace("BonusDistrict = District with highest rent");
    }
    Trace("More than 1 available districts?");
    // Reading tied[1] is valid because the test above has already found two equal entries.
    if (CurrentRent(tied[0]) == CurrentRent(tied[1])) {
      Trace("Yes");
      DistrictList same;
      for (District* district : tied) {
        if (CurrentRent(district) == CurrentRent(tied[0])) same.push_back(district);
      }
      if (whose == kOwnWhose) {
        Trace("BonusDistrict = District closer to the end of the board");
        SortByIdDescending(same);
      } else {
        Trace("BonusDistrict = District closer to the start of the board");
        SortByIdAscending(same);
      }
      // After a tie the list shrinks to the finalists, so the hazard check below looks at them
      // alone. Without a tie the whole ranking is kept and the check can move on to lesser
      // districts.
      list = same;
    } else {
      list = DistrictList{tied.front()};
    }
  }
  Trace("No");
  Trace("Is there a hazard on BONUS DISTRICT?");
  const int money = player_->GetMoney();
  for (District* district : list) {
    const Building* hazard = district->GetHazardBuilding();
    if (hazard == nullptr) return district->GetId();
    Trace("Yes");
    Trace("Is MyMoney > HazardValue");
    // The cost must be strictly below the money held: with 200 in hand, a removal cost of 200
    // passes the district over. Nothing is paid here; the test only decides whether the district
    // is worth choosing.
    if (money > hazard->GetHazardRemovalCost()) {
      Trace("Yes");
      Trace("Remove Hazard");
      return district->GetId();
    }
  }
  Trace("Return No BonusDistrict");
  // When the question must have an answer, the best ranked district is returned despite its
  // hazard.
  return keep_first ? list.front()->GetId() : -1;
}

int BuildPlanPermDistrictChoiceDecision::ChooseHazardDistrict(uint32_t mask, int whose,
                                                              bool use_type_mask) {
  uint32_t types = 0;
  // The earthquake may place any type in hazard_type_mask_, planning permission just hazard_type_.
  // With neither, types stays 0 and the result is -1.
  if (use_type_mask) {
    types = hazard_type_mask_;
  } else if (hazard_type_ >= 0) {
    types = 1u << hazard_type_;
  }
  mask = types != 0 ? BuildableDistrictMaskForTypes(model_, mask, types) : 0;
  if (mask == 0) return -1;
  ai_->set_planned_plan_perm_family(kHazardFamily);
  DistrictList list = GetDistrictsByHazardRentLoss(model_, mask);

  if (whose == kUnownedWhose) {
    Trace("Return HazardDistrict");
    Trace("Big Shot?");
    // The mirror of the bonus case: a big shot puts the hazard on the lowest unowned id, where a
    // bonus would go to the highest.
    if (Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_BIGSHOT))) return LowestId(mask);
    return list[GameRand() % list.size()]->GetId();
  }
  if (whose == kOpponentWhose) {
    Trace("HazardDistrict = District that has the biggest amount removed by the hazard");
    // The list comes with the smallest loss first, which suits the player's own districts; for an
    // opponent it is reversed so that the hazard costs the most.
    std::reverse(list.begin(), list.end());
  } else {
    Trace("HazardDistrict = District that has the smallest amount removed by the hazard");
  }

  Trace("More than 1 available districts?");
  if (list.size() >= 2 && list[0]->GetHazardRentLoss() == list[1]->GetHazardRentLoss()) {
    Trace("Yes");
    DistrictList tied;
    for (District* district : list) {
      if (district->GetHazardRentLoss() == list[0]->GetHazardRentLoss()) tied.push_back(district);
    }
    // Ties follow the same aim: the lowest rent at home, the highest elsewhere. Opponent losses of
    // 400, 400 and 150, with rents of 90 and 120 on the first two, give the district with rent
    // 120.
    SortByRentDescending(tied);
    if (whose == kOwnWhose) {
      Trace("HazardDistrict = District with lowest rent");
      std::reverse(tied.begin(), tied.end());
    } else {
      Trace("HazardDistrict = District with highest rent");
    }
    Trace("More than 1 available districts?");
    if (CurrentRent(tied[0]) == CurrentRent(tied[1])) {
      Trace("Yes");
      DistrictList same;
      for (District* district : tied) {
        if (CurrentRent(district) == CurrentRent(tied[0])) same.push_back(district);
      }
      // Equal loss and equal rent leave the id to decide, lowest at home and highest elsewhere, so
      // the outcome does not depend on how the sort placed equals.
      if (whose == kOwnWhose) {
        Trace("HazardDistrict = District closer to the start of the board");
        SortByIdAscending(same);
      } else {
        Trace("HazardDistrict = District closer to the end of the board");
        SortByIdDescending(same);
      }
      Trace("Return HazardDistrict");
      return same.front()->GetId();
    }
    Trace("No");
    Trace("Return HazardDistrict");
    return tied.front()->GetId();
  }
  Trace("No");
  Trace("Return HazardDistrict");
  return list.front()->GetId();
}

// [Earthquake]

int BuildPlanPermDistrictChoiceDecision::ChooseEarthquakeDestroyTarget() {
  Trace("Chance Earthquake (Destroy)");
  Trace("Is AI Vengeful?");
  if (ai_->HasTrait(AIData::PERSONALITYTRAIT_VENGEFUL)) {
    Trace("Yes");
    if (const Player* attacker = FindVengeanceTarget(ai_, model_)) {
      const uint32_t theirs = OwnedMask(attacker, candidates());
      if (theirs != 0) {
        // kOwnWhose is passed although the districts are the attacker's: it ranks the largest
        // protected amount first, so the bonus destroyed is the one that hurts most.
        const int r = ChooseBonusDistrict(theirs, kOwnWhose, true);
        if (r >= 0) {
          Trace("Yes");
          return r;
        }
      }
    }
  }
  Trace("No");
  return ChooseBonusDistrict(candidates(), kOwnWhose, true);
}

int BuildPlanPermDistrictChoiceDecision::ChooseEarthquakeHazardTarget() {
  const uint32_t mask = candidates();
  // Set in advance for every path; only a successful choice among the player's own districts turns
  // it off at the end.
  ai_->set_hazard_on_opponent(true);
  hazard_type_mask_ = 0;
  for (int type = 14; type <= 17; ++type) {
    // One bit per type with a building left: if only 15 and 17 remain, the mask is 0x28000. With
    // none left it is 0 and ChooseHazardDistrict returns -1.
    if (model_->CountAvailableBuildings(type) > 0) hazard_type_mask_ |= 1u << type;
  }
  const uint32_t mine = OwnedMask(player_, mask);
  const uint32_t free = UnownedMask(model_, mask);
  const uint32_t opp = OpponentOwnedMask(player_, mask);

  Trace("Chance Earthquake (Hazard)");
  Trace("Is AI Vengeful?");
  if (ai_->HasTrait(AIData::PERSONALITYTRAIT_VENGEFUL)) {
    Trace("Yes");
    if (const Player* attacker = FindVengeanceTarget(ai_, model_)) {
      const uint32_t theirs = OwnedMask(attacker, mask);
      const uint32_t fit =
          theirs != 0 ? BuildableDistrictMaskForTypesInMask(model_, hazard_type_mask_, theirs) : 0;
      if (fit != 0) {
        const int r = ChooseHazardDistrict(fit, kOpponentWhose, true);
        if (r >= 0) {
          Trace("Yes");
          return r;
        }
      }
    }
  }

  Trace("Does any opponent owns district without hazards or bonus?");
  if (Answer(opp != 0)) {
    const uint32_t fit = BuildableDistrictMaskForTypesInMask(model_, hazard_type_mask_, opp);
    // This branch is final: once an opponent owns a candidate, the unowned and own districts are
    // not tried, even if no hazard fits and the answer is -1.
    return fit != 0 ? ChooseHazardDistrict(fit, kOpponentWhose, true) : -1;
  }
  Trace("Are there unowned districts");
  if (Answer(free != 0)) {
    const uint32_t fit = BuildableDistrictMaskForTypes(model_, free, hazard_type_mask_);
    if (fit == 0) return -1;
    Trace("HazardDistrict = Unowned district closest to the end of the board");
    Log(kLogAI, "Choose district id: %d", HighestId(fit));
    // The highest id is taken without ranking, so the family that ChooseHazardDistrict would have
    // recorded has to be set here.
    ai_->set_planned_plan_perm_family(kHazardFamily);
    return HighestId(fit);
  }
  Trace("HazardDistrict Determination (my district)");
  if (mine == 0) {
    Trace("PANIC!! Unmanaged case: The player doesn't own any district.");
    const uint32_t fit = BuildableDistrictMaskForTypesInMask(model_, hazard_type_mask_, mask);
    return fit != 0 ? ChooseHazardDistrict(fit, kOwnWhose, true) : -1;
  }
  const uint32_t fit = BuildableDistrictMaskForTypesInMask(model_, hazard_type_mask_, mine);
  if (fit == 0) return -1;
  const int r = ChooseHazardDistrict(fit, kOwnWhose, true);
  if (r >= 0) ai_->set_hazard_on_opponent(false);
  return r;
}

// [Fallback]

int BuildPlanPermDistrictChoiceDecision::BestRankedFallback() {
  const uint32_t mask = candidates();
  Trace("No eligible district: taking the first ranked one");
  // The bonus ranking keeps its first district even when its hazard cannot
  // be paid for; then the hazard ranking; then the lowest candidate.
  if (bonus_type_ >= 0) {
    const uint32_t fit = BuildableDistrictMaskForTypes(model_, mask, 1u << bonus_type_);
    if (fit != 0) {
      const DistrictList ranked = GetDistrictsByResidentialValue(model_, fit);
      ai_->set_planned_plan_perm_family(kBonusFamily);
      // Ties and hazards are ignored here, and so is the owner: the largest residential value
      // among all candidates wins.
      return ranked.front()->GetId();
    }
  }
  if (hazard_type_ >= 0) {
    const uint32_t fit = BuildableDistrictMaskForTypes(model_, mask, 1u << hazard_type_);
    if (fit != 0) {
      ai_->set_planned_plan_perm_family(kHazardFamily);
      return GetDistrictsByHazardRentLoss(model_, fit).front()->GetId();
    }
  }
  // Reached when neither type is set or neither fits; the planned family keeps its earlier value.
  // Decide has ruled out an empty mask, so this is a real candidate.
  return LowestId(mask);
}
