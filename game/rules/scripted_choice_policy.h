#pragma once
// A ChoicePolicy that answers from queues the caller fills beforehand, one
// queue per kind of question, oldest answer first. A question whose queue is
// empty gets a plain default answer (below) and is counted, so a test sees
// when the game asked more than it scripted. Every question is recorded by
// its command text in the order asked.
//
// Defaults: buy when the price is affordable, else auction; pay (the lowest
// offered bit) for rent, jail and tax; the turn action throws again, ends
// the turn or ends an intervention, whichever is offered first, else the
// lowest offered bit; no taxi; a district choice is cancelled when it may be,
// else the lowest candidate is taken; a space choice is cancelled; a
// building choice is begun and abandoned; an auction sells nothing; a deal
// is cancelled.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/rules/choice_policy.h"

class ScriptedChoicePolicy : public ChoicePolicy {
 public:
  template <class T>
  using Answerer = std::function<void(T&)>;

  ScriptedChoicePolicy();
  ~ScriptedChoicePolicy() override;

  // Value answers.
  void QueueBuyChoice(int result);
  void QueueRentChoice(int bit);
  void QueueJailChoice(int bit);
  void QueueIndustryTax(int bit);
  void QueueAction(uint32_t action_bit);
  void QueueTaxi(bool taken);
  void QueueJailTaxi(bool taken);  // the taxi offered on a jail visit
  void QueueDistrictChoice(std::vector<int> district_ids);
  void QueueDistrictCancel();
  void QueueSpaceChoice(int position);
  void QueueSpaceCancel();
  void QueueAuction(int winner, int price);
  void QueueAuctionNoSale();

  // Answers that act on the command. A building answer runs after
  // BeginChoice and confirms with EndChoice itself; a deal answer ends the
  // deal with CancelDeal or ConcludeDeal itself.
  void Queue(Answerer<BuyChoiceCommand> answer) { buy_.push_back(std::move(answer)); }
  void Queue(Answerer<RentChoiceCommand> answer) { rent_.push_back(std::move(answer)); }
  void Queue(Answerer<JailChoiceCommand> answer) { jail_choice_.push_back(std::move(answer)); }
  void Queue(Answerer<IndustryTaxCommand> answer) { tax_.push_back(std::move(answer)); }
  void Queue(Answerer<DefaultChoiceCommand> answer) { action_.push_back(std::move(answer)); }
  void Queue(Answerer<TaxiCommand> answer) { taxi_.push_back(std::move(answer)); }
  void Queue(Answerer<JailCommand> answer) { jail_.push_back(std::move(answer)); }
  void Queue(Answerer<DistrictChoiceCommand> answer) { district_.push_back(std::move(answer)); }
  void Queue(Answerer<SpaceChoiceCommand> answer) { space_.push_back(std::move(answer)); }
  void Queue(Answerer<BuildingChoiceCommand> answer) { building_.push_back(std::move(answer)); }
  void Queue(Answerer<AuctionCommand> answer) { auction_.push_back(std::move(answer)); }
  void Queue(Answerer<DealCommand> answer) { deal_.push_back(std::move(answer)); }
  void Queue(Answerer<ChooseActionCommand> answer) { choose_.push_back(std::move(answer)); }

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

  // Questions answered by a default because nothing was queued.
  int GetUnscriptedCount() const { return unscripted_; }
  // The command text of every question, in the order asked.
  const std::vector<std::string>& GetQuestions() const { return questions_; }
  // Scripted answers not used yet.
  int CountQueued() const;

 private:
  template <class T>
  bool Serve(std::deque<Answerer<T>>& queue, T& command, void (*fallback)(T&));

  std::deque<Answerer<BuyChoiceCommand>> buy_;
  std::deque<Answerer<RentChoiceCommand>> rent_;
  std::deque<Answerer<JailChoiceCommand>> jail_choice_;
  std::deque<Answerer<IndustryTaxCommand>> tax_;
  std::deque<Answerer<DefaultChoiceCommand>> action_;
  std::deque<Answerer<TaxiCommand>> taxi_;
  std::deque<Answerer<JailCommand>> jail_;
  std::deque<Answerer<DistrictChoiceCommand>> district_;
  std::deque<Answerer<SpaceChoiceCommand>> space_;
  std::deque<Answerer<BuildingChoiceCommand>> building_;
  std::deque<Answerer<AuctionCommand>> auction_;
  std::deque<Answerer<DealCommand>> deal_;
  std::deque<Answerer<ChooseActionCommand>> choose_;
  int unscripted_ = 0;
  std::vector<std::string> questions_;
};
