/*
 * Keeps a player's choices in the order they were made, so that they can be carried out first in,
 * first out. Items are added at the back, read through Front and dropped with PopFront, while
 * RemoveItem can take one from the middle. The cart only stores; it checks neither pieces nor
 * amounts.
 */
#include "game/rules/transaction_cart.h"

#include "game/rules/debug_log.h"

namespace {

// Deal items differ only in the field that names what changes hands.
TransactionCartItem MakeDealItem(int kind, int TransactionCartItem::*traded, int value, int giver,
                                 int receiver) {
  TransactionCartItem item;
  item.kind = kind;
  item.*traded = value;
  item.giver = giver;
  item.receiver = receiver;
  return item;
}

}  // namespace

TransactionCart::TransactionCart() = default;
TransactionCart::~TransactionCart() = default;

void TransactionCart::AddItem(int piece, int amount, int kind) {
  TransactionCartItem item;
  item.kind = kind;
  item.piece = piece;
  item.amount = amount;
  items_.push_back(item);
  Log(kLogTrace, "Added transaction item, cart size = %d", Size());
}

void TransactionCart::AddMergeItem(int amount, int replaced_piece, int new_piece) {
  TransactionCartItem item;
  // The new piece goes into the field that RemoveItem searches, so a merge is found by its result
  // and not by the piece it replaces.
  item.kind = kCartMerge;
  item.piece = new_piece;
  item.replaced_piece = replaced_piece;
  item.amount = amount;
  items_.push_back(item);
  Log(kLogTrace, "Added merge transaction item, cart size = %d", Size());
}

void TransactionCart::AddMoneyDealItem(int money, int giver, int receiver) {
  items_.push_back(MakeDealItem(kCartDealMoney, &TransactionCartItem::money, money, giver, receiver));
  Log(kLogTrace, "Added money deal transaction item, cart size = %d", Size());
}

void TransactionCart::AddDistrictDealItem(int district_id, int giver, int receiver) {
  items_.push_back(
      MakeDealItem(kCartDealDistrict, &TransactionCartItem::district, district_id, giver, receiver));
  Log(kLogTrace, "Added district deal transaction item, cart size = %d", Size());
}

void TransactionCart::AddCardDealItem(int card_id, int giver, int receiver) {
  items_.push_back(MakeDealItem(kCartDealCard, &TransactionCartItem::card, card_id, giver, receiver));
  Log(kLogTrace, "Added card deal transaction item, cart size = %d", Size());
}

bool TransactionCart::RemoveItem(int piece) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->piece == piece) {
      // erase invalidates the iterator, so the loop has to end here.
      items_.erase(it);
      Log(kLogTrace, "Removed transaction item, cart size = %d", Size());
      return true;
    }
  }
  return false;
}

// The pointer refers to the item inside the cart: later additions leave it valid, but removing the
// item does not.
TransactionCartItem* TransactionCart::Front() { return items_.empty() ? nullptr : &items_.front(); }

const TransactionCartItem* TransactionCart::Front() const {
  return items_.empty() ? nullptr : &items_.front();
}

void TransactionCart::PopFront() {
  if (items_.empty()) return;
  items_.pop_front();
  Log(kLogTrace, "Removed transaction item, cart size = %d", Size());
}

// Deal items keep amount 0, so their money is not counted: builds of 500 and 300 beside a money
// deal of 1000 give 800.
int TransactionCart::GetTotal() const {
  int total = 0;
  for (const TransactionCartItem& item : items_) total += item.amount;
  return total;
}
