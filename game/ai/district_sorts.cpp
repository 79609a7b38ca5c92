/*
 * Orders district lists in place by rent, value or id. Each public function leaves an empty list
 * alone and otherwise passes a key and a comparison to SortByKey, which sorts key and pointer
 * pairs and writes the pointers back.
 */
#include "game/ai/district_sorts.h"

#include <algorithm>
#include <utility>

#include "game/ai/ai.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"

namespace {

// Keys are computed once per district: a district's value walks the whole
// board, and a comparison sort would ask for it many times over.
template <typename Key, typename Less>
void SortByKey(DistrictList& districts, Key key, Less less) {
  using KeyType = decltype(key(districts.front()));
  std::vector<std::pair<KeyType, District*>> keyed;
  keyed.reserve(districts.size());
  for (District* d : districts) keyed.emplace_back(key(d), d);
  // The comparison sees only the keys and must be strict, so that equal keys count as ties. Rents
  // 50, 80, 50 for districts A, B, C come out descending as B, A, C.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [&](const auto& a, const auto& b) { return less(a.first, b.first); });
  for (std::size_t i = 0; i < keyed.size(); ++i) districts[i] = keyed[i].second;
}

}  // namespace

void SortByRentDescending(DistrictList& districts) {
  if (districts.empty()) return;
  SortByKey(districts, CurrentRent, [](int a, int b) { return a > b; });
}

void SortByRentAscending(DistrictList& districts) {
  if (districts.empty()) return;
  SortByKey(districts, CurrentRent, [](int a, int b) { return a < b; });
}

// The value depends on whose AI is asked, so the same list can come out differently for two
// players.
void SortByDistrictValue(DistrictList& districts, const AI& ai) {
  if (districts.empty()) return;
  SortByKey(
      districts, [&](District* d) { return ai.DistrictValue(d); },
      [](float a, float b) { return a > b; });
}

void SortByIdDescending(DistrictList& districts) {
  if (districts.empty()) return;
  SortByKey(
      districts, [](const District* d) { return d->GetId(); }, [](int a, int b) { return a > b; });
}

void SortByIdAscending(DistrictList& districts) {
  if (districts.empty()) return;
  SortByKey(
      districts, [](const District* d) { return d->GetId(); }, [](int a, int b) { return a < b; });
}
