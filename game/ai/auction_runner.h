#pragma once
// The bidding of one auction without a screen, as the auction window and
// its presenter run it: the opener's bid opens, every active seat may bid
// the next step (computer players through their AuctionDecision, one of
// them per frame in turn; the others through a HumanSeat, asked first in
// each frame at the price the frame began with), and the auction closes
// when nobody has bid for 6000 game milliseconds. The winner and the price
// are then written into the AuctionCommand.
#include <array>
#include <cstdint>
#include <vector>

#include "game/rules/board_tables.h"

class AuctionCommand;
class AuctionDecision;
class HumanSeat;
class Player;

// The bid book of the auction window: one bid per seat, the highest bidder
// and the next bid's step.
class AuctionBook {
 public:
  // The step above a highest bid h (none: no bidder yet).
  static int BidStep(int highest, bool has_bidder);
  // The next bid: the highest bid rounded down to its step (10 when that
  // is not above 0) plus the step; 50 when nobody has bid.
  int NextBid() const;

  // The opener becomes the highest bidder with the opening bid; -1 (no
  // opener) leaves nobody as highest bidder.
  void Start(int opener_slot, int opening_bid);
  void Record(int slot, int amount);

  int highest_slot() const { return highest_slot_; }
  int highest_bid() const { return highest_slot_ >= 0 ? bids_[highest_slot_] : 0; }

 private:
  std::array<int, kMaxPlayers> bids_{};
  int highest_slot_ = -1;
};

class AuctionRunner {
 public:
  static constexpr uint32_t kCloseAfterMs = 6000;

  // humans answers for every seat without a computer player (a passive seat
  // when null). Neither is owned; the command must outlive the runner.
  AuctionRunner(AuctionCommand& command, HumanSeat* humans);
  ~AuctionRunner();

  // One frame of elapsed game milliseconds; true once the auction is over
  // and the command's winner, price and no-sale flag are written.
  bool Step(uint32_t elapsed_ms);

  const AuctionBook& book() const { return book_; }
  // Whether the opening bid has opened the book.
  bool bidding() const { return bidding_; }
  // Game milliseconds since the last bid (or the opening) while the bidding
  // runs; the auction closes when this exceeds kCloseAfterMs.
  uint32_t silence_ms() const { return bidding_ ? clock_ms_ - last_bid_ms_ : 0; }

 private:
  struct Bidder {
    Player* player = nullptr;
    AuctionDecision* decision = nullptr;  // owned by the player's AI
  };

  void Open();
  // The opener's bid opens the book; false while the opener's seat has not
  // chosen it yet.
  bool StartBidding();
  // Asks the bidder's limit; records the bid and restarts the count when
  // it is within it.
  bool PlaceBid(Player* bidder);
  void ComputerStep(uint32_t elapsed_ms);
  void HumanStep();
  void Finish(bool returned);

  AuctionCommand& command_;
  HumanSeat* humans_;
  std::vector<Bidder> computers_;  // in seat order
  std::size_t turn_ = 0;           // whose question it is among the computers
  AuctionBook book_;
  // The opening bid once chosen (kBidNotYet before).
  int opening_;
  uint32_t clock_ms_ = 0;
  uint32_t last_bid_ms_ = 0;
  bool opened_ = false;
  bool bidding_ = false;
  bool finished_ = false;
};
