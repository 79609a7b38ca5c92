/*
 * Sorts its own copy of the seats and returns only their numbers; the final comparison by seat
 * fixes the order of ties, which std::sort leaves open.
 */
#include "game/menus/results_ranking.h"

#include <algorithm>

namespace menus {

std::vector<int> RankSeats(std::vector<RankedSeat> seats) {
  std::sort(seats.begin(), seats.end(), [](const RankedSeat& a, const RankedSeat& b) {
    if (a.active != b.active) return a.active;
    if (a.active && a.worth != b.worth) return a.worth > b.worth;
    return a.seat < b.seat;
  });
  std::vector<int> order;
  order.reserve(seats.size());
  for (const RankedSeat& seat : seats) order.push_back(seat.seat);
  return order;
}

}  // namespace menus
