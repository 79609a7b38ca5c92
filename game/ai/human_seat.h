#pragma once
// What a seat without a computer player says inside the two questions that
// involve several players at once, the auction and the deal. The headless
// runners of those questions (auction_runner.h, deal_runner.h) ask the
// computer players through their decisions and every other seat through
// this interface, which a screen, a script or a random player implements.
#include <vector>

class AuctionCommand;
class DealCommand;
class DealOfferPair;
class Player;

class HumanSeat {
 public:
  virtual ~HumanSeat();

  // An auction is opened (before any bid); nothing by default.
  virtual void OnAuctionOpened(const AuctionCommand& auction);

  // The opening bid of a human who opens an auction that may be given up:
  // the amount, or a negative value to give the auction up.
  virtual int OpeningBid(const AuctionCommand& auction, Player& opener) = 0;
  // Whether bidder places the next bid (next_bid, within its limit) now.
  virtual bool WantsToBid(const AuctionCommand& auction, Player& bidder, int next_bid,
                          int limit) = 0;

  // The partner a human who opened a deal picks among the candidates, or
  // nullptr to cancel.
  virtual Player* ChooseDealPartner(const DealCommand& deal, Player& initiator,
                                    const std::vector<Player*>& candidates) = 0;
  // Fills the pair (first side: what the initiator gives; second side: what
  // the partner gives) with a human initiator's offer; false cancels.
  virtual bool ComposeOffer(const DealCommand& deal, Player& initiator, Player& partner,
                            DealOfferPair& pair) = 0;
  // A human's answer to an offer on the table: true accepts, false refuses.
  virtual bool AcceptsOffer(const DealCommand& deal, Player& human, const DealOfferPair& pair) = 0;
};

// A seat that never takes part: opens at the smallest bid, never bids,
// cancels its deals and refuses every offer. Used where no seat was given.
class PassiveSeat : public HumanSeat {
 public:
  int OpeningBid(const AuctionCommand& auction, Player& opener) override;
  bool WantsToBid(const AuctionCommand& auction, Player& bidder, int next_bid,
                  int limit) override;
  Player* ChooseDealPartner(const DealCommand& deal, Player& initiator,
                            const std::vector<Player*>& candidates) override;
  bool ComposeOffer(const DealCommand& deal, Player& initiator, Player& partner,
                    DealOfferPair& pair) override;
  bool AcceptsOffer(const DealCommand& deal, Player& human, const DealOfferPair& pair) override;
};

// The passive seat the runners use where no seat was given.
PassiveSeat& NoSeat();
