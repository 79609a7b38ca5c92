/*
 * Settles the buy-or-auction question by a fixed cascade of tests in which the first one that
 * applies gives the answer. A player without districts is judged on cash alone; the later tests
 * weigh the price against buying power and buy only when it is strictly greater. The tests log
 * their questions and answers as they go.
 */
#include "game/ai/unowned_district_decision.h"

#include "game/ai/ai.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/player.h"
#include "gen_src/AIData.pb.h"

namespace {

int BuyIf(bool buy) {
  Log(kLogAI, "%s", buy ? "Yes" : "No");
  Log(kLogAI, "%s", buy ? "Buy" : "Auction");
  return buy ? UnownedDistrictDecision::kBuy : UnownedDistrictDecision::kAuction;
}

}  // namespace

int UnownedDistrictDecision::Decide(int /*elapsed_ms*/) {
  Log(kLogAI, "AI Unowned district decision");
  // Nothing to buy: send it to auction rather than leave the question open.
  if (district_ == nullptr) return kAuction;
  const int price = district_->GetPrice();

  Log(kLogAI, "Do I own districts?");
  if (player_->CountDistricts() == 0) {
    Log(kLogAI, "No");
    Log(kLogAI, "Is MyMoney >= DistrictPrice?");
    // Equal cash is enough here: 200 against a price of 200 buys.
    return BuyIf(player_->GetMoney() >= price);
  }
  Log(kLogAI, "Yes");

  const int buying_power = ai_->BuyingPower();
  Log(kLogAI, "Eager?");
  if (ai_->HasTrait(AIData::PERSONALITYTRAIT_EAGER)) {
    Log(kLogAI, "Yes");
    Log(kLogAI, "Is BuyingPower > DistrictPrice?");
    return BuyIf(buying_power > price);
  }
  Log(kLogAI, "No");
  Log(kLogAI, "Is BuyingPower / 2 > nDistrictPrice?");
  // Integer halving drops an odd unit: buying power 401 against a price of 200 compares 200 > 200,
  // so the decision falls through to the next tests.
  if (buying_power / 2 > price) {
    Log(kLogAI, "Yes");
    Log(kLogAI, "Buy");
    return kBuy;
  }

  if (ai_->IsStrategicDistrict(district_)) {
    Log(kLogAI, "Strategic District? Yes");
    Log(kLogAI, "Is BuyingPower > DistrictPrice?");
    return BuyIf(buying_power > price);
  }
  Log(kLogAI, "Strategic District? No");
  Log(kLogAI, "Is MyNbDistrict < Opponent AvgNbDistrict");
  if (player_->CountDistricts() < AverageOpponentDistrictCount(player_)) {
    Log(kLogAI, "Yes");
    Log(kLogAI, "Is BuyingPower > DistrictPrice");
    return BuyIf(buying_power > price);
  }
  Log(kLogAI, "No");
  Log(kLogAI, "Auction");
  return kAuction;
}
