/*
 * Places special pieces on the selected district, or asks for a deal that would make one possible.
 * BuildSpecialDecision goes through tower, stadium and skyscraper in that order, ends at the first
 * piece entered or deal requested, and otherwise sets the turn's stop flag. BuildPlanPermDecision
 * first lets ChoosePieceType find a type that fits, then places that piece at no charge.
 */
#include "engine/foundation/game_random.h"
#include "game/ai/ai.h"
#include "game/ai/ai_trace.h"
#include "game/ai/build_decisions.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/transaction_cart.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/PlayerData.pb.h"

bool BuildSpecialDecision::AskDealFor(int building_type, const char* wanted_line) {
  if (ai_->HasTriedDealRecently()) return false;
  const DistrictList candidates = GetDistrictsGivingSpecial(player_, building_type);
  if (candidates.empty()) return false;
  // The empty check above keeps this modulo from dividing by zero. Only one candidate is drawn: if
  // it was dealt before, the request is given up without trying the others.
  District* wanted = candidates[GameRand() % candidates.size()];
  if (ai_->WasDistrictDealtBefore(wanted)) return false;
  Trace("Yes");
  Trace(wanted_line);
  ai_->RequestNormalDeal(wanted);
  return true;
}

bool BuildSpecialDecision::Place(int type, int amount, District* district) {
  Building* piece = model_->GetFreeBuilding(type);
  // Placement comes before the cart entry, so a piece that finds no place is never charged.
  if (piece == nullptr || !ai_->PlaceBuilding(piece, district->GetId())) return false;
  model_->GetTransactionCart().AddItem(piece->GetId(), amount, kCartBuild);
  return true;
}

int BuildSpecialDecision::Decide(int /*elapsed_ms*/) {
  Trace("Build KestraneTower, Stadium or Skyscraper building decision");
  District* district = SelectedBuildDistrict(model_);
  TurnMemory* turn = ai_->data()->mutable_turn_memory();
  if (district == nullptr) {
    turn->set_build_special_stopped(true);
    return 0;
  }
  const int power = ai_->BuyingPower();

  // The Kestrane tower.
  if (allowed_types_ & (1u << kKestraneTower)) {
    Trace("Can I build KestraneTower? Yes");
    Log(kLogAI, "Is BuyingPower(%d) > KTowerPrice?", power);
    // A tower without a place on the district is not bought.
    if (Answer(power > kTowerPrice) && Place(kKestraneTower, kTowerPrice, district)) return 0;
    Trace("Next Action");
  } else {
    // A deal is considered only when the tower is not among the allowed types; one that is allowed
    // but too dear leads straight on to the stadium.
    Trace("Big Shot?");
    if (!Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_BIGSHOT))) {
      Trace("Next Action");
    } else {
      Trace("Can I deal to get KestraneTower?");
      if (AskDealFor(kKestraneTower, "WantedDistrict = District that lets me own KestraneTower")) {
        return 0;
      }
      Trace("No");
    }
  }

  // A stadium.
  if (allowed_types_ & (1u << kStadium)) {
    Trace("Can I build Stadium? Yes");
    Log(kLogAI, "Is BuyingPower(%d) > StadiumPrice?", power);
    if (Answer(power > kStadiumPrice)) {
      Trace("Is there a place on that district?");
      if (Answer(Place(kStadium, kStadiumPrice, district))) return 0;
    }
    Trace("Next Action");
  } else {
    Trace("Schemer?");
    if (!Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_SCHEMER))) {
      Trace("Next Action");
    } else {
      Trace("Can I deal to get Stadium?");
      if (ai_->HasTriedDealRecently()) {
        Trace("No");
      } else if (AskDealFor(kStadium, "WantedDistrict = District that lets me own Stadium")) {
        return 0;
      }
    }
  }

  // A skyscraper, never beside the tower.
  if ((allowed_types_ & (1u << kSkyscraper)) && !player_->GetData()->kestrane_tower()) {
    Trace("Can I build SkyScraper? Yes");
    // Unlike the fixed tower and stadium prices, this one depends on the district.
    const int price = district->GetCost(2);
    Log(kLogAI, "Is BuyingPower(%d) > SkyScraperPrice?", power);
    if (Answer(power > price) && Place(kSkyscraper, price, district)) return 0;
    Trace("Next Action");
  }
  turn->set_build_special_stopped(true);
  return 0;
}

// [Planning permission]

int BuildPlanPermDecision::ChoosePieceType() {
  District* district = SelectedBuildDistrict(model_);
  if (district == nullptr) return -1;
  const bool on_opponent = ai_->hazard_on_opponent();
  // The start value loses to the first usable factor. On an opponent's district the largest factor
  // wins and must exceed 0; otherwise the smallest wins. Ties keep the lower type: factors 3, 5, 5
  // in type order give the second type against an opponent and the first otherwise.
  int best = on_opponent ? 0 : 2147483647;
  int result = -1;
  for (int type = 0; type < 18; ++type) {
    if ((allowed_types_ & (1u << type)) == 0) continue;
    Building* piece = model_->GetFreeBuilding(type);
    if (piece == nullptr || !model_->GetRealEstateMap().CanPlace(district->GetId(), piece)) {
      continue;
    }
    if (kind_ == 0) {
      // A planning permission compares families, named here by 10 for bonus and 14 for hazard
      // types, and takes the first placeable match without looking at removal factors.
      const int family = Building::IsBonusType(type) ? 10 : (Building::IsHazardType(type) ? 14 : -1);
      if (family == ai_->planned_plan_perm_family()) return type;
      continue;
    }
    const int factor = piece->GetHazardRemovalFactor();
    if (on_opponent ? factor > best : factor < best) {
      best = factor;
      result = type;
    }
  }
  return result;
}

int BuildPlanPermDecision::Decide(int /*elapsed_ms*/) {
  const int type = ChoosePieceType();
  District* district = SelectedBuildDistrict(model_);
  // No type fits: nothing is placed (the caller gives the choice up).
  if (type < 0 || district == nullptr) return 0;
  // ChoosePieceType returns only a type, so the piece is fetched again and can still fail to be
  // placed, in which case the cart stays unchanged.
  Building* piece = model_->GetFreeBuilding(type);
  if (piece == nullptr || !ai_->PlaceBuilding(piece, district->GetId())) return 0;
  model_->GetTransactionCart().AddItem(piece->GetId(), 0, kCartBuild);
  return 0;
}
