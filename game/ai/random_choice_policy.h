#pragma once
// A player that picks a random legal answer to every question: the
// simulator's and the benchmarks' yardstick for the computer players. It
// stands in for a human seat (the model has no computer player for it), so
// it answers both the questions of its own turn and its part in auctions
// and deals. Its draws come from a generator of its own, seeded once, so it
// never disturbs the game's random stream beyond what the rules draw for
// the choices it makes.
//
// Two restraints keep its games meaningful: it never resigns while another
// action is offered and its money is not negative, and it spends only what
// it has (no bid, build or offer beyond its cash). Now and then another of
// its seats asks to intervene in a turn, as a human would with the keys.
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "game/ai/computer_choice_policy.h"
#include "game/ai/human_seat.h"
#include "game/rules/board_tables.h"

class GameCommand;
class GameModel;

class RandomChoicePolicy : public ChoicePolicy, public HumanSeat {
 public:
  explicit RandomChoicePolicy(uint32_t seed);
  ~RandomChoicePolicy() override;

  bool Answer(BuyChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(RentChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(JailChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(IndustryTaxCommand& command, ChoicePoll& poll) override;
  bool Answer(DefaultChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(TaxiCommand& command, ChoicePoll& poll) override;
  bool Answer(JailCommand& command, ChoicePoll& poll) override;
  bool Answer(DistrictChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(SpaceChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(BuildingChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(AuctionCommand& command, ChoicePoll& poll) override;
  bool Answer(DealCommand& command, ChoicePoll& poll) override;
  bool Answer(ChooseActionCommand& command, ChoicePoll& poll) override;

  void OnAuctionOpened(const AuctionCommand& auction) override;
  int OpeningBid(const AuctionCommand& auction, Player& opener) override;
  bool WantsToBid(const AuctionCommand& auction, Player& bidder, int next_bid,
                  int limit) override;
  SeatAnswer ChooseDealPartner(const DealCommand& deal, Player& initiator,
                               const std::vector<Player*>& candidates, Player*& partner) override;
  SeatAnswer ComposeOffer(const DealCommand& deal, Player& initiator, Player& partner,
                          DealOfferPair& pair) override;
  SeatAnswer AcceptsOffer(const DealCommand& deal, Player& human, const DealOfferPair& pair) override;

  // Told of each question this player answers itself (every Answer above
  // but the auction's and the deal's, whose runners ask through the seat),
  // with the command as the rules posted it, before it is answered: for
  // tests that set the questions of a game beside those a screen shows.
  using QuestionObserver = std::function<void(const GameCommand&)>;
  void SetQuestionObserver(QuestionObserver observer) { observer_ = std::move(observer); }

 private:
  // A uniform draw in 0..n-1 (0 when n is not positive).
  int Draw(int n);
  bool OneIn(int n) { return Draw(n) == 0; }
  // One of the set bits of mask, uniformly.
  int PickBit(uint32_t mask);
  // One of the active players without a computer player other than index,
  // uniformly; -1 when there is none.
  int RandomOtherHuman(const GameModel& model, int index);
  void Observe(const GameCommand& command) const {
    if (observer_) observer_(command);
  }

  // What a human bidder means to do at the current price: decided once per
  // new next bid, so that the bidding of random players dies out.
  struct BidIntent {
    int price_seen = -1;
    bool bids = false;
    int frames_to_wait = 0;
  };

  std::mt19937 generator_;
  QuestionObserver observer_;
  BidIntent intents_[kMaxPlayers];
  // Runs the auctions and deals this policy answers alone, with itself as
  // the seat of every human.
  ComputerChoicePolicy runners_;
};
