#pragma once
// What a player has chosen but not yet carried out: pieces bought, taken
// off or merged during a building choice, and the items of an agreed deal.
// The commands that carry the choice out read the cart and empty it.
#include <cstddef>
#include <deque>

enum TransactionItemKind : int {
  kCartBuild = 0,         // a piece to be built
  kCartRemove = 1,        // a piece to be taken off its district
  kCartMerge = 2,         // a piece merged into a bigger one
  kCartDealMoney = 3,
  kCartDealDistrict = 4,
  kCartDealCard = 5,
};

// Fields a kind does not use are 0.
struct TransactionCartItem {
  virtual ~TransactionCartItem() = default;

  int kind = 0;
  int piece = 0;           // piece bought, or the new piece of a merge
  int replaced_piece = 0;  // piece a merge replaces
  int amount = 0;          // what the item costs
  int money = 0;           // sum of a deal-money item
  int district = 0;        // district id of a deal-district item
  int card = 0;            // card id of a deal-card item
  int giver = 0;           // player index of the giving side
  int receiver = 0;        // player index of the receiving side
};

class TransactionCart {
 public:
  TransactionCart();
  virtual ~TransactionCart();

  // A purchase item of the given kind (0 build, 1 remove).
  void AddItem(int piece, int amount, int kind);
  void AddMergeItem(int amount, int replaced_piece, int new_piece);
  void AddMoneyDealItem(int money, int giver, int receiver);
  void AddDistrictDealItem(int district_id, int giver, int receiver);
  void AddCardDealItem(int card_id, int giver, int receiver);

  // Removes the first item whose piece is the argument; false when none.
  bool RemoveItem(int piece);
  // The oldest item, nullptr when the cart is empty.
  TransactionCartItem* Front();
  const TransactionCartItem* Front() const;
  void PopFront();
  int GetTotal() const;

  void Clear() { items_.clear(); }
  bool Empty() const { return items_.empty(); }
  int Size() const { return static_cast<int>(items_.size()); }
  const std::deque<TransactionCartItem>& GetItems() const { return items_; }
  const TransactionCartItem& operator[](std::size_t i) const { return items_[i]; }

 private:
  std::deque<TransactionCartItem> items_;
};
