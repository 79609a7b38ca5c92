#include "game/ai/default_decision.h"

#include "game/ai/ai.h"
#include "game/ai/ai_trace.h"
#include "game/rules/building.h"
#include "game/rules/choice_commands.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr int kMortgageDirection = 0;
constexpr int kUnmortgageDirection = 1;
// GameModel::GetDistrictMask flag: rent level below the top, room to build.
constexpr int kRoomToBuildFlag = 0x80;

}  // namespace

int DefaultDecision::Decide(int elapsed_ms) {
  if (intervention_) return DecideIntervention();
  think_delay_ms_ -= elapsed_ms;
  if (think_delay_ms_ > 0) return 0;

  // A debt still owed to a creditor is settled like a negative balance even
  // when the money is back at 0 or above: the debt state asks until the
  // claim is raised.
  const bool owes = player_->GetData()->creditor_claim() > 0 && !Allowed(kActionIntervention) &&
                    !Allowed(kActionEndIntervention);
  if (player_->GetMoney() < 0 || owes) return DecideNegativeBalance();

  const TurnMemory& turn = ai_->data()->turn_memory();
  if (ai_->HasPendingDeal() && Allowed(kActionDeal)) return kActionDeal;
  if (Allowed(kActionBuild) && DecideBuild() == kActionBuild) return kActionBuild;
  if (Allowed(kActionBuildSpecial) && !turn.build_special_stopped()) return kActionBuildSpecial;
  if (Allowed(kActionClearHazard) && !turn.remove_hazard_stopped()) return kActionClearHazard;
  if (Allowed(kActionMortgage) && DecideUnmortgage() == kActionMortgage) return kActionMortgage;
  if (Allowed(kActionRailroad) && !turn.use_railroad_stopped()) return kActionRailroad;
  if (!ai_->HasTriedDealRecently() && Allowed(kActionDeal)) {
    if (District* target = ai_->FindDealTarget()) {
      ai_->RequestNormalDeal(target);
      return kActionDeal;
    }
  }
  for (uint32_t action : {kActionDiceRoll, kActionEndIntervention, kActionDone, kActionBankrupt}) {
    if (Allowed(action)) return static_cast<int>(action);
  }
  // A mask with none of the actions above would be asked again for ever:
  // the turn is ended instead.
  return kActionDone;
}

int DefaultDecision::DecideNegativeBalance() {
  Trace("Negative Balance Decision");
  const int unmortgaged = player_->CountUnmortgagedDistricts();
  if (ai_->params().ParNegBal01 < static_cast<float>(unmortgaged)) {
    ai_->set_mortgage_direction(kMortgageDirection);
    return kActionMortgage;
  }
  Player* partner = GetPoorestOpponent(player_);
  if (!ai_->HasTriedDealRecently() && Allowed(kActionDeal) && partner != nullptr) {
    ai_->RequestEmergencyDeal(partner);
    return kActionDeal;
  }
  // Whatever can still be mortgaged is mortgaged before giving up, and with
  // nobody to deal with there is no deal.
  if (Allowed(kActionMortgage) && unmortgaged > 0) {
    ai_->set_mortgage_direction(kMortgageDirection);
    return kActionMortgage;
  }
  return kActionBankrupt;
}

int DefaultDecision::DecideBuild() {
  const TurnMemory& turn = ai_->data()->turn_memory();
  if (turn.build_normal_stopped() || player_->CountMortgagedDistricts() > 0) return 0;
  const bool owns_districts = player_->CountDistricts() > 0;
  if (!owns_districts && !ai_->HasTrait(AIData::PERSONALITYTRAIT_EAGER)) return 0;
  if (!player_->GetData()->trade_united() && model_->HasAvailableBuilding(TypeBit(kRailRoad))) {
    return kActionBuild;
  }
  if (!owns_districts) return 0;
  const uint32_t room = model_->GetDistrictMask(kRoomToBuildFlag);
  const int money = player_->GetMoney();
  for (int type = 0; type <= 5; ++type) {
    Building* piece = model_->GetFreeBuilding(type);
    if (piece == nullptr) continue;
    for (District* district : player_->GetDistricts()) {
      if ((room & (1u << district->GetId())) == 0) continue;
      if (district->GetBuildCost(type) <= money &&
          model_->GetRealEstateMap().CanPlace(district->GetId(), piece)) {
        return kActionBuild;
      }
    }
  }
  return 0;
}

int DefaultDecision::DecideUnmortgage() {
  if (ai_->data()->turn_memory().unmortgage_stopped()) return 0;
  ai_->set_mortgage_direction(kUnmortgageDirection);
  return kActionMortgage;
}

int DefaultDecision::DecideIntervention() {
  if (Allowed(kActionMortgage) && !ai_->data()->turn_memory().unmortgage_stopped()) {
    ai_->set_mortgage_direction(kUnmortgageDirection);
    return kActionMortgage;
  }
  if (ai_->HasPendingDeal() && Allowed(kActionDeal)) return kActionDeal;
  return kActionEndIntervention;
}
