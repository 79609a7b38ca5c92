/*
 * Supplies the passive seat's fixed answers; none of them is kNotYet, so a runner that asks gets
 * its answer on the first call.
 */
#include "game/ai/human_seat.h"

HumanSeat::~HumanSeat() = default;

void HumanSeat::OnAuctionOpened(const AuctionCommand&) {}

int PassiveSeat::OpeningBid(const AuctionCommand&, Player&) { return 10; }
bool PassiveSeat::WantsToBid(const AuctionCommand&, Player&, int, int) { return false; }
SeatAnswer PassiveSeat::ChooseDealPartner(const DealCommand&, Player&, const std::vector<Player*>&,
                                          Player*&) {
  return SeatAnswer::kNo;
}
SeatAnswer PassiveSeat::ComposeOffer(const DealCommand&, Player&, Player&, DealOfferPair&) {
  return SeatAnswer::kNo;
}
SeatAnswer PassiveSeat::AcceptsOffer(const DealCommand&, Player&, const DealOfferPair&) {
  return SeatAnswer::kNo;
}

PassiveSeat& NoSeat() {
  // Built on the first call and shared afterwards; the class has no data members to keep apart.
  static PassiveSeat seat;
  return seat;
}
