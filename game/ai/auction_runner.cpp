#include "game/ai/auction_runner.h"

#include "game/ai/ai.h"
#include "game/ai/auction_decision.h"
#include "game/ai/human_seat.h"
#include "game/rules/auction_command.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"

namespace {

bool IsBiddingSeat(const Player* player) { return player != nullptr && player->IsActive(); }

}  // namespace

// [AuctionBook]

int AuctionBook::BidStep(int highest, bool has_bidder) {
  if (!has_bidder || highest < 50) return 40;
  if (highest < 500) return 50;
  if (highest < 2000) return 100;
  if (highest < 5000) return 200;
  if (highest < 10000) return 500;
  return 1000;
}

int AuctionBook::NextBid() const {
  const bool has_bidder = highest_slot_ >= 0;
  const int highest = highest_bid();
  const int step = BidStep(highest, has_bidder);
  int base = highest / step * step;
  if (base <= 0) base = 10;
  return base + step;
}

void AuctionBook::Start(int opener_slot, int opening_bid) {
  bids_.fill(0);
  highest_slot_ = -1;
  if (opener_slot >= 0 && opener_slot < kMaxPlayers) {
    bids_[opener_slot] = opening_bid;
    highest_slot_ = opener_slot;
  }
}

void AuctionBook::Record(int slot, int amount) {
  if (slot < 0 || slot >= kMaxPlayers) return;
  bids_[slot] = amount;
  highest_slot_ = slot;
}

// [AuctionRunner]

AuctionRunner::AuctionRunner(AuctionCommand& command, HumanSeat* humans)
    : command_(command), humans_(humans != nullptr ? humans : &NoSeat()), opening_(HumanSeat::kBidNotYet) {}

AuctionRunner::~AuctionRunner() = default;

void AuctionRunner::Open() {
  opened_ = true;
  GameModel* model = command_.GetModel();
  if (model == nullptr || command_.GetDistrict() == nullptr) {
    Finish(true);
    return;
  }
  // Every active computer player bids through its own decision, asked in
  // seat order (never in pointer order, so the game does not depend on
  // where the players were allocated).
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    Player* player = model->GetPlayer(i);
    if (!IsBiddingSeat(player)) continue;
    if (AI* ai = ComputerPlayerOf(player)) {
      computers_.push_back({player, ai->BeginAuctionDecision(command_.GetDistrict())});
    }
  }
  humans_->OnAuctionOpened(command_);
}

bool AuctionRunner::StartBidding() {
  Player* opener = command_.GetCurrentPlayer();
  if (opening_ == HumanSeat::kBidNotYet) {
    int opening = command_.GetStartingValue();
    if (command_.GetMode() != kAuctionBankruptcy) {
      if (AI* ai = ComputerPlayerOf(opener)) {
        opening = ai->auction_decision().StartingBid();
      } else if (opener != nullptr) {
        opening = humans_->OpeningBid(command_, *opener);
        if (opening == HumanSeat::kBidNotYet) return false;
        // Only an auction that allows it can be given up.
        if (opening < 0 && command_.IsOpen()) {
          Finish(true);
          return true;
        }
        if (opening < 10) opening = 10;
      }
    }
    opening_ = opening;
  }
  // A computer player's opening waits until the humans' seat lets it go.
  if (ComputerPlayerOf(opener) != nullptr && !humans_->MayStartBidding(command_, opening_)) return false;
  const int opener_slot = IsBiddingSeat(opener) ? opener->GetIndex() : -1;
  book_.Start(opener_slot, opening_);
  bidding_ = true;
  clock_ms_ = 0;
  last_bid_ms_ = 0;
  return true;
}

bool AuctionRunner::PlaceBid(Player* bidder) {
  const int amount = book_.NextBid();
  // A declined district is bid for with what the bidder is worth; a
  // bankrupt player's district with cash only.
  const int limit = command_.GetMode() == kAuctionBankruptcy ? bidder->GetMoney()
                                                               : bidder->GetWorth();
  if (limit < amount) return false;
  book_.Record(bidder->GetIndex(), amount);
  last_bid_ms_ = clock_ms_;
  for (Bidder& computer : computers_) computer.decision->OnHumanBid(bidder);
  humans_->OnBidPlaced(command_, *bidder, amount);
  return true;
}

void AuctionRunner::ComputerStep(uint32_t elapsed_ms) {
  if (computers_.empty()) return;
  const int highest = book_.highest_slot();
  const int next_bid = book_.NextBid();
  for (Bidder& computer : computers_) computer.decision->ElapseTime(static_cast<int>(elapsed_ms));
  Bidder& asked = computers_[turn_];
  const bool is_highest = asked.player->GetIndex() == highest;
  if (asked.decision->WantsToBid(is_highest, next_bid)) PlaceBid(asked.player);
  turn_ = (turn_ + 1) % computers_.size();
}

void AuctionRunner::HumanStep() {
  GameModel* model = command_.GetModel();
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    Player* player = model->GetPlayer(i);
    if (!IsBiddingSeat(player) || ComputerPlayerOf(player) != nullptr) continue;
    if (i == book_.highest_slot()) continue;
    const int next_bid = book_.NextBid();
    const int limit = command_.GetMode() == kAuctionBankruptcy ? player->GetMoney()
                                                                 : player->GetWorth();
    if (next_bid <= limit && humans_->WantsToBid(command_, *player, next_bid, limit)) {
      PlaceBid(player);
    }
  }
}

void AuctionRunner::Finish(bool returned) {
  finished_ = true;
  const int winner = returned ? -1 : book_.highest_slot();
  if (winner < 0) {
    command_.SetWinner(-1);
    command_.SetPrice(0);
    command_.SetNoSale(true);
    return;
  }
  command_.SetWinner(winner);
  command_.SetPrice(book_.highest_bid());
  command_.SetNoSale(false);
}

bool AuctionRunner::Step(uint32_t elapsed_ms) {
  if (finished_) return true;
  if (!opened_) {
    Open();
    if (finished_) return true;
  }
  // The opener's bid comes first; the clock runs from it.
  if (!bidding_) {
    if (!StartBidding()) return false;
    if (finished_) return true;
  }
  clock_ms_ += elapsed_ms;
  // The humans' presses were made before this frame, at the price then on
  // show: they come before the count closes the auction and before any
  // computer bids in this frame.
  HumanStep();
  if (clock_ms_ - last_bid_ms_ > kCloseAfterMs) {
    Finish(false);
    return true;
  }
  ComputerStep(elapsed_ms);
  return false;
}
