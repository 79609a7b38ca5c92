/*
 * Answers at once from the queue that matches the question. Each Answer overload picks the queue
 * and the default for its command type and hands both to Serve, which records the question, then
 * runs the oldest queued answer or the default. The Queue functions only store closures, whose
 * values reach a command when its question comes up, so the queues do not fix an order between
 * different kinds of question. Answer always returns true and leaves the poll unused.
 */
#include "game/rules/scripted_choice_policy.h"

#include "game/rules/district.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"

namespace {

// In two's complement only the lowest set bit survives: 12 & -12 gives 4. With nothing offered the
// result is 0.
int LowestBit(int offered) { return offered & -offered; }

void DefaultBuy(BuyChoiceCommand& command) {
  const District* district = command.GetDistrict();
  const Player* player = command.GetCurrentPlayer();
  // A missing district or player counts as not affordable and leads to the auction. Money equal to
  // the price is enough.
  const bool affordable =
      district != nullptr && player != nullptr && player->GetMoney() >= district->GetPrice();
  command.SetResult(affordable ? kBuyDistrict : kBuySendToAuction);
}

void DefaultOffered(OfferedChoiceCommand& command) {
  command.SetResult(LowestBit(command.GetOffered()));
}
void DefaultRent(RentChoiceCommand& command) { DefaultOffered(command); }
void DefaultJailChoice(JailChoiceCommand& command) { DefaultOffered(command); }
void DefaultTax(IndustryTaxCommand& command) { DefaultOffered(command); }

void DefaultAction(DefaultChoiceCommand& command) {
  // The order of this list decides, not the bit values, so a throw is taken before ending the turn
  // when both are offered.
  for (int bit : {kActionDiceRoll, kActionDone, kActionEndIntervention}) {
    if (command.IsOffered(bit)) {
      command.SetResult(bit);
      return;
    }
  }
  DefaultOffered(command);
}

void DefaultTaxi(TaxiCommand& command) { command.SetTaken(false); }
void DefaultJail(JailCommand& command) { command.SetTaxiTaken(false); }

void DefaultDistrict(DistrictChoiceCommand& command) {
  // An empty mask is cancelled even when cancelling is not offered, because the search below would
  // find nothing and leave no answer.
  if (command.CanCancel() || command.GetCandidateMask() == 0) {
    command.SetCancelled(true);
    return;
  }
  for (int id = 0; id < 32; ++id) {
    if (command.IsCandidate(id)) {
      command.AddChosen(id);
      return;
    }
  }
}

void DefaultSpace(SpaceChoiceCommand& command) { command.SetCancelled(true); }
// Answer has already called BeginChoice, so doing nothing here leaves a choice that was begun but
// not confirmed.
void DefaultBuilding(BuildingChoiceCommand&) {}
void DefaultAuction(AuctionCommand& command) { command.SetNoSale(true); }
void DefaultDeal(DealCommand& command) { command.CancelDeal(); }
void DefaultChooseAction(ChooseActionCommand&) {}

}  // namespace

ScriptedChoicePolicy::ScriptedChoicePolicy() = default;
ScriptedChoicePolicy::~ScriptedChoicePolicy() = default;

template <class T>
bool ScriptedChoicePolicy::Serve(std::deque<Answerer<T>>& queue, T& command,
                                 void (*fallback)(T&)) {
  // Recorded before the answer runs, so the text shows the command as it was asked.
  questions_.push_back(command.ToString());
  if (queue.empty()) {
    ++unscripted_;
    fallback(command);
    return true;
  }
  // The answer is taken off the queue before it is called, so it may itself queue further answers
  // of the same kind without disturbing the one running.
  Answerer<T> answer = std::move(queue.front());
  queue.pop_front();
  answer(command);
  return true;
}

void ScriptedChoicePolicy::QueueBuyChoice(int result) {
  buy_.push_back([result](BuyChoiceCommand& c) { c.SetResult(result); });
}
void ScriptedChoicePolicy::QueueRentChoice(int bit) {
  rent_.push_back([bit](RentChoiceCommand& c) { c.SetResult(bit); });
}
void ScriptedChoicePolicy::QueueJailChoice(int bit) {
  jail_choice_.push_back([bit](JailChoiceCommand& c) { c.SetResult(bit); });
}
void ScriptedChoicePolicy::QueueIndustryTax(int bit) {
  tax_.push_back([bit](IndustryTaxCommand& c) { c.SetResult(bit); });
}
void ScriptedChoicePolicy::QueueAction(uint32_t action_bit) {
  action_.push_back(
      [action_bit](DefaultChoiceCommand& c) { c.SetResult(static_cast<int>(action_bit)); });
}
void ScriptedChoicePolicy::QueueTaxi(bool taken) {
  taxi_.push_back([taken](TaxiCommand& c) { c.SetTaken(taken); });
}
void ScriptedChoicePolicy::QueueJailTaxi(bool taken) {
  jail_.push_back([taken](JailCommand& c) { c.SetTaxiTaken(taken); });
}
void ScriptedChoicePolicy::QueueDistrictChoice(std::vector<int> district_ids) {
  // The ids are handed over in the given order without a look at the candidates. An empty list
  // chooses nothing and does not cancel either; QueueDistrictCancel is there for that.
  district_.push_back([ids = std::move(district_ids)](DistrictChoiceCommand& c) {
    for (int id : ids) c.AddChosen(id);
  });
}
void ScriptedChoicePolicy::QueueDistrictCancel() {
  district_.push_back([](DistrictChoiceCommand& c) { c.SetCancelled(true); });
}
void ScriptedChoicePolicy::QueueSpaceChoice(int position) {
  space_.push_back([position](SpaceChoiceCommand& c) { c.AddChosen(position); });
}
void ScriptedChoicePolicy::QueueSpaceCancel() {
  space_.push_back([](SpaceChoiceCommand& c) { c.SetCancelled(true); });
}
void ScriptedChoicePolicy::QueueAuction(int winner, int price) {
  auction_.push_back([winner, price](AuctionCommand& c) {
    c.SetWinner(winner);
    c.SetPrice(price);
    c.SetNoSale(false);
  });
}
void ScriptedChoicePolicy::QueueAuctionNoSale() {
  auction_.push_back([](AuctionCommand& c) { c.SetNoSale(true); });
}

// A count above 0 at the end of a script shows that the game asked less than was planned, the
// counterpart of GetUnscriptedCount.
int ScriptedChoicePolicy::CountQueued() const {
  return static_cast<int>(buy_.size() + rent_.size() + jail_choice_.size() + tax_.size() +
                          action_.size() + taxi_.size() + jail_.size() + district_.size() +
                          space_.size() + building_.size() + auction_.size() + deal_.size() +
                          choose_.size());
}

bool ScriptedChoicePolicy::Answer(BuyChoiceCommand& command, ChoicePoll&) {
  return Serve(buy_, command, DefaultBuy);
}
bool ScriptedChoicePolicy::Answer(RentChoiceCommand& command, ChoicePoll&) {
  return Serve(rent_, command, DefaultRent);
}
bool ScriptedChoicePolicy::Answer(JailChoiceCommand& command, ChoicePoll&) {
  return Serve(jail_choice_, command, DefaultJailChoice);
}
bool ScriptedChoicePolicy::Answer(IndustryTaxCommand& command, ChoicePoll&) {
  return Serve(tax_, command, DefaultTax);
}
bool ScriptedChoicePolicy::Answer(DefaultChoiceCommand& command, ChoicePoll&) {
  return Serve(action_, command, DefaultAction);
}
bool ScriptedChoicePolicy::Answer(TaxiCommand& command, ChoicePoll&) {
  return Serve(taxi_, command, DefaultTaxi);
}
// Kinds other than a visit return before Serve, so they use up no queued answer and appear neither
// in the questions nor in the unscripted count.
bool ScriptedChoicePolicy::Answer(JailCommand& command, ChoicePoll&) {
  // Only a visit asks anything; the other kinds are bookkeeping.
  if (command.GetKind() != kJailVisit) return true;
  return Serve(jail_, command, DefaultJail);
}
bool ScriptedChoicePolicy::Answer(DistrictChoiceCommand& command, ChoicePoll&) {
  return Serve(district_, command, DefaultDistrict);
}
bool ScriptedChoicePolicy::Answer(SpaceChoiceCommand& command, ChoicePoll&) {
  return Serve(space_, command, DefaultSpace);
}
bool ScriptedChoicePolicy::Answer(BuildingChoiceCommand& command, ChoicePoll&) {
  // Begun before Serve so that a scripted answer and the default both meet a choice in progress.
  command.BeginChoice();
  return Serve(building_, command, DefaultBuilding);
}
bool ScriptedChoicePolicy::Answer(AuctionCommand& command, ChoicePoll&) {
  return Serve(auction_, command, DefaultAuction);
}
bool ScriptedChoicePolicy::Answer(DealCommand& command, ChoicePoll&) {
  return Serve(deal_, command, DefaultDeal);
}
bool ScriptedChoicePolicy::Answer(ChooseActionCommand& command, ChoicePoll&) {
  return Serve(choose_, command, DefaultChooseAction);
}
