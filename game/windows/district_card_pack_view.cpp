/*
 * Creates all 24 small cards once, in a grid of eight piles of three, and afterwards only switches
 * their visibility. AddDistrict records a district in its slot and raises its pile's count; the
 * screen follows when UpdateVisibility runs, so Clear alone hides nothing.
 */
#include "game/windows/district_card_pack_view.h"

#include "engine/foundation/trace_log.h"
#include "entity/static_entity_2d.h"
#include "game/rules/district.h"

namespace {

constexpr const char* kPileImages[DistrictCardPackView::kPiles] = {
    "ui/player/districtcards_brown", "ui/player/districtcards_azure",  "ui/player/districtcards_magenta",
    "ui/player/districtcards_orange", "ui/player/districtcards_red",  "ui/player/districtcards_yellow",
    "ui/player/districtcards_green", "ui/player/districtcards_blue",
};

// Both parts are checked, not just the slot: group 0 with place 5 would otherwise land in slot 5,
// which belongs to group 1.
bool IsInPiles(const District* district) {
  return district && district->GetColorGroup() >= 0 && district->GetColorGroup() < DistrictCardPackView::kPiles &&
         district->GetGroupIndex() >= 0 && district->GetGroupIndex() < DistrictCardPackView::kCardsPerPile;
}

// Group 2, place 1 gives 2 * 3 + 1 = slot 7.
int SlotOf(const District* district) {
  return district->GetColorGroup() * DistrictCardPackView::kCardsPerPile + district->GetGroupIndex();
}

}  // namespace

bool DistrictPile::Store(const District* district) {
  if (!IsInPiles(district)) return false;
  slots_[static_cast<size_t>(SlotOf(district))] = district;
  return true;
}

DistrictCardPackView::DistrictCardPackView(const LuaGrid& grid) {
  for (int i = 0; i < kPiles; ++i) {
    Pile& pile = piles_[static_cast<size_t>(i)];
    pile.group = i;
    const float x = static_cast<float>(grid.kXInit + grid.kXSpace * i);
    for (int k = 0; k < kCardsPerPile; ++k) {
      pile.cards[static_cast<size_t>(k)] =
          StaticEntity2D::Create(kPileImages[i], TVec2(x, static_cast<float>(grid.kYInit + grid.kYSpace * k)));
    }
  }
}

DistrictCardPackView::~DistrictCardPackView() = default;

void DistrictCardPackView::AttachTo(const std::shared_ptr<KVEntity>& parent) {
  if (!parent) return;
  for (const Pile& pile : piles_) {
    for (const auto& card : pile.cards) {
      if (card) parent->AddChild(card, true);
    }
  }
}

void DistrictCardPackView::Clear() {
  pile_.Clear();
  for (Pile& pile : piles_) pile.count = 0;
}

// Add each district once after a Clear: a repeat overwrites its own slot but still raises the
// count. Store has checked the group by the time it indexes the piles.
void DistrictCardPackView::AddDistrict(const District* district) {
  if (!district) return;
  if (!pile_.Store(district)) {
    TraceLog("DistrictCardPackView: district %d belongs to no pile\n", district->GetId());
    return;
  }
  ++piles_[static_cast<size_t>(district->GetColorGroup())].count;
}

// The count decides, not the place: owning places 0 and 2 shows cards 0 and 1.
void DistrictCardPackView::UpdateVisibility() {
  for (Pile& pile : piles_) {
    for (int k = 0; k < kCardsPerPile; ++k) {
      if (const auto& card = pile.cards[static_cast<size_t>(k)]) card->SetVisible(k < pile.count);
    }
  }
}
