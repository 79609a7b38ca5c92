#pragma once
// DistrictCardPackView: a player's district cards as small stacked cards
// beside the sprite panel, one pile per colour group (brown first), one
// card per owned district of the group, at most three, each pile's cards
// stepping down by the card offset. Built of 2D entities, not a window.
// DistrictPile remembers which district sits in which slot (colour group
// x 3 + the district's place in its group).
//
// The owner refreshes it with Clear, AddDistrict for each district and
// UpdateVisibility. Main thread only.
#include <array>
#include <memory>

#include "entity/lua_readers.h"

class District;
class KVEntity;
class StaticEntity2D;

class DistrictPile {
 public:
  static constexpr int kSlots = 24;

  virtual ~DistrictPile() = default;
  // False (nothing stored) for null or a group or place out of range.
  bool Store(const District* district);
  void Clear() { slots_ = {}; }
  const District* Get(int slot) const {
    return slot >= 0 && slot < kSlots ? slots_[static_cast<size_t>(slot)] : nullptr;
  }

 private:
  std::array<const District*, kSlots> slots_{};
};

class DistrictCardPackView {
 public:
  static constexpr int kPiles = 8;
  static constexpr int kCardsPerPile = 3;

  // The grid: origin (kXInit, kYInit), pile spacing kXSpace, card offset
  // kYSpace, in screen pixels.
  explicit DistrictCardPackView(const LuaGrid& grid);
  virtual ~DistrictCardPackView();

  // Every card becomes the parent's child, drawn on top of it.
  void AttachTo(const std::shared_ptr<KVEntity>& parent);
  void Clear();
  // Null, or a district of no pile, changes nothing (traced).
  void AddDistrict(const District* district);
  // Card i of a pile shows exactly when i is below the pile's count.
  void UpdateVisibility();

  const std::shared_ptr<StaticEntity2D>& GetCard(int pile, int card) const {
    return piles_[static_cast<size_t>(pile)].cards[static_cast<size_t>(card)];
  }
  int GetCount(int pile) const { return piles_[static_cast<size_t>(pile)].count; }
  const DistrictPile& GetPile() const { return pile_; }

 private:
  struct Pile {
    std::array<std::shared_ptr<StaticEntity2D>, kCardsPerPile> cards;
    int group = 0;
    int count = 0;
  };

  std::array<Pile, kPiles> piles_;
  DistrictPile pile_;
};
