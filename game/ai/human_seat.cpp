#include "game/ai/human_seat.h"


HumanSeat::~HumanSeat() = default;

void HumanSeat::OnAuctionOpened(const AuctionCommand&) {}

int PassiveSeat::OpeningBid(const AuctionCommand&, Player&) { return 10; }
bool PassiveSeat::WantsToBid(const AuctionCommand&, Player&, int, int) { return false; }
Player* PassiveSeat::ChooseDealPartner(const DealCommand&, Player&, const std::vector<Player*>&) {
  return nullptr;
}
bool PassiveSeat::ComposeOffer(const DealCommand&, Player&, Player&, DealOfferPair&) {
  return false;
}
bool PassiveSeat::AcceptsOffer(const DealCommand&, Player&, const DealOfferPair&) { return false; }

PassiveSeat& NoSeat() {
  static PassiveSeat seat;
  return seat;
}
