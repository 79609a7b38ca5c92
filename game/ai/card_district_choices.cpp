// The district choices of the steal, inheritance and repossessed cards, the
// railroad ride and the auction space.
//
// Sections: [Shared tests] [Steal] [Inheritance] [Repossessed]
// [Railroad destination] [Auction space]
#include <algorithm>

#include "engine/foundation/game_random.h"
#include "game/ai/ai.h"
#include "game/ai/ai_trace.h"
#include "game/ai/district_choice_decisions.h"
#include "game/ai/district_sorts.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// [Shared tests]

constexpr int kGreenGroup = 6;
constexpr int kDarkBlueGroup = 7;

// The special argument may carry several bits and one match is enough, which lets the auction
// choice ask for a stadium or a tower at once.
bool AllowsMe(const District* district, const Player* player, uint32_t special) {
  return (GainedSpecialBuildMask(district, player) & special) != 0;
}

// Runs the same test for the other players in turn and stops at the first match. The asking player
// is skipped by comparing pointers, so it must be the very object its model holds.
bool AllowsAnother(const District* district, const Player* player, uint32_t special) {
  const GameModel* model = player->GetModel();
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    const Player* other = model->GetPlayer(i);
    if (other != player && AllowsMe(district, other, special)) return true;
  }
  return false;
}

bool InGreenOrDarkBlue(const District* district) {
  return district->GetColorGroup() == kGreenGroup || district->GetColorGroup() == kDarkBlueGroup;
}

// Asks whether a same-colour pair is still worth seeking: while a tower or
// a skyscraper remains and the player lacks two complete colour groups.
bool SeeksSameColorPair(const GameModel* model, const Player* player) {
  Trace("Kestrane Tower OR SkyScrapers remaining?");
  const bool remaining = model->CountAvailableBuildings(kKestraneTower) >= 1 ||
                         model->CountAvailableBuildings(kSkyscraper) >= 1;
  // Both questions must go the right way: a remaining piece is required, and the second test is
  // negated because a Yes to two complete groups ends the search. One skyscraper left and one
  // complete group give true.
  if (!Answer(remaining)) return false;
  Trace("Do I have 2 completed color-groups");
  return !Answer(player->CountCompleteColorGroups() >= 2);
}

DistrictList ByValue(DistrictList districts, const AI& ai) {
  SortByDistrictValue(districts, ai);
  return districts;
}

DistrictList ByIdDescending(DistrictList districts) {
  SortByIdDescending(districts);
  return districts;
}

}  // namespace

// [Steal]

int StealDistrictChoiceDecision::Decide(int /*elapsed_ms*/) {
  Trace("Chance - Steal Decision");
  DistrictList available = CandidateList();
  if (available.empty()) return -1;

  Trace("Vengeful?");
  if (Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_VENGEFUL))) {
    Trace("Can I steal from last player who stole from me or put a hazard on my district?");
    const Player* attacker =
        model_->GetPlayer(ai_->data()->static_memory().last_player_who_attacked_me());
    // Only those of that player's districts that are also candidates count. With none, or with no
    // such player, the full candidate list stays, so the list ranked by the later steps is not
    // empty either way.
    const uint32_t theirs = attacker != nullptr ? OwnedMask(attacker, candidates()) : 0;
    if (Answer(theirs != 0)) {
      Trace("Available districts = this player's districts");
      available = GetDistricts(model_, theirs);
    }
  }

  Trace("Big Shot?");
  if (Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_BIGSHOT))) {
    Trace("Is There a district in the Dark Blue or Green color group?");
    for (District* district : ByIdDescending(available)) {
      if (InGreenOrDarkBlue(district)) {
        Trace("Yes");
        Log(kLogAI, "Steal district %d", district->GetId());
        return district->GetId();
      }
    }
    Trace("No");
  }

  const DistrictList by_value = ByValue(available, *ai_);
  Trace("Schemer?");
  if (Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_SCHEMER))) {
    // Walks down by value and takes the first district that has a stadium or would let the player
    // build one. Without such a district the Schemer ends on the same highest value as the others.
    for (District* district : by_value) {
      if (district->HasBuildingType(kStadium) || AllowsMe(district, player_, kStadiumBit)) {
        return district->GetId();
      }
    }
  }
  Log(kLogAI, "StealDistrict = Highest district value, choose district %d",
      by_value.front()->GetId());
  return by_value.front()->GetId();
}

// [Inheritance]

int InheritanceDistrictChoiceDecision::Decide(int /*elapsed_ms*/) {
  Trace("Chance - Inheritance Decision");
  const DistrictList candidates_list = CandidateList();
  if (candidates_list.empty()) return -1;
  const DistrictList by_value = ByValue(candidates_list, *ai_);

  const auto inherit = [](const District* district) {
    Trace("Yes");
    Trace("Inherit");
    return district->GetId();
  };

  Trace("District that lets me build a kestrane tower?");
  // The tower question comes before the trait questions, so it binds a Big Shot as well. The list
  // is in value order, so among several matches the most valued one is inherited.
  for (District* district : by_value) {
    if (AllowsMe(district, player_, kTowerBit)) return inherit(district);
  }
  Trace("No");
  Trace("Big Shot?");
  bool ask_pair = true;
  if (Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_BIGSHOT))) {
    Trace("Is There a district in the Dark Blue or Green color group?");
    for (District* district : ByIdDescending(candidates_list)) {
      if (InGreenOrDarkBlue(district)) {
        Trace("Yes");
        Log(kLogAI, "Inherit, choose district %d", district->GetId());
        return district->GetId();
      }
    }
    // A Big Shot who found no green or dark blue district skips the stadium, skyscraper and pair
    // questions and goes straight to the Schemer step. SeeksSameColorPair sits behind this flag,
    // so its questions are not traced either.
    ask_pair = false;
  } else {
    Trace("District that lets me build a stadium?");
    for (District* district : by_value) {
      if (AllowsMe(district, player_, kStadiumBit)) return inherit(district);
    }
    Trace("No");
    Trace("District that lets me build a skyscraper?");
    for (District* district : by_value) {
      if (AllowsMe(district, player_, kSkyscraperBit)) return inherit(district);
    }
    Trace("No");
  }

  if (ask_pair && SeeksSameColorPair(model_, player_)) {
    Trace("District that gives me two of the same color?");
    for (District* district : by_value) {
      if (WouldPairGroup(player_, district)) {
        Trace("Yes");
        return district->GetId();
      }
    }
    Trace("No");
  }

  // The closing step picks the highest id from this list. A Schemer with unowned candidates
  // narrows it to those. The value order no longer matters there, as the list is sorted by id
  // again.
  DistrictList last_list = by_value;
  Trace("Schemer?");
  if (Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_SCHEMER))) {
    const DistrictList unowned = ByValue(GetDistricts(model_, UnownedMask(model_, candidates())),
                                         *ai_);
    Trace("District that lets another player build a Kestrane tower?");
    for (District* district : unowned) {
      if (AllowsAnother(district, player_, kTowerBit)) return inherit(district);
    }
    Trace("No");
    Trace("District that lets another player build a Stadium?");
    for (District* district : unowned) {
      if (AllowsAnother(district, player_, kStadiumBit)) return inherit(district);
    }
    if (!unowned.empty()) last_list = unowned;
  }
  Trace("No");
  Trace("Inheritance District = District closest to the end of the board");
  Trace("Inherit");
  return ByIdDescending(last_list).front()->GetId();
}

// [Repossessed]

int RepossessedDistrictChoiceDecision::Decide(int /*elapsed_ms*/) {
  Trace("Chance - Repossessed Decision");
  Trace("LOOP For all my districts, determine district value");
  const DistrictList all = CandidateList();
  if (all.empty()) return -1;

  // Give up the plainest district: first without any special piece, then
  // without the tower or a stadium, then without the tower.
  const int tiers[][3] = {{9, 8, 6}, {9, 8, -1}, {9, -1, -1}};
  DistrictList list;
  // Tries the tiers from strict to loose and stops at the first that leaves a district. The -1
  // entries pad the shorter tiers and are skipped by the type test. If the sole candidate holds
  // only type 6, tier one comes out empty and tier two keeps it; if all candidates hold type 9,
  // the full list is used.
  for (const auto& tier : tiers) {
    list.clear();
    for (District* district : all) {
      bool has = false;
      for (int type : tier) has = has || (type >= 0 && district->HasBuildingType(type));
      if (!has) list.push_back(district);
    }
    if (!list.empty()) break;
  }
  if (list.empty()) list = all;

  Trace("Repossesses District = District with lowest value");
  // Lowest value first; among equal values the higher id first.
  SortByIdDescending(list);
  std::stable_sort(list.begin(), list.end(), [this](District* a, District* b) {
    return ai_->DistrictValue(a) < ai_->DistrictValue(b);
  });
  Trace("More than 1 district?");
  const float lowest = ai_->DistrictValue(list.front());
  if (list.size() == 1 || ai_->DistrictValue(list[1]) != lowest) {
    Trace("No");
    Log(kLogAI, "Repossess District %d", list.front()->GetId());
    return list.front()->GetId();
  }
  Trace("Yes");
  // Among equal lowest values the lowest id wins, although the sort put the highest first. Values
  // of 3.0 for ids 4 and 9 and 5.0 for id 2 sort to 9, 4, 2, and the pick moves from 9 to 4.
  int pick = list.front()->GetId();
  for (District* district : list) {
    if (ai_->DistrictValue(district) == lowest) pick = std::min(pick, district->GetId());
  }
  Trace("Repossess District = District closest to the start of the board");
  Log(kLogAI, "Repossess District %d", pick);
  return pick;
}

// [Railroad destination]

int RailroadDistrictDestinationChoiceDecision::Decide(int /*elapsed_ms*/) {
  Trace("Use Railroad decision");
  Trace("Can I get to an unowned district?");
  const int power = ai_->BuyingPower();
  const uint32_t unowned = UnownedMask(model_, candidates());
  TurnMemory* turn = ai_->data()->mutable_turn_memory();
  const auto dont_ride = [turn]() {
    Trace("Don't use railroad");
    turn->set_use_railroad_stopped(true);
    return -1;
  };

  if (unowned != 0) {
    Trace("Yes");
    const DistrictList by_price = GetDistrictsByPrice(model_, unowned);
    // One pass over the districts that pass the test; the price question
    // decides. yes_first: a "Yes" precedes the price question.
    const auto pass = [&](auto&& test, bool yes_first) {
      for (District* district : by_price) {
        if (!test(district)) continue;
        if (yes_first) Trace("Yes");
        Log(kLogAI, "Is BuyingPower(%d) > %d", power, district->GetPrice());
        // The price must be strictly below the buying power. With prices 300 and 200 and a power
        // of 250, the first fails and the second is taken, so one unaffordable match does not end
        // the pass.
        if (Answer(district->GetPrice() < power)) {
          Trace("Use Railroad");
          return district->GetId();
        }
      }
      return -1;
    };
    int pick = -1;
    Trace("District that lets me build a kestrane tower?");
    // A hit is tested with >= 0 because 0 is a usable id and -1 means none. The passes run in
    // order of preference over the same price list; a later one is tried only if no earlier match
    // was affordable.
    if ((pick = pass([this](District* d) { return AllowsMe(d, player_, kTowerBit); }, true)) >= 0) {
      return pick;
    }
    Trace("No");
    Trace("District that lets me build a stadium?");
    if ((pick = pass([this](District* d) { return AllowsMe(d, player_, kStadiumBit); }, true)) >=
        0) {
      return pick;
    }
    Trace("District that lets me build a skyscraper?");
    if ((pick = pass([this](District* d) { return AllowsMe(d, player_, kSkyscraperBit); },
                     true)) >= 0) {
      return pick;
    }
    Trace("No");
    Trace("District that gives me two of the same color?");
    if ((pick = pass([this](District* d) { return WouldPairGroup(player_, d); }, false)) >= 0) {
      return pick;
    }
    Trace("Is BuyingPower > DistrictPrice?");
    // The last pass accepts any unowned candidate, so the price alone decides. If it fails too,
    // the ride is off: own districts are looked at only when no candidate is unowned.
    if ((pick = pass([](District*) { return true; }, false)) >= 0) return pick;
    Trace("No");
    return dont_ride();
  }

  Trace("No");
  Trace("Can I pass GO and land on my district?");
  // Behind the player on the board: reached by passing Go.
  const int position = static_cast<int>(player_->GetData()->board_position());
  for (District* district : GetDistricts(model_, OwnedMask(player_, candidates()))) {
    // From position 30 a district at 12 qualifies and one at 35 does not. The first match in list
    // order is taken.
    if (district->GetPosition() < position) {
      Trace("Yes");
      return district->GetId();
    }
  }
  Trace("No");
  return dont_ride();
}

// [Auction space]

int AuctionDistrictChoiceDecision::Decide(int /*elapsed_ms*/) {
  Trace("Auction Space Decision");
  const DistrictList candidates_list = CandidateList();
  if (candidates_list.empty()) return -1;
  const DistrictList by_value = ByValue(candidates_list, *ai_);
  const int power = ai_->BuyingPower();
  const AIParameters& par = ai_->params();

  // The bid test with factor q over the districts passing the test.
  const auto bid_pass = [&](auto&& test, float q) {
    for (District* district : by_value) {
      if (!test(district)) continue;
      Trace("Yes");
      // The factor scales the price before the comparison: with q at 1.5 and a price of 200,
      // needed is 300.0, and a buying power of 300 fails because it must be greater. Each pass
      // brings its own factor from the AI parameters.
      const float needed = q * static_cast<float>(district->GetPrice());
      Log(kLogAI, "Is BuyingPower(%d) > %4.2f", power, static_cast<double>(needed));
      if (needed < static_cast<float>(power)) {
        Trace("Yes");
        Log(kLogAI, "Auction district %d", district->GetId());
        return district->GetId();
      }
    }
    return -1;
  };

  int pick = -1;
  Trace("District that lets me build a kestrane tower?");
  if ((pick = bid_pass([this](District* d) { return AllowsMe(d, player_, kTowerBit); },
                       par.ParAucSp01)) >= 0) {
    return pick;
  }
  Trace("No");
  Trace("Big Shot?");
  bool ask_pair = true;
  if (Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_BIGSHOT))) {
    Trace("LOOP From highest unowned district value From Diamond Hill to Royal Court?");
    // The filter runs over the value ranking, so unlike in the steal and inheritance choices the
    // most valued green or dark blue district is tried first, not the highest id, and it must also
    // pass the bid test.
    if ((pick = bid_pass(InGreenOrDarkBlue, par.ParAucSp05)) >= 0) return pick;
    ask_pair = false;
  } else {
    Trace("District that lets me build a stadium?");
    if ((pick = bid_pass([this](District* d) { return AllowsMe(d, player_, kStadiumBit); },
                         par.ParAucSp02)) >= 0) {
      return pick;
    }
    Trace("No");
    Trace("District that lets me build a skyscraper?");
    if ((pick = bid_pass([this](District* d) { return AllowsMe(d, player_, kSkyscraperBit); },
                         par.ParAucSp03)) >= 0) {
      return pick;
    }
    Trace("No");
  }

  if (ask_pair && SeeksSameColorPair(model_, player_)) {
    Trace("District that gives me two of the same color?");
    if ((pick = bid_pass([this](District* d) { return WouldPairGroup(player_, d); },
                         par.ParAucSp04)) >= 0) {
      return pick;
    }
    Trace("No");
  }

  Trace("Schemer?");
  if (!Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_SCHEMER))) {
    // A player who is no Schemer ends on a random candidate. The list was tested at the top, so
    // the modulo does not divide by zero.
    return by_value[GameRand() % by_value.size()]->GetId();
  }
  DistrictList unowned = ByValue(GetDistricts(model_, UnownedMask(model_, candidates())), *ai_);
  if (unowned.empty()) return by_value.front()->GetId();
  Trace("District that lets another player build a Stadium or KestraneTower?");
  // Here a Yes rejects: the loop looks for the most valued unowned district that would not give
  // another player a stadium or a tower. Only if every unowned one helps an opponent does the
  // price list below decide, and its last entry is taken.
  for (District* district : unowned) {
    if (AllowsAnother(district, player_, kStadiumBit | kTowerBit)) {
      Trace("Yes");
      continue;
    }
    Log(kLogAI, "Auction district %d", district->GetId());
    return district->GetId();
  }
  Trace("District to auction = Lowest Unowned District Price");
  const DistrictList by_price = GetDistrictsByPrice(model_, UnownedMask(model_, candidates()));
  Log(kLogAI, "Auction district %d", by_price.back()->GetId());
  return by_price.back()->GetId();
}
