/*
 * Checks the card list that CardRegistry builds: the rent dodge card at index 0, the chance cards
 * after it, ids equal to indexes and no holder at first. Each test hands its lists back through
 * Free.
 */
#include "game/rules/card.h"

#include <gtest/gtest.h>

#include "game/rules/card_registry.h"

namespace {

TEST(Cards, ListHoldsTheRentDodgeCardAndTheDeckInTableOrder) {
  CardList* list = CardRegistry::Build();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 26u);
  EXPECT_EQ((*list)[0]->GetNameKey(), "RentDodge");
  EXPECT_EQ((*list)[0]->GetType(), 0);
  EXPECT_EQ((*list)[0]->GetCategory(), 1);
  // Chance cards start at index 1, so index 11 is the eleventh of them.
  EXPECT_EQ((*list)[11]->GetNameKey(), "chance.middleton");
  EXPECT_EQ((*list)[11]->GetType(), 9);
  EXPECT_EQ((*list)[11]->GetCategory(), 1);
  for (size_t i = 0; i < list->size(); ++i) {
    EXPECT_EQ((*list)[i]->GetId(), static_cast<int>(i));
    EXPECT_EQ((*list)[i]->GetHolder(), -1);
  }
  EXPECT_NE(dynamic_cast<RentDodgeCard*>((*list)[0]), nullptr);
  EXPECT_NE(dynamic_cast<ChanceCard*>((*list)[25]), nullptr);
  EXPECT_EQ(CardRegistry::GetFirstChanceCardId(), 1);
  CardRegistry::Free(list);
}

TEST(Cards, TwoListsAreIndependent) {
  CardList* a = CardRegistry::Build();
  CardList* b = CardRegistry::Build();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  (*a)[3]->SetHolder(2);
  EXPECT_EQ((*b)[3]->GetHolder(), -1);
  CardRegistry::Free(a);
  // Read after the first list is freed, so cards shared between the lists would show up here.
  EXPECT_EQ((*b)[24]->GetNameKey(), "chance.budget");
  CardRegistry::Free(b);
}

TEST(Cards, RegisteringOutsideABuildIsRefused) {
  EXPECT_FALSE(CardRegistry::Register(new RentDodgeCard()));  // freed, not leaked
}

}  // namespace
