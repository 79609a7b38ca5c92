// The computer players' orders of district lists.
#include "game/ai/district_sorts.h"
#include "game/ai/tests/ai_fixture.h"
#include "game/rules/district_queries.h"
#include "game/rules/rule_state.h"

namespace {

using DistrictSortsTest = AIFixture;

// Runs each sort over the same five districts and compares the resulting ids. One list is sorted
// again and again, so each sort starts from the order the previous one left.
std::vector<int> Ids(const DistrictList& list) {
  std::vector<int> ids;
  for (const District* d : list) ids.push_back(d->GetId());
  return ids;
}

TEST_F(DistrictSortsTest, SortsKeepIdOrderOnTies) {
  Put(3, kResidentialDouble);
  Put(5, kResidentialDouble);
  Put(8, kResidential);
  Put(9, kSewagePlant);
  Put(9, kResidentialTour);
  const uint32_t mask = DistrictIdsMask({2, 3, 5, 8, 9});
  DistrictList list = GetDistricts(model_.get(), mask);
  // Current rents: 2 -> 60, 3 -> 600, 5 -> 1000, 8 -> 700, 9 -> 140 (the
  // hazard cancels its residential units).
  SortByRentDescending(list);
  // The rents read 1000, 700, 600, 140 and 60 in this order.
  EXPECT_EQ(Ids(list), (std::vector<int>{5, 8, 3, 9, 2}));
  SortByRentAscending(list);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 9, 3, 8, 5}));
  SortByIdDescending(list);
  EXPECT_EQ(Ids(list), (std::vector<int>{9, 8, 5, 3, 2}));
  SortByIdAscending(list);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 3, 5, 8, 9}));
  // The value sort also needs a computer player, here player 0, whose valuation ranks the
  // districts; only the first place is checked.
  SortByDistrictValue(list, *Ai(0));
  EXPECT_EQ(Ids(list).front(), 9) << "the dearest district with the most on it";
}

}  // namespace
