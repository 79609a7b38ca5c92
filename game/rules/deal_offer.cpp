/*
 * Holds what one side of a trade gives and puts a value on it. Districts and cards are plain
 * pointers, kept in the order they were added and not deleted here. The valuing methods ask the
 * evaluator's computer player or advisor about each item and add up the answers, while
 * GetNominalValue works from prices and rents and needs that judgement for the cards alone. A pair
 * keeps its own copies of two such offers.
 */
#include "game/rules/deal_offer.h"

#include <algorithm>

#include "game/rules/computer_player.h"
#include "game/rules/district.h"
#include "game/rules/player.h"

namespace {

// The evaluator's computer player, or its advisor when it has none.
ComputerPlayer* EvaluatorAI(const Player* evaluator) {
  if (evaluator == nullptr) return nullptr;
  return evaluator->GetAI() ? evaluator->GetAI() : evaluator->GetAdvisor();
}

template <typename T>
void AddOnce(std::vector<T*>& list, T* element) {
  // Null and repeated elements are dropped silently, so no item is counted or valued twice.
  if (element != nullptr && std::find(list.begin(), list.end(), element) == list.end()) {
    list.push_back(element);
  }
}

template <typename T>
void RemoveKeepingOrder(std::vector<T*>& list, T* element) {
  auto it = std::find(list.begin(), list.end(), element);
  // Removing an element that is not in the list changes nothing.
  if (it != list.end()) list.erase(it);
}

}  // namespace

DealOffer::DealOffer() = default;
DealOffer::DealOffer(Player* player) : player_(player) {}
DealOffer::~DealOffer() = default;

void DealOffer::Clear() {
  player_ = nullptr;
  districts_.clear();
  cards_.clear();
  money_ = 0;
  adjustment_ = 0;
}

void DealOffer::AddDistrict(District* district) { AddOnce(districts_, district); }
void DealOffer::RemoveDistrict(District* district) { RemoveKeepingOrder(districts_, district); }
bool DealOffer::HasDistrict(const District* district) const {
  return std::find(districts_.begin(), districts_.end(), district) != districts_.end();
}

void DealOffer::AddCard(Card* card) { AddOnce(cards_, card); }
void DealOffer::RemoveCard(Card* card) { RemoveKeepingOrder(cards_, card); }
bool DealOffer::HasCard(const Card* card) const {
  return std::find(cards_.begin(), cards_.end(), card) != cards_.end();
}

void DealOffer::SetMoney(int amount) {
  // Division truncates toward zero, so a last digit of 5 goes toward zero.
  // Computed in 64 bits so the correction cannot overflow near the limits.
  const int64_t a = amount;
  // 15 gives 19 / 10 * 10 = 10, 16 gives 20, and -15 gives -19 / 10 * 10 = -10.
  money_ = static_cast<int>(a >= 0 ? (a + 4) / 10 * 10 : (a - 4) / 10 * 10);
}

float DealOffer::GetDistrictsValue(const Player* evaluator, Player* other) const {
  ComputerPlayer* ai = EvaluatorAI(evaluator);
  if (ai == nullptr) return 0.0f;
  float value = 0.0f;
  for (District* district : districts_) value += ai->DistrictValue(district, other);
  return value;
}

float DealOffer::GetCardsValue(const Player* evaluator, Player* other) const {
  ComputerPlayer* ai = EvaluatorAI(evaluator);
  if (ai == nullptr) return 0.0f;
  float value = 0.0f;
  for (Card* card : cards_) value += ai->CardValue(card, other);
  return value;
}

float DealOffer::GetValueFor(const Player* evaluator, Player* other) const {
  // With no computer player to ask, both item sums are 0 and only money less adjustment remains,
  // such as 500 - 100 = 400.
  return GetDistrictsValue(evaluator, other) + static_cast<float>(money_ - adjustment_) +
         GetCardsValue(evaluator, other);
}

int DealOffer::GetCardValue(Card* card) const {
  ComputerPlayer* ai = EvaluatorAI(player_);
  if (ai == nullptr) return 0;
  // Truncated for the single card, whereas GetNominalValue truncates the sum: two cards worth 10.6
  // each give 10 apiece here but 21 there.
  return static_cast<int>(ai->CardValue(card, nullptr));
}

int DealOffer::GetNominalValue() const {
  int value = 0;
  for (const District* district : districts_) {
    // A mortgaged district adds its price alone, because GetRent is asked to return 0 for it.
    value += district->GetPrice() + district->GetRent(true, true);
  }
  value += money_;
  value += static_cast<int>(GetCardsValue(player_, nullptr));
  return value - adjustment_;
}

DealOfferPair::DealOfferPair() = default;
DealOfferPair::~DealOfferPair() = default;

void DealOfferPair::SetSides(const DealOffer& first, const DealOffer& second) {
  // The lists are copied, but their entries still point at the same districts and cards.
  first_ = first;
  second_ = second;
}
