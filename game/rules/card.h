#pragma once
// The 26 cards of a game: the rent-dodge card (id 0) and the 25 chance
// cards of the deck (ids 1..25).
#include <string>

class Card {
 public:
  Card(int type, std::string name_key, int category);
  virtual ~Card();

  int GetId() const { return id_; }  // -1 until registered
  void SetId(int id) { id_ = id; }
  int GetType() const { return type_; }
  const std::string& GetNameKey() const { return name_key_; }
  int GetCategory() const { return category_; }
  int GetHolder() const { return holder_; }  // player index, -1 nobody
  void SetHolder(int holder) { holder_ = holder; }
  bool IsChanceCard() const { return type_ != 0; }

 private:
  int id_ = -1;
  int type_;
  std::string name_key_;
  int category_;
  int holder_ = -1;
};

class ChanceCard : public Card {
 public:
  ChanceCard(int type, std::string name_key, int category);
  ~ChanceCard() override;

 private:
  int reserved_ = 0;  // kept in the layout; nothing reads it
};

class RentDodgeCard : public Card {
 public:
  RentDodgeCard();
  ~RentDodgeCard() override;
};

// Card types (what the card does; the rule state is chosen by it). The
// rent-dodge card is type 0, the chance cards are 1 to 22.
inline constexpr int kCardRentDodge = 0;
inline constexpr int kCardTaxi = 1;
inline constexpr int kCardTaxDodge = 2;
inline constexpr int kCardGetOutOfJail = 3;
inline constexpr int kCardAuction = 4;
inline constexpr int kCardOvercrowding = 5;
inline constexpr int kCardRailroad = 6;
inline constexpr int kCardFreeBuild = 7;
inline constexpr int kCardSewage = 8;
inline constexpr int kCardMiddleton = 9;
inline constexpr int kCardDiamondHills = 10;
inline constexpr int kCardGo = 11;
inline constexpr int kCardGoToJail = 12;
inline constexpr int kCardGoBack = 13;
inline constexpr int kCardEarthquake = 14;
inline constexpr int kCardGraffiti = 15;
inline constexpr int kCardToxicWaste = 16;
inline constexpr int kCardCongestion = 17;
inline constexpr int kCardInheritance = 18;
inline constexpr int kCardRepossessed = 19;
inline constexpr int kCardEasyMoney = 20;
inline constexpr int kCardBudgetDay = 21;
inline constexpr int kCardSteal = 22;
