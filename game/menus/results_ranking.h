#pragma once
// The results screen's order of players: every active player before every
// bankrupt one, whatever the worth (a negative worth is still a player in
// the game); active players by descending worth, then by seat; bankrupt
// players by seat. Equal worths go to the lower seat, as the simulator
// picks its winner.
#include <cstdint>
#include <vector>

namespace menus {

struct RankedSeat {
  bool active = true;
  int32_t worth = 0;
  int seat = 0;
};

// The seats in row order.
std::vector<int> RankSeats(std::vector<RankedSeat> seats);

}  // namespace menus
