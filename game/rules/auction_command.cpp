/*
 * Carries an auction's terms from Init to the bidding and its results back.
 */
#include "game/rules/auction_command.h"

AuctionCommand::AuctionCommand(KestraneController* controller) : GameCommand(controller, false) {}
AuctionCommand::~AuctionCommand() = default;

void AuctionCommand::Init(int mode, bool open, District* district, int starting_value) {
  mode_ = mode;
  open_ = open;
  district_ = district;
  starting_value_ = starting_value;
}

std::string AuctionCommand::ToString() const { return "START_AUCTION_COMMAND"; }

// Overwrites winner and price, so bidding results must be set after this.
void AuctionCommand::Apply() {
  winner_ = 0;
  price_ = 1000;
}
