/*
 * Constructors fix a card's type, name key and category; id and holder stay -1 until SetId and
 * SetHolder are called.
 */
#include "game/rules/card.h"

#include <utility>

Card::Card(int type, std::string name_key, int category)
    : type_(type), name_key_(std::move(name_key)), category_(category) {}
Card::~Card() = default;

ChanceCard::ChanceCard(int type, std::string name_key, int category)
    : Card(type, std::move(name_key), category) {
  (void)reserved_;
}
ChanceCard::~ChanceCard() = default;

RentDodgeCard::RentDodgeCard() : Card(kCardRentDodge, "RentDodge", 1) {}
RentDodgeCard::~RentDodgeCard() = default;
