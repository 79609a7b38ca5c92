#pragma once
// What a seat without a computer player says inside the two questions that
// involve several players at once, the auction and the deal. The headless
// runners of those questions (auction_runner.h, deal_runner.h) ask the
// computer players through their decisions and every other seat through
// this interface, which a screen, a script or a random player implements.
#include <climits>
#include <vector>

class AuctionCommand;
class DealCommand;
class DealOfferPair;
class Player;

// A seat's answer to a question that may take a human many frames: the
// runner asks again next frame while it is kNotYet and changes nothing
// meanwhile. The simulator's and the scripted seats answer at once.
enum class SeatAnswer { kNo, kYes, kNotYet };

// What happened in a deal, told to the seat so that a screen can show it:
// the partner found, an offer or counter-offer sent (the table as sent),
// the answering side's acceptance or refusal, the deal given up, or ended
// by the cap on exchanges with a counter-offer cut off.
enum class DealEvent { kPartner, kOffer, kCounter, kAccept, kRefuse, kCancel, kExchangesSpent };

class HumanSeat {
 public:
  // The opening bid of a seat that has not chosen it yet.
  static constexpr int kBidNotYet = INT_MIN;

  virtual ~HumanSeat();

  // An auction is opened (before any bid); nothing by default.
  virtual void OnAuctionOpened(const AuctionCommand& auction);

  // The opening bid of a human who opens an auction that may be given up:
  // the amount, a negative value to give the auction up, or kBidNotYet.
  virtual int OpeningBid(const AuctionCommand& auction, Player& opener) = 0;
  // Whether bidder places the next bid (next_bid, within its limit) now.
  virtual bool WantsToBid(const AuctionCommand& auction, Player& bidder, int next_bid,
                          int limit) = 0;
  // A computer player opens at opening_bid: false holds the bidding (asked
  // again next frame) until the seat lets it start. At once by default.
  virtual bool MayStartBidding(const AuctionCommand& auction, int opening_bid);
  // A bid was recorded for bidder; nothing by default.
  virtual void OnBidPlaced(const AuctionCommand& auction, const Player& bidder, int amount);

  // The partner a human who opened a deal picks among the candidates (kYes
  // with the partner set); kNo cancels.
  virtual SeatAnswer ChooseDealPartner(const DealCommand& deal, Player& initiator,
                                       const std::vector<Player*>& candidates, Player*& partner) = 0;
  // Fills the pair (first side: what the initiator gives; second side: what
  // the partner gives) with a human initiator's offer; kNo cancels.
  virtual SeatAnswer ComposeOffer(const DealCommand& deal, Player& initiator, Player& partner,
                                  DealOfferPair& pair) = 0;
  // A human's answer to an offer on the table: kYes accepts, kNo refuses.
  virtual SeatAnswer AcceptsOffer(const DealCommand& deal, Player& human, const DealOfferPair& pair) = 0;
  // A human answering an offer counters it instead: true with the pair
  // (sides as on the table) replaced by the counter-offer. Asked before
  // AcceptsOffer; never by default.
  virtual bool CounterOffer(const DealCommand& deal, Player& human, DealOfferPair& pair);
  // What happened in the deal: from is the side that acted (the initiator
  // for kPartner, kCancel and kExchangesSpent), to the other side (either may be null when
  // the deal is given up before it has both); nothing by default.
  virtual void OnDealEvent(const DealCommand& deal, DealEvent event, const Player* from,
                           const Player* to, const DealOfferPair& table);
};

// A seat that never takes part: opens at the smallest bid, never bids,
// cancels its deals and refuses every offer. Used where no seat was given.
class PassiveSeat : public HumanSeat {
 public:
  int OpeningBid(const AuctionCommand& auction, Player& opener) override;
  bool WantsToBid(const AuctionCommand& auction, Player& bidder, int next_bid,
                  int limit) override;
  SeatAnswer ChooseDealPartner(const DealCommand& deal, Player& initiator,
                               const std::vector<Player*>& candidates, Player*& partner) override;
  SeatAnswer ComposeOffer(const DealCommand& deal, Player& initiator, Player& partner,
                          DealOfferPair& pair) override;
  SeatAnswer AcceptsOffer(const DealCommand& deal, Player& human, const DealOfferPair& pair) override;
};

// The passive seat the runners use where no seat was given.
PassiveSeat& NoSeat();
