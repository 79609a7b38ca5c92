/*
 * Builds the card list of a game and numbers the cards by their position in it. Build publishes
 * the list through a global while the two creation functions register their cards, so the
 * rent-dodge card must come first to get id 0. The list owns its cards until Free deletes both.
 */
#include "game/rules/card_registry.h"

#include "game/rules/board_tables.h"
#include "game/rules/card.h"
#include "game/rules/debug_log.h"

namespace {

// Process-wide state of the builder (the rules run on the main thread only).
CardList* g_under_construction = nullptr;
size_t g_expected_count = 0;
int g_first_chance_card_id = 1;

}  // namespace

CardList* CardRegistry::Build() {
  // A build started inside another one gets nullptr.
  if (g_under_construction != nullptr) return nullptr;
  auto* list = new CardList();
  if (g_expected_count > 0) list->reserve(g_expected_count);
  g_under_construction = list;
  RegisterRentDodgeCard();
  CreateChanceCards();
  // The first build runs without a limit and its size becomes the limit for later ones.
  if (g_expected_count == 0) g_expected_count = list->size();
  g_under_construction = nullptr;
  return list;
}

bool CardRegistry::Register(Card* card) {
  CardList* list = g_under_construction;
  if (list == nullptr || (g_expected_count > 0 && list->size() >= g_expected_count)) {
    // Nobody would own the card: free it rather than leak it.
    Log(kLogError, "Card %s registered outside a build", card ? card->GetNameKey().c_str() : "");
    delete card;
    return false;
  }
  card->SetId(static_cast<int>(list->size()));
  list->push_back(card);
  return true;
}

void CardRegistry::Free(CardList* list) {
  if (list == nullptr) return;
  for (Card* card : *list) delete card;
  delete list;
}

int CardRegistry::GetFirstChanceCardId() { return g_first_chance_card_id; }

void RegisterRentDodgeCard() { CardRegistry::Register(new RentDodgeCard()); }

void CreateChanceCards() {
  for (int i = 0; i < kChanceCardCount; ++i) {
    const ChanceCardRow& row = kChanceCardTable[i];
    auto* card = new ChanceCard(row.type, row.key, row.category);
    // Read before Register, which deletes a card it refuses.
    const int id = g_under_construction ? static_cast<int>(g_under_construction->size()) : -1;
    if (CardRegistry::Register(card) && i == 0) g_first_chance_card_id = id;
  }
}
