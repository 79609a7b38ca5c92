/*
 * Paces and prices a computer player's bidding. ElapseTime runs the delay down, and once it is
 * below zero WantsToBid answers and draws the next delay at once. StartingBid stands apart from
 * that cycle and reads only the district's price, the AI's parameters and its buying power.
 */
#include "game/ai/auction_decision.h"

#include "engine/foundation/game_random.h"
#include "game/ai/ai.h"
#include "game/ai/value_conversion.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/player.h"
#include "gen_src/AIData.pb.h"

void AuctionDecision::DrawReactionDelay() {
  if (ai_->HasTrait(AIData::PERSONALITYTRAIT_EAGER)) {
    reaction_delay_ms_ = GameRand() % 200 + 200;
  } else {
    reaction_delay_ms_ = GameRand() % 500 + 400;
  }
  human_bid_seen_ = false;
}

// The flag lets only the first human bid lengthen a delay: 450 ms left becomes 750, and a second
// human bid leaves it at 750.
void AuctionDecision::OnHumanBid(const Player* bidder) {
  if (bidder == nullptr || bidder->IsComputer() || human_bid_seen_) return;
  reaction_delay_ms_ += kHumanBidExtraMs;
  human_bid_seen_ = true;
}

bool AuctionDecision::WantsToBid(bool is_highest_bidder, int current_bid) {
  if (reaction_delay_ms_ >= 0) return false;
  // Drawn before the answer is known, so a refusal also costs a full new delay.
  DrawReactionDelay();
  return !is_highest_bidder && current_bid < max_bid_;
}

int AuctionDecision::StartingBid() const {
  Log(kLogAI, "Starting Bid Decision");
  Log(kLogAI, "Big Shot?");
  const int buying_power = ai_->BuyingPower();
  const int price = district_ != nullptr ? district_->GetPrice() : 0;
  if (ai_->HasTrait(AIData::PERSONALITYTRAIT_BIGSHOT)) {
    Log(kLogAI, "Yes");
    Log(kLogAI, "Is BuyingPower(%d) > %d", buying_power, price);
    if (buying_power > price) {
      Log(kLogAI, "Yes");
      Log(kLogAI, "StartingBid = %d", price);
      return price;
    }
  } else {
    Log(kLogAI, "No");
  }

  const float par_bid = ai_->params().ParBid01;
  Log(kLogAI, "Is BuyingPower(%d) > DistrictPrice * ParBid01?", buying_power);
  // Dividing by a zero or negative factor would open at an infinite or
  // negative bid; such a factor takes the plain opening instead.
  if (par_bid > 0.0f &&
      static_cast<float>(buying_power) > static_cast<float>(price) * par_bid) {
    Log(kLogAI, "Yes");
    Log(kLogAI, "StartingBid = DistrictPrice / ParBid01");
    // With price 300 and factor 1.5, a buying power of 451 opens at 200, while 450 opens at 10.
    return TruncateToInt(static_cast<float>(price) / par_bid);
  }
  Log(kLogAI, "No");
  Log(kLogAI, "StartingBid = 10k");
  return 10;
}
