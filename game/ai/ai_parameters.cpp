#include "game/ai/ai_parameters.h"

#include <cstddef>

// The shipped tuning. Each value is read against the tree that uses it:
// a factor of a price or value is a plain ratio; a threshold is money
// (a player starts with 37700). The script asset that ships the same values
// is compared against this record, so change both together.
//
// Every value is chosen, not measured, unless its comment gives the paired
// self-play comparison that tested it (kestrane-sim --paired, see README):
// a candidate seat with one value changed against three shipped seats, the
// same seeds with the candidate at each seat in turn. A change is kept only
// when the candidate's 95% interval of its win share lies above 25%.
namespace {

constexpr AIParameters kShipped = {
    // Jail: try for doubles while fewer than 4 districts are still unowned
    // (little left to buy, so staying in is cheap); with less money than
    // 5000 the bail is kept.
    /*ParInJail01=*/4.0f,
    /*ParInJail02=*/5000.0f,
    // Taxi: ride away from the industry tax when short of 5000; ride away
    // from a rent above 1000 that beats the opponents' average rent.
    /*ParTaxi01=*/5000.0f,
    /*ParTaxi02=*/1000.0f,
    // Not read by any tree; kept neutral.
    /*ParUnowned01=*/1.0f,
    // Auction space: put a district up when the buying power covers this
    // multiple of its price (tower, stadium, skyscraper, pair, Big Shot's
    // dark blue and green): the dearer the prize, the more bidding is
    // expected against it.
    /*ParAucSp01=*/1.5f,
    /*ParAucSp02=*/1.25f,
    /*ParAucSp03=*/1.25f,
    /*ParAucSp04=*/1.1f,
    /*ParAucSp05=*/1.5f,
    // Opening bid: with more than twice the price to spend, open at half of
    // the price. Chosen: a seat opening at 1.5 won 24.8% [23.8%, 25.8%]
    // (kestrane-sim --paired --games 1200 --seed 100000, 4800 games).
    /*ParBid01=*/2.0f,
    // Offering for a wanted district: the share of its value given in
    // return (Generous, Average, Hard). ParOffer01 was 1.2: a seat at 1.2
    // against three at 1.05 won 22.5% [21.4%, 23.6%] (kestrane-sim
    // --paired --games 1200 --seed 100000, 4800 games), so 1.05 stays.
    /*ParOffer01=*/1.05f,
    /*ParOffer02=*/1.0f,
    /*ParOffer03=*/0.85f,
    // Clearing a rent: the share of the rent given in return. Chosen: a
    // Generous seat at 1.0 won 25.8% [24.9%, 26.6%] (kestrane-sim --paired
    // --games 1200 --seed 100000), not enough to change.
    /*ParClear01=*/1.2f,
    /*ParClear02=*/1.0f,
    /*ParClear03=*/0.9f,
    // Emergency: the debt is a negative balance, so a negative factor turns
    // it into the positive value of districts handed over for the money
    // owed: Generous gives land worth the whole debt, Hard a little more
    // than half of it.
    /*ParEmergency01=*/-1.0f,
    /*ParEmergency02=*/-0.8f,
    /*ParEmergency03=*/-0.6f,
    // Answering an offer: how the partner's gain is weighed against the
    // AI's own (a Hard bargainer wants more for what it gives).
    /*ParReceived01=*/0.8f,
    /*ParReceived02=*/1.0f,
    /*ParReceived03=*/1.2f,
    // Answering a counter-offer: a little closer to even, as the AI opened.
    /*ParCounter01=*/0.9f,
    /*ParCounter02=*/1.0f,
    /*ParCounter03=*/1.1f,
    // Printed by the build tree beside its fixed limit of 3 industrial units.
    /*ParBuildType01=*/3.0f,
    // Negative balance: mortgage while any unmortgaged district is left
    // before trying a deal or giving up. Chosen: a seat at 2 (a deal or
    // bankruptcy with two districts left) won 25.1% [25.0%, 25.2%], the
    // same (kestrane-sim --paired --games 1200 --seed 100000).
    /*ParNegBal01=*/0.0f,
    // Reserves by risk strategy (NoRisk, LowRisk, HighRisk); the trees read
    // only the common reserve ParBuyPow04, kept back from buying, bidding
    // and building. ParBuyPow04 was 2500: a seat at 1000 won 26.4%
    // [25.3%, 27.5%] (kestrane-sim --paired --games 1200 --seed 100000)
    // and 26.7% [25.6%, 27.7%] on other seeds (--seed 200000), 4800 games
    // each; at 500 26.5% [25.3%, 27.6%], at 5000 21.4% [20.4%, 22.5%].
    /*ParBuyPow01=*/4000.0f,
    /*ParBuyPow02=*/2500.0f,
    /*ParBuyPow03=*/1000.0f,
    /*ParBuyPow04=*/1000.0f,
    // District value, as multiples of the price: a district that completes
    // the tower, the stadium, the skyscraper or pairs a group...
    /*ParDisValue01=*/1.0f,
    /*ParDisValue02=*/0.5f,
    /*ParDisValue03=*/0.75f,
    /*ParDisValue04=*/0.25f,
    // ...and the Big Shot's and the Schemer's extra for tower and stadium.
    /*ParDisValue05=*/0.5f,
    /*ParDisValue06=*/0.25f,
    // Amounts added with the price for what already stands there: a
    // railroad, the tower and a stadium at their build cost, a bonus piece.
    /*ParDisValue07=*/500.0f,
    /*ParDisValue08=*/7000.0f,
    /*ParDisValue09=*/2000.0f,
    /*ParDisValue10=*/500.0f,
    // The Eager player's and the lagging player's extra, times the price.
    /*ParDisValue11=*/0.1f,
    /*ParDisValue12=*/0.2f,
};

static_assert(sizeof(AIParameters) == kAIParameterCount * sizeof(float),
              "AIParameters must stay a plain record of 44 floats");

constexpr const char* kNames[kAIParameterCount] = {
    "ParInJail01",    "ParInJail02",    "ParTaxi01",      "ParTaxi02",      "ParUnowned01",
    "ParAucSp01",     "ParAucSp02",     "ParAucSp03",     "ParAucSp04",     "ParAucSp05",
    "ParBid01",       "ParOffer01",     "ParOffer02",     "ParOffer03",     "ParClear01",
    "ParClear02",     "ParClear03",     "ParEmergency01", "ParEmergency02", "ParEmergency03",
    "ParReceived01",  "ParReceived02",  "ParReceived03",  "ParCounter01",   "ParCounter02",
    "ParCounter03",   "ParBuildType01", "ParNegBal01",    "ParBuyPow01",    "ParBuyPow02",
    "ParBuyPow03",    "ParBuyPow04",    "ParDisValue01",  "ParDisValue02",  "ParDisValue03",
    "ParDisValue04",  "ParDisValue05",  "ParDisValue06",  "ParDisValue07",  "ParDisValue08",
    "ParDisValue09",  "ParDisValue10",  "ParDisValue11",  "ParDisValue12",
};

// Walking the record by position through member pointers keeps the access
// free of pointer arithmetic across members.
constexpr float AIParameters::* kMembers[kAIParameterCount] = {
    &AIParameters::ParInJail01,    &AIParameters::ParInJail02,    &AIParameters::ParTaxi01,
    &AIParameters::ParTaxi02,      &AIParameters::ParUnowned01,   &AIParameters::ParAucSp01,
    &AIParameters::ParAucSp02,     &AIParameters::ParAucSp03,     &AIParameters::ParAucSp04,
    &AIParameters::ParAucSp05,     &AIParameters::ParBid01,       &AIParameters::ParOffer01,
    &AIParameters::ParOffer02,     &AIParameters::ParOffer03,     &AIParameters::ParClear01,
    &AIParameters::ParClear02,     &AIParameters::ParClear03,     &AIParameters::ParEmergency01,
    &AIParameters::ParEmergency02, &AIParameters::ParEmergency03, &AIParameters::ParReceived01,
    &AIParameters::ParReceived02,  &AIParameters::ParReceived03,  &AIParameters::ParCounter01,
    &AIParameters::ParCounter02,   &AIParameters::ParCounter03,   &AIParameters::ParBuildType01,
    &AIParameters::ParNegBal01,    &AIParameters::ParBuyPow01,    &AIParameters::ParBuyPow02,
    &AIParameters::ParBuyPow03,    &AIParameters::ParBuyPow04,    &AIParameters::ParDisValue01,
    &AIParameters::ParDisValue02,  &AIParameters::ParDisValue03,  &AIParameters::ParDisValue04,
    &AIParameters::ParDisValue05,  &AIParameters::ParDisValue06,  &AIParameters::ParDisValue07,
    &AIParameters::ParDisValue08,  &AIParameters::ParDisValue09,  &AIParameters::ParDisValue10,
    &AIParameters::ParDisValue11,  &AIParameters::ParDisValue12,
};

bool InRange(int index) { return index >= 0 && index < kAIParameterCount; }

}  // namespace

const AIParameters& ShippedAIParameters() { return kShipped; }

const char* AIParameterName(int index) { return InRange(index) ? kNames[index] : nullptr; }

float* AIParameterAt(AIParameters& parameters, int index) {
  return InRange(index) ? &(parameters.*kMembers[index]) : nullptr;
}

const float* AIParameterAt(const AIParameters& parameters, int index) {
  return InRange(index) ? &(parameters.*kMembers[index]) : nullptr;
}
