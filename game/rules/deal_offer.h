#pragma once
// One side of a trade: the player with the districts, cards and money it
// gives; and DealOfferPair, both sides of one proposal.
#include <vector>

class Card;
class District;
class Player;

class DealOffer {
 public:
  DealOffer();
  explicit DealOffer(Player* player);
  DealOffer(const DealOffer&) = default;
  DealOffer& operator=(const DealOffer&) = default;
  virtual ~DealOffer();

  Player* GetPlayer() const { return player_; }
  void SetPlayer(Player* player) { player_ = player; }
  // Player empty, both lists empty, money and adjustment 0.
  void Clear();

  const std::vector<District*>& GetDistricts() const { return districts_; }
  void AddDistrict(District* district);
  void RemoveDistrict(District* district);
  int CountDistricts() const { return static_cast<int>(districts_.size()); }
  bool HasDistrict(const District* district) const;

  const std::vector<Card*>& GetCards() const { return cards_; }
  void AddCard(Card* card);
  void RemoveCard(Card* card);
  int CountCards() const { return static_cast<int>(cards_.size()); }
  bool HasCard(const Card* card) const;

  int GetMoney() const { return money_; }
  // Rounds to the nearest multiple of 10, a last digit of 5 toward zero.
  void SetMoney(int amount);
  int GetAdjustment() const { return adjustment_; }
  void SetAdjustment(int adjustment) { adjustment_ = adjustment; }

  // Values in the eyes of evaluator's computer player (or its advisor when
  // it has none) for the player other; 0 when evaluator has neither.
  float GetDistrictsValue(const Player* evaluator, Player* other) const;
  float GetCardsValue(const Player* evaluator, Player* other) const;
  float GetValueFor(const Player* evaluator, Player* other) const;
  // The card's worth to this side's own player, truncated.
  int GetCardValue(Card* card) const;
  // Prices plus current rents of the districts, plus money, plus the cards'
  // worth to the own player, minus adjustment.
  int GetNominalValue() const;

 private:
  Player* player_ = nullptr;
  std::vector<District*> districts_;
  std::vector<Card*> cards_;
  int money_ = 0;
  int adjustment_ = 0;
};

class DealOfferPair {
 public:
  DealOfferPair();
  DealOfferPair(const DealOfferPair&) = default;
  DealOfferPair& operator=(const DealOfferPair&) = default;
  virtual ~DealOfferPair();

  // Copies both sides into the pair.
  void SetSides(const DealOffer& first, const DealOffer& second);

  DealOffer& First() { return first_; }
  const DealOffer& First() const { return first_; }
  DealOffer& Second() { return second_; }
  const DealOffer& Second() const { return second_; }

 private:
  DealOffer first_;   // the proposing player's side
  DealOffer second_;  // the partner's side
};
