#pragma once
// Builds the card list of a game: id 0 the rent-dodge card, ids 1..25 the
// chance cards in table order.
#include <vector>

class Card;

using CardList = std::vector<Card*>;

class CardRegistry {
 public:
  // A new list of 26 cards owned by the caller (free it with Free); nullptr
  // while another build is under way.
  static CardList* Build();
  // Gives the card the next id and appends it to the list under construction;
  // outside a build (or past the expected count) the card is deleted and the
  // result is false.
  static bool Register(Card* card);
  // Deletes every card of the list and the list.
  static void Free(CardList* list);
  // Id of the first chance card, written by every build (1).
  static int GetFirstChanceCardId();
};

void RegisterRentDodgeCard();
void CreateChanceCards();
