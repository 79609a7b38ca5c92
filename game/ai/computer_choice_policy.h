#pragma once
// The computer players' side of a game driven without a screen: for every
// question the rules put to a computer player it runs the computer phase of
// the matching presenter (begin the AI's decision, poll it with the frame's
// game milliseconds, write the answer where a human's click would go, and
// keep the waits, which drive game time). Questions of a seat without a
// computer player go to the human policy; the auction and the deal, which
// involve every seat, are run here for all of them (auction_runner.h,
// deal_runner.h), humans answering through the human seat.
//
// Faults of the computer phases mended here: a district or building choice
// that the decision cannot answer and that may not be cancelled does not
// wait forever (the decision's best-ranked candidate, or the choice is
// abandoned); a taxi ride with no reachable destination is cancelled.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "game/rules/choice_policy.h"

class AuctionRunner;
class DealRunner;
class HumanSeat;
class Player;

class ComputerChoicePolicy : public ChoicePolicy {
 public:
  // Neither is owned. Without a human policy, a human's question waits (as a
  // screen waits for a click); without a human seat, humans never bid and
  // refuse every offer.
  explicit ComputerChoicePolicy(ChoicePolicy* human_policy = nullptr,
                                HumanSeat* human_seat = nullptr);
  ~ComputerChoicePolicy() override;

  void SetHumanPolicy(ChoicePolicy* policy) { human_policy_ = policy; }
  void SetHumanSeat(HumanSeat* seat) { human_seat_ = seat; }
  HumanSeat* GetHumanSeat() const { return human_seat_; }
  // The runner of the auction in progress, or null.
  const AuctionRunner* FindAuction(const AuctionCommand& command) const;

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
  // A computer player's drawn card stays shown for its think time; the turn
  // switch to a computer player holds the game for 1500 ms.
  bool Answer(DrawChanceCommand& command, ChoicePoll& poll) override;
  bool Answer(SwitchNextPlayerCommand& command, ChoicePoll& poll) override;

  static constexpr int kTurnSwitchWaitMs = 1500;

  // The best candidate of a district choice by the chooser's own valuation
  // (highest AI::DistrictValue, the lowest id among equals); -1 for none.
  static int BestValuedCandidate(Player* chooser, uint32_t mask);

 private:
  template <class T>
  bool AskHuman(T& command, ChoicePoll& poll);
  // Polls the other computer players' intervention decisions (begun on the
  // question's first poll), as both turn-action phases do.
  void PollInterventions(Player* current, bool begin);

  ChoicePolicy* human_policy_;
  HumanSeat* human_seat_;
  // The runner of each auction and deal in progress, by command. An entry
  // is replaced when a command is asked for the first time, so a command
  // dropped unanswered cannot leave its runner to a later one.
  std::unordered_map<const void*, std::unique_ptr<AuctionRunner>> auctions_;
  std::unordered_map<const void*, std::unique_ptr<DealRunner>> deals_;
};
