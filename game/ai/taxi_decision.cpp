/*
 * Decides for a computer player whether to play its taxi card and which space within two steps to
 * ride to. Both decisions are chains of questions in order of priority, in which the first one
 * that settles the matter returns. They share ChooseTargetDistrict, which picks an unowned
 * district worth riding to, and they read the player, the model and the AI without changing them.
 * Each question and most answers go to the AI log, so the log shows the path taken.
 */
#include "game/ai/taxi_decision.h"

#include <algorithm>
#include <array>

#include "game/ai/ai.h"
#include "game/ai/district_sorts.h"
#include "game/rules/board_tables.h"
#include "game/rules/card.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Any bonus or hazard piece (types 10 to 17).
constexpr uint32_t kPlanningPermissionPieces = 0x3FC00;

int Answer(int answer, const char* text) {
  Log(kLogAI, "%s", text);
  return answer;
}

int SelectSpace(int position) {
  Log(kLogAI, "Selected spaceId: %d", position);
  return position;
}

}  // namespace

// Takes the first match in list order, so the caller's ordering breaks ties: DecideUseTaxi sorts
// by value beforehand, while ChooseDestination passes the districts as it found them. A tower
// outranks a stadium, and a stadium a skyscraper, wherever they stand in the list. Buying power
// must exceed the price, so 200 does not reach a district costing 200. Null means that none is
// within means.
District* TaxiDecision::ChooseTargetDistrict(const std::vector<District*>& districts) {
  const int buying_power = ai_->BuyingPower();
  auto first_giving = [&](uint32_t bit) -> District* {
    for (District* d : districts) {
      if ((GainedSpecialBuildMask(d, player_) & bit) != 0 && buying_power > d->GetPrice()) {
        return d;
      }
    }
    return nullptr;
  };

  Log(kLogAI, "District that let's me build a Kestrane Tower?");
  if (District* d = first_giving(kTowerBit)) return d;
  Log(kLogAI, "No");
  Log(kLogAI, "District that let's me build a Stadium?");
  if (District* d = first_giving(kStadiumBit)) return d;
  Log(kLogAI, "No");
  Log(kLogAI, "District that let's me build a Skyscraper?");
  if (District* d = first_giving(kSkyscraperBit)) return d;
  Log(kLogAI, "No");
  Log(kLogAI, "Fall backing to first district with district price < buying power");
  for (District* d : districts) {
    if (buying_power > d->GetPrice()) return d;
  }
  return nullptr;
}

int TaxiDecision::DecideUseTaxi() {
  if (player_->FindCard(kCardTaxi) == nullptr) return kDoNotUseTaxi;

  const int position = static_cast<int>(player_->GetData()->board_position());
  District* here = model_->GetDistrictAtPosition(position);
  Log(kLogAI, "Land unowned district?");
  if (here != nullptr && !HasOwner(here)) {
    Log(kLogAI, "Yes");
    return kDoNotUseTaxi;
  }
  Log(kLogAI, "No");

  Log(kLogAI, "Eager?");
  if (ai_->HasTrait(AIData::PERSONALITYTRAIT_EAGER)) {
    Log(kLogAI, "Yes");
    DistrictList unowned = GetDistrictsNearPosition(model_, position);
    // The nearby districts include owned ones, and only unowned ones can be bought on arrival.
    std::erase_if(unowned, [](const District* d) { return HasOwner(d); });
    Log(kLogAI, "Any unowned district within reach of taxi card?");
    if (!unowned.empty()) {
      Log(kLogAI, "Yes");
      SortByDistrictValue(unowned, *ai_);
      // If none can be afforded, the eager player is not finished: control goes on to the rent and
      // tax questions like anyone else's.
      if (ChooseTargetDistrict(unowned) != nullptr) {
        Log(kLogAI, "Yes");
        return Answer(kUseTaxi, "Use Taxi Card");
      }
    } else {
      Log(kLogAI, "No");
    }
  } else {
    Log(kLogAI, "No");
  }

  Log(kLogAI, "Land on district that costs a rent?");
  // An unowned district has already returned above, so an owner other than this player is an
  // opponent. Every path in this block returns, which leaves the tax question to spaces that are
  // no district or are the player's own.
  if (here != nullptr && here->GetOwner() != player_) {
    const int rent = CurrentRent(here);
    Log(kLogAI, "Yes");
    Log(kLogAI, "Is Rent > ParTaxi02?");
    // A rent above both ParTaxi02 and the opponents' average is dodged even when it could be paid.
    // A lower rent is dodged only if buying power does not exceed it: a rent of 120 that fails
    // either test is paid with a buying power of 121, but not with 120.
    if (static_cast<float>(rent) > ai_->params().ParTaxi02) {
      Log(kLogAI, "Yes");
      Log(kLogAI, "Is Rent > OpponentAvgDistrictRent?");
      if (rent > AverageOpponentRent(player_)) {
        Log(kLogAI, "Yes");
        return Answer(kUseTaxi, "Use Taxi Card");
      }
      Log(kLogAI, "No");
    } else {
      Log(kLogAI, "No");
    }
    Log(kLogAI, "Is BuyingPower > Rent");
    if (ai_->BuyingPower() > rent) {
      Log(kLogAI, "Yes");
      return Answer(kDoNotUseTaxi, "Don't use Taxi Card");
    }
    Log(kLogAI, "No");
    return Answer(kUseTaxi, "Use Taxi Card");
  }

  Log(kLogAI, "No");
  Log(kLogAI, "Land on Industry Tax AND I own industrial properties?");
  if (model_->GetSpaceType(position) == kSpaceIndustryTax &&
      player_->CountIndustrialBuildings() > 0) {
    Log(kLogAI, "Yes");
    const int money = player_->GetMoney();
    Log(kLogAI, "Is MyMoney(%d) < ParTaxi01", money);
    // The card is spent only when cash is short; money equal to ParTaxi01 keeps it.
    if (static_cast<float>(money) < ai_->params().ParTaxi01) {
      Log(kLogAI, "Yes");
      return Answer(kUseTaxi, "Use Taxi Card");
    }
    Log(kLogAI, "No");
    return Answer(kDoNotUseTaxi, "Don't use Taxi Card");
  }
  Log(kLogAI, "No");
  return Answer(kDoNotUseTaxi, "Don't use Taxi Card");
}

// Returns a board position in every case. The early questions ask for spaces that are of use now,
// and the last three repeat some of them without their conditions, as a fallback.
int TaxiDecision::ChooseDestination() {
  const int position = static_cast<int>(player_->GetData()->board_position());
  std::array<int, 4> reachable{};
  {
    int i = 0;
    for (int step : {-2, -1, 1, 2}) {
      // The remainder of a negative number is negative in C++, so the board size is added and the
      // remainder taken again: from position 0, step -2 becomes -2 and then kBoardSpaceCount - 2.
      reachable[i++] = ((position + step) % kBoardSpaceCount + kBoardSpaceCount) %
                       kBoardSpaceCount;
    }
  }
  // Sorting makes the searches below prefer the lowest board index, not the nearest space. From
  // position 0 the spaces ahead, 1 and 2, come before the two behind, which have wrapped to the
  // end of the board.
  std::sort(reachable.begin(), reachable.end());

  auto first_of_type = [&](int type) -> int {
    for (int at : reachable) {
      if (model_->GetSpaceType(at) == type) return at;
    }
    return -1;
  };
  auto first_district_where = [&](auto predicate) -> int {
    for (int at : reachable) {
      const District* d = model_->GetDistrictAtPosition(at);
      if (d != nullptr && predicate(d)) return at;
    }
    return -1;
  };
  // A step that answers "Yes" and the space, or "No" (when it writes one).
  auto try_step = [&](const char* question, int found, bool says_no) -> int {
    Log(kLogAI, "%s", question);
    // A negative found covers both a space out of reach and a condition the caller saw unmet;
    // position 0 is a valid answer.
    if (found >= 0) {
      Log(kLogAI, "Yes");
      return SelectSpace(found);
    }
    if (says_no) Log(kLogAI, "No");
    return -1;
  };

  Log(kLogAI, "Can I get to an unowned district?");
  DistrictList unowned = GetDistrictsNearPosition(model_, position);
  std::erase_if(unowned, [](const District* d) { return HasOwner(d); });
  if (!unowned.empty()) {
    Log(kLogAI, "Yes");
    // Unowned districts that are all too dear give no target, and the search carries on with the
    // other spaces.
    if (District* target = ChooseTargetDistrict(unowned)) {
      return SelectSpace(target->GetPosition());
    }
  } else {
    Log(kLogAI, "No");
  }

  const bool holds_rent_dodge = player_->FindCard(kCardRentDodge) != nullptr;
  // Free Parking ranks this high only with the rent dodge card in hand; without it the space is
  // asked for again near the end.
  int at = try_step("Can I get to Free Parking?",
                    holds_rent_dodge ? first_of_type(kSpaceFreeParking) : -1, true);
  if (at >= 0) return at;
  // Worth the ride only while a bonus or hazard piece is still available.
  at = try_step("Can I get to Planning Permission?",
                model_->HasAvailableBuilding(kPlanningPermissionPieces)
                    ? first_of_type(kSpacePlanningPermission)
                    : -1,
                false);
  if (at >= 0) return at;
  // Likewise the auction counts here only while some district has no owner.
  at = try_step("Can I get to Auction?",
                HasUnownedDistrict(model_) ? first_of_type(kSpaceAuction) : -1, false);
  if (at >= 0) return at;
  at = try_step("Can I get to Chance?", first_of_type(kSpaceChance), false);
  if (at >= 0) return at;
  at = try_step("Can I get to a district I own?",
                first_district_where([&](const District* d) { return d->GetOwner() == player_; }),
                true);
  if (at >= 0) return at;
  at = try_step("Can I get to Go?", first_of_type(kSpaceGo), true);
  if (at >= 0) return at;
  at = try_step("Can I get to just visiting?", first_of_type(kSpaceJail), true);
  if (at >= 0) return at;
  at = try_step("Can I get to mortgaged district?",
                first_district_where([](const District* d) { return d->GetMortgageValue() > 0; }),
                true);
  if (at >= 0) return at;
  // From here on the conditions are dropped: any of these three spaces will do if nothing better
  // was in reach.
  at = try_step("Can I get to free parking?", first_of_type(kSpaceFreeParking), true);
  if (at >= 0) return at;
  at = try_step("Can I get to planning permission?", first_of_type(kSpacePlanningPermission),
                true);
  if (at >= 0) return at;
  at = try_step("Can I get to auction?", first_of_type(kSpaceAuction), true);
  if (at >= 0) return at;

  Log(kLogAI, "PANIC!! Unmanaged case");
  // The space choice polls until it gets a space and nothing changes
  // between polls: answering none would stall the game for good.
  return SelectSpace(reachable.front());
}
