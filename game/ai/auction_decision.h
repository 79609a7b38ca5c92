#pragma once
// A computer player's bids in an auction: the highest bid it stands
// behind, a short random reaction time before each bid (a little longer
// after a human bid), and its opening bid when it opens the auction.
//
// It is asked through its own operations, not Decide: the auction command
// counts every computer player's delay down each frame and asks one of them
// per frame whether to bid.
#include <cstdint>

#include "game/ai/decision.h"

class District;

class AuctionDecision : public Decision {
 public:
  static constexpr int kHumanBidExtraMs = 300;

  void Reset() override {}

  // Set by AI::BeginAuctionDecision; the maximum bid does not follow later
  // changes of money during the auction.
  void SetDistrict(District* district) { district_ = district; }
  void SetMaxBid(int max_bid) { max_bid_ = max_bid; }

  // Eager: 200..399 ms, others 400..899 ms (one GameRand draw). Clears the
  // human-bid flag.
  void DrawReactionDelay();
  void ElapseTime(int elapsed_ms) { reaction_delay_ms_ -= elapsed_ms; }
  // A bid was placed by bidder: once per delay, a human bid adds 300 ms.
  void OnHumanBid(const Player* bidder);
  // Whether to bid now, holding the highest bid or not, at the current bid.
  bool WantsToBid(bool is_highest_bidder, int current_bid);
  // The opening bid when this computer player opens the auction.
  int StartingBid() const;

  District* district() const { return district_; }
  int max_bid() const { return max_bid_; }
  int32_t reaction_delay_ms() const { return reaction_delay_ms_; }
  bool human_bid_seen() const { return human_bid_seen_; }

 private:
  District* district_ = nullptr;
  int max_bid_ = 0;
  int32_t reaction_delay_ms_ = 0;
  bool human_bid_seen_ = false;
};
