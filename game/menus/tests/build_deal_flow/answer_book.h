#pragma once
// The answers of a human seat at the screen, kept as they are given and
// played back without a screen. The seat's player decides as a
// RandomChoicePolicy does (RecordingPolicy, which every player at the
// screen asks); each answer is written down for the playback at once: the
// seat's own questions as a ScriptedChoicePolicy's queued answers, its part
// in auctions and deals as a ScriptedSeat's. A build given on the panels is
// written down by whoever gave it, from the cart and the pieces' places.
//
// The seat opens the auctions it starts but never raises a bid: the
// auction's runner asks the seat once a frame and the computers' bidding
// draws from the game's stream as the frames go, so a raise would have to
// be played back in the very frame its key was pressed, which no answer
// the screen's seat gives can tell.
#include <deque>
#include <vector>

#include "game/ai/human_seat.h"
#include "game/ai/random_choice_policy.h"
#include "game/rules/scripted_choice_policy.h"
#include "game/rules/transaction_cart.h"

class BuildingChoiceCommand;

// One side of an offer by ids: what the side's player gives.
struct RecordedSide {
  int player = -1;
  std::vector<int> districts;
  std::vector<int> cards;
  int money = 0;
  // The rent a deal on the rent's question negotiates, on the payer's side.
  int adjustment = 0;
};

// A human seat answering at once from what was recorded: never "not yet".
// It never raises a bid, as the recorded seat does not.
class ScriptedSeat : public HumanSeat {
 public:
  int OpeningBid(const AuctionCommand& auction, Player& opener) override;
  bool WantsToBid(const AuctionCommand& auction, Player& bidder, int next_bid, int limit) override;
  SeatAnswer ChooseDealPartner(const DealCommand& deal, Player& initiator, const std::vector<Player*>& candidates,
                               Player*& partner) override;
  SeatAnswer ComposeOffer(const DealCommand& deal, Player& initiator, Player& partner, DealOfferPair& pair) override;
  SeatAnswer AcceptsOffer(const DealCommand& deal, Player& human, const DealOfferPair& pair) override;

  // Answers asked for and not recorded, and recorded ones not asked for.
  int GetUnscriptedCount() const { return unscripted_; }
  int CountQueued() const;

  std::deque<int> openings;
  std::deque<int> partners;  // seat index, -1: cancelled
  std::deque<std::vector<RecordedSide>> offers;  // empty: cancelled
  std::deque<bool> acceptances;

 private:
  int unscripted_ = 0;
};

// The playback of the seat's own questions, held at the turn action the
// screen's game was stopped on: that question stays unanswered.
class HeldScript : public ScriptedChoicePolicy {
 public:
  bool Answer(DefaultChoiceCommand& command, ChoicePoll& poll) override;
  // A chance landing's taxi offer to a player without a taxi card is no
  // question on the screen (it is answered "no ride" at once), so the seat
  // wrote nothing down for it.
  bool Answer(TaxiCommand& command, ChoicePoll& poll) override;
  using ScriptedChoicePolicy::Answer;

  // Turn actions answered before the hold; -1: no hold.
  int action_limit = -1;
  bool reached = false;

 private:
  int actions_ = 0;
};

class RecordingPolicy : public RandomChoicePolicy {
 public:
  explicit RecordingPolicy(uint32_t seed) : RandomChoicePolicy(seed) {}

  bool Answer(BuyChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(RentChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(JailChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(IndustryTaxCommand& command, ChoicePoll& poll) override;
  bool Answer(DefaultChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(TaxiCommand& command, ChoicePoll& poll) override;
  bool Answer(JailCommand& command, ChoicePoll& poll) override;
  bool Answer(DistrictChoiceCommand& command, ChoicePoll& poll) override;
  bool Answer(SpaceChoiceCommand& command, ChoicePoll& poll) override;
  // The random build acts on the command itself: written down as given.
  bool Answer(BuildingChoiceCommand& command, ChoicePoll& poll) override;
  using RandomChoicePolicy::Answer;

  int OpeningBid(const AuctionCommand& auction, Player& opener) override;
  // Never: the seat lets the others bid.
  bool WantsToBid(const AuctionCommand& auction, Player& bidder, int next_bid, int limit) override;
  SeatAnswer ChooseDealPartner(const DealCommand& deal, Player& initiator, const std::vector<Player*>& candidates,
                               Player*& partner) override;
  SeatAnswer AcceptsOffer(const DealCommand& deal, Player& human, const DealOfferPair& pair) override;

  // An offer as the seat sent it (the table as the screen holds it, with
  // the rent it negotiates), or null for a deal given up.
  void RecordOffer(const DealOfferPair* pair);

  // A build as the cart and the model hold it now: bought (the cart's items
  // and its pieces' places) or given up. Searched: the place was found by
  // the map's search, whose draws from the game's stream the playback
  // makes too.
  void RecordBuild(const BuildingChoiceCommand& command, bool bought, bool searched = false);

  // The next turn action is the last: answered, not written down, and the
  // playback holds there.
  void HoldNextAction() { hold_ = true; }
  bool IsHeld() const { return held_; }

  HeldScript& Replay() { return replay_; }
  ScriptedSeat& ReplaySeat() { return seat_; }
  int CountBuilds() const { return builds_; }
  int CountOffers() const { return offers_; }

 private:
  // The answers that are one result value: played back as given.
  template <class T>
  void QueueResult(const T& command);
  template <class T>
  bool AnswerByResult(T& command, ChoicePoll& poll);

  HeldScript replay_;
  ScriptedSeat seat_;
  int actions_ = 0;
  bool hold_ = false;
  bool held_ = false;
  int builds_ = 0;
  int offers_ = 0;
};
