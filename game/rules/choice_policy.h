#pragma once
// Who answers the questions of a game driven without a screen. The headless
// controller's question commands call the policy once per frame until it
// says the answer is written into the command's result fields, exactly
// where the screen's presentation would write a human's click.
//
// The shape follows the computer players' protocol: on the first poll a
// computer-player policy begins the AI's decision (keeping it in
// poll.decision), on every poll it asks the decision with the elapsed game
// milliseconds, and it answers once the decision has. A scripted policy
// answers on the first poll.
#include <cstdint>

class AuctionCommand;
class BuildingChoiceCommand;
class BuyChoiceCommand;
class ChooseActionCommand;
class DealCommand;
class Decision;
class DefaultChoiceCommand;
class DistrictChoiceCommand;
class DrawChanceCommand;
class IndustryTaxCommand;
class JailChoiceCommand;
class JailCommand;
class RentChoiceCommand;
class SpaceChoiceCommand;
class SwitchNextPlayerCommand;
class TaxiCommand;

// The state of one question between polls. It lives in the command.
struct ChoicePoll {
  bool first = true;             // the question is new
  bool computer = false;         // the current player is a computer player
  uint32_t elapsed_ms = 0;       // game time of the frame
  Decision* decision = nullptr;  // kept for the policy between polls
  int step = 0;                  // free for the policy between polls
};

class ChoicePolicy {
 public:
  virtual ~ChoicePolicy();

  // Each returns true once the answer is written, false to be asked again
  // at the next frame. Overriders of some of these should bring the others
  // into scope (using ChoicePolicy::Answer) so that none is hidden.
  virtual bool Answer(BuyChoiceCommand& command, ChoicePoll& poll) = 0;
  virtual bool Answer(RentChoiceCommand& command, ChoicePoll& poll) = 0;
  virtual bool Answer(JailChoiceCommand& command, ChoicePoll& poll) = 0;
  virtual bool Answer(IndustryTaxCommand& command, ChoicePoll& poll) = 0;
  virtual bool Answer(DefaultChoiceCommand& command, ChoicePoll& poll) = 0;
  virtual bool Answer(TaxiCommand& command, ChoicePoll& poll) = 0;
  // A jail command of any kind; only a visit (kind 0) offers a taxi.
  virtual bool Answer(JailCommand& command, ChoicePoll& poll) = 0;
  virtual bool Answer(DistrictChoiceCommand& command, ChoicePoll& poll) = 0;
  virtual bool Answer(SpaceChoiceCommand& command, ChoicePoll& poll) = 0;
  // Starts the choice with BeginChoice, fills the cart and confirms with
  // EndChoice; a choice left open is abandoned.
  virtual bool Answer(BuildingChoiceCommand& command, ChoicePoll& poll) = 0;
  // Sets winner and price, or no sale.
  virtual bool Answer(AuctionCommand& command, ChoicePoll& poll) = 0;
  // Ends the deal with CancelDeal or (after filling the cart with both
  // sides' items, giver first) ConcludeDeal.
  virtual bool Answer(DealCommand& command, ChoicePoll& poll) = 0;
  virtual bool Answer(ChooseActionCommand& command, ChoicePoll& poll) = 0;

  // Not questions but the waits of a computer player's turn (the drawn card
  // stays shown, the turn switch holds the game); by default nobody waits.
  virtual bool Answer(DrawChanceCommand& command, ChoicePoll& poll);
  virtual bool Answer(SwitchNextPlayerCommand& command, ChoicePoll& poll);
};
