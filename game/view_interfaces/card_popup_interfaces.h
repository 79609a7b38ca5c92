#pragma once
// The pop-ups that ask about the district a player landed on: the buy
// pop-up and the rent pop-up. The district card is placed beside them.
#include "engine/foundation/rect.h"

class Player;

class BuyViewInterface {
 public:
  virtual ~BuyViewInterface() = default;

  virtual void Show(int district_id, bool buy_enabled, bool auction_enabled) = 0;
  virtual void Hide() = 0;
  // The price in thousands.
  virtual void SetPriceText(int price) = 0;
  // Where the district card's panel goes (whole pixels).
  virtual TPoint GetCardPosition() const = 0;
};

class RentViewInterface {
 public:
  virtual ~RentViewInterface() = default;

  // The buttons the offered rent bits allow.
  virtual void Show(int district_id, bool pay_enabled, bool deal_enabled, bool dodge_enabled) = 0;
  virtual void Hide() = 0;
  // The rent in thousands.
  virtual void SetPriceText(int rent) = 0;
  // The owner the rent goes to.
  virtual void AddPlayer(Player* owner) { (void)owner; }
  virtual TPoint GetCardPosition() const = 0;
};
