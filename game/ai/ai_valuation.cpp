// What districts and cards are worth to a computer player, how much it may
// spend, and what it would ask for in a deal.
#include <algorithm>

#include "engine/foundation/game_random.h"
#include "game/ai/ai.h"
#include "game/ai/district_sorts.h"
#include "game/ai/value_conversion.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/AIData.pb.h"

namespace {

constexpr uint32_t kSpecialPieces = kSkyscraperBit | kStadiumBit | kTowerBit;

// The rent an owner's district earns at its plain level (every unit
// counted), with the owner's doubling.
float PlainRent(const District* district) { return static_cast<float>(district->GetRent(false, false)); }

// A null model counts as no piece left, so rules that depend on a free piece simply do not apply.
bool Available(const GameModel* model, int type) {
  return model != nullptr && model->CountAvailableBuildings(type) > 0;
}

}  // namespace

// Starts from the price and stacks independent extras on it, so one district can collect several.
// With the shipped table, a price of 2000, a rent of 200 and a gained tower give 2000 + 200 + 2000
// = 4200 before the later terms, and a Big Shot adds another 1000. The traits are this AI's own,
// even when the worth is judged for another player.
float AI::DistrictValue(District* district, Player* player) const {
  if (district == nullptr) return 0.0f;
  Player* judged = player != nullptr ? player : player_;
  const AIParameters& par = params();
  const float price = static_cast<float>(district->GetPrice());

  float value = price;
  // A positive mortgage value leaves the rent out, so such a district starts from its bare price.
  if (district->GetMortgageValue() <= 0) value += PlainRent(district);

  const uint32_t gained = judged != nullptr ? GainedSpecialBuildMask(district, judged) : 0;
  if ((gained & kTowerBit) != 0) {
    value += price * par.ParDisValue01;
    if (HasTrait(AIData::PERSONALITYTRAIT_BIGSHOT)) value += price * par.ParDisValue05;
  }
  if ((gained & kStadiumBit) != 0) {
    value += price * par.ParDisValue02;
    if (HasTrait(AIData::PERSONALITYTRAIT_SCHEMER)) value += price * par.ParDisValue06;
  }
  if (player_ != nullptr && !player_->OwnsKestraneTower() && model_ != nullptr &&
      model_->HasAvailableBuilding(kSpecialPieces) && player_->CountCompleteColorGroups() < 2) {
    // The pair extra is an alternative, not an addition: with the shipped table a district that
    // gains the skyscraper adds 0.75 of its price and never the 0.25 for a pair as well.
    if ((gained & kSkyscraperBit) != 0) {
      value += par.ParDisValue03 * price;
    } else if (judged != nullptr && WouldPairGroup(judged, district)) {
      value += par.ParDisValue04 * price;
    }
  }

  // What already stands there is worth its own amount on top of the price.
  if (district->HasRailroad()) value += par.ParDisValue07 + price;
  // The price is added again with each of these amounts: at a price of 3000 and the shipped 7000,
  // a standing tower adds 10000.
  if (district->HasBuildingType(kKestraneTower)) value += par.ParDisValue08 + price;
  if (district->HasBuildingType(kStadium)) value += par.ParDisValue09 + price;
  if (district->HasBonus()) value += par.ParDisValue10 + price;
  if (const Building* hazard = district->GetHazardBuilding()) {
    value -= static_cast<float>(hazard->GetHazardRemovalCost());
  }

  const int group = district->GetColorGroup();
  if (HasTrait(AIData::PERSONALITYTRAIT_BIGSHOT) && (group == 6 || group == 7)) value += price;
  if (HasTrait(AIData::PERSONALITYTRAIT_EAGER)) value += par.ParDisValue11 * price;
  // Strictly fewer than the opponents' average; a player level with it gets no extra.
  if (judged != nullptr && judged->CountDistricts() < AverageOpponentDistrictCount(judged)) {
    value += par.ParDisValue12 * price;
  }
  return value;
}

// The judged player's own best current rent is the yardstick for two of the cards: at a best rent
// of 4000 a rent dodge is worth 1000 and a taxi 2000. With no unmortgaged district both are worth
// 0, while the other cards keep their fixed amounts.
float AI::CardValue(Card* card, Player* player) const {
  if (card == nullptr) return 0.0f;
  const Player* judged = player != nullptr ? player : player_;
  if (judged == nullptr) return 0.0f;
  DistrictList unmortgaged = GetUnmortgagedDistricts(judged);
  SortByRentDescending(unmortgaged);
  const float best = unmortgaged.empty() ? 0.0f : static_cast<float>(CurrentRent(unmortgaged[0]));
  switch (card->GetType()) {
    case kCardRentDodge:
      return best * 0.25f;
    case kCardTaxi:
      return best * 0.5f;
    case kCardTaxDodge:
      return judged->CountIndustrialBuildings() > 0 ? 2000.0f : 500.0f;
    default:
      return 500.0f;
  }
}

// Money less the common reserve, less every open mortgage, never below 0. With 6000 in hand, the
// shipped reserve of 1000 and mortgages of 1500 the answer is 3500; a Gambler keeps no reserve and
// gets 4500.
int AI::BuyingPower() const {
  if (player_ == nullptr) return 0;
  int64_t power = 0;
  if (HasTrait(AIData::PERSONALITYTRAIT_GAMBLER)) {
    power = player_->GetMoney();
  } else {
    switch (RiskStrategy()) {
      case AIData::RISKSTRATEGY_NORISK:
      case AIData::RISKSTRATEGY_LOWRISK:
      case AIData::RISKSTRATEGY_HIGHRISK:
        power = TruncateToInt(static_cast<float>(player_->GetMoney()) - params().ParBuyPow04);
        break;
      // An unknown strategy may spend nothing: the mortgages can only lower this 0, and the final
      // clamp brings it back to 0.
      default:
        power = 0;
        break;
    }
  }
  for (const District* d : player_->GetDistricts()) {
    if (d->GetMortgageValue() > 0) power -= d->GetMortgageValue();
  }
  // The sum is kept in 64 bits and capped before it is narrowed to int.
  return power < 0 ? 0 : static_cast<int>(std::min<int64_t>(power, kMaxTreeAmount));
}

// Tests run from the AI's own gain to spoiling an opponent's, and the first that holds decides. A
// piece counts only while the model still has one available.
bool AI::IsStrategicDistrict(District* district) const {
  if (district == nullptr || player_ == nullptr) return false;
  const uint32_t gained = GainedSpecialBuildMask(district, player_);
  if (((gained & kTowerBit) != 0 && Available(model_, kKestraneTower)) ||
      ((gained & kStadiumBit) != 0 && Available(model_, kStadium)) ||
      ((gained & kSkyscraperBit) != 0 && Available(model_, kSkyscraper))) {
    return true;
  }
  // With two complete groups already, any district of a group the player has a foothold in counts,
  // provided a tower or skyscraper is left.
  if (player_->CountDistrictsInGroup(district->GetColorGroup()) > 0 &&
      (Available(model_, kKestraneTower) || Available(model_, kSkyscraper)) &&
      player_->CountCompleteColorGroups() >= 2) {
    return true;
  }
  // A Schemer also wants a district that would give another player the tower or a stadium; an
  // opponent's skyscraper is not considered here.
  if (HasTrait(AIData::PERSONALITYTRAIT_SCHEMER) && model_ != nullptr) {
    for (int i = 0; i < model_->GetPlayerCount(); ++i) {
      const Player* other = model_->GetPlayer(i);
      if (other == nullptr || other == player_) continue;
      const uint32_t gained_other = GainedSpecialBuildMask(district, other);
      if (((gained_other & kTowerBit) != 0 && Available(model_, kKestraneTower)) ||
          ((gained_other & kStadiumBit) != 0 && Available(model_, kStadium))) {
        return true;
      }
    }
  }
  return false;
}

bool AI::PlaceBuilding(Building* piece, int district_id) {
  if (piece == nullptr || model_ == nullptr) return false;
  RealEstateMap& map = model_->GetRealEstateMap();
  CityCell cell;
  if (!map.FindPlace(district_id, &cell, piece)) return false;
  // AddBuilding is handed only the piece, so the cell has to be set on it first. The piece stays
  // on the map after the return; nothing here takes it off again.
  piece->SetPosition(cell.x, cell.y);
  map.AddBuilding(piece);
  Log(kLogAI, "Building type %s at (%d, %d) on district %d", Building::GetTypeName(piece->GetType()),
      cell.x, cell.y, district_id);
  return true;
}

// Tries the lists from most to least wanted: tower, stadium, skyscraper, completing a group,
// pairing one. The three opening questions return before any pick, so a refusal there uses no
// random draw.
District* AI::FindDealTarget() {
  if (player_ == nullptr || model_ == nullptr) return nullptr;
  // One draw per non-empty list, whether or not the pick is then accepted.
  auto pick = [this](const DistrictList& list) -> District* {
    if (list.empty()) return nullptr;
    District* d = list[static_cast<size_t>(GameRand()) % list.size()];
    // A district dealt before is dropped without a second draw from the same list; the search
    // moves on to the next list, so null can come back although candidates exist.
    return WasDistrictDealtBefore(d) ? nullptr : d;
  };

  Log(kLogAI, "Do I have mortgaged districts?");
  if (player_->CountMortgagedDistricts() > 0) {
    Log(kLogAI, "Yes");
    return nullptr;
  }
  Log(kLogAI, "No");
  Log(kLogAI, "Have I tried to deal once this turn or the 2 previous ones?");
  if (HasTriedDealRecently()) {
    Log(kLogAI, "Yes");
    return nullptr;
  }
  Log(kLogAI, "No");
  Log(kLogAI, "Do I own districts?");
  if (player_->CountDistricts() == 0) {
    Log(kLogAI, "No");
    return nullptr;
  }
  Log(kLogAI, "Yes");

  if (District* d = pick(GetDistrictsGivingSpecial(player_, kKestraneTower))) return d;
  if (District* d = pick(GetDistrictsGivingSpecial(player_, kStadium))) return d;

  Log(kLogAI, "Do I own the KestraneTower");
  // Asked only after the tower and stadium lists, so a tower owner can still ask for a stadium
  // district but for nothing further down.
  if (player_->OwnsKestraneTower()) {
    Log(kLogAI, "Yes");
    return nullptr;
  }
  Log(kLogAI, "No");

  if (District* d = pick(GetDistrictsGivingSpecial(player_, kSkyscraper))) return d;

  if ((Available(model_, kKestraneTower) || Available(model_, kSkyscraper)) &&
      player_->CountCompleteColorGroups() < 2) {
    const DistrictList opponents = GetOpponentDistricts(player_);
    DistrictList completing;
    DistrictList pairing;
    // The two tests are independent, so a district that passes both enters both lists; completing
    // a group is then tried first.
    for (District* d : opponents) {
      if (WouldCompleteGroup(d, player_)) completing.push_back(d);
      if (WouldPairGroup(player_, d)) pairing.push_back(d);
    }
    if (District* d = pick(completing)) return d;
    if (District* d = pick(pairing)) return d;
  }
  return nullptr;
}
