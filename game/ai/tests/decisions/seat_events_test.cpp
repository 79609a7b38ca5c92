// What the runners tell a screen's seat and what they let it hold: a
// computer opener's bidding held until the seat lets it start, every
// recorded bid, a human's counter-offer and the deal's events.
#include <vector>

#include "game/ai/auction_runner.h"
#include "game/ai/deal_runner.h"
#include "game/ai/human_seat.h"
#include "game/ai/tests/decisions/decision_fixture.h"
#include "game/rules/auction_command.h"
#include "game/rules/deal_command.h"
#include "game/rules/headless_controller.h"

namespace {

class SeatEventsTest : public DecisionFixture {
 protected:
  void Attach() {
    controller_ = std::make_unique<HeadlessController>(nullptr);
    controller_->SetModel(std::move(model_), false);
    game_ = controller_->GetModel();
    game_->SetCurrentPlayerId(0);
    for (int i = 0; i < game_->GetPlayerCount(); ++i) game_->GetPlayer(i)->GetData()->set_active(true);
  }
  Player* G(int seat) const { return game_->GetPlayer(seat); }

  std::unique_ptr<HeadlessController> controller_;
  GameModel* game_ = nullptr;
};

struct Bid {
  int slot;
  int amount;
};

// Holds a computer opener for some frames and notes the bids.
class HoldingSeat : public PassiveSeat {
 public:
  explicit HoldingSeat(int hold_frames) : hold_frames_(hold_frames) {}
  bool MayStartBidding(const AuctionCommand&, int opening_bid) override {
    openings.push_back(opening_bid);
    return static_cast<int>(openings.size()) > hold_frames_;
  }
  void OnBidPlaced(const AuctionCommand&, const Player& bidder, int amount) override {
    bids.push_back({bidder.GetIndex(), amount});
  }
  std::vector<int> openings;
  std::vector<Bid> bids;

 private:
  int hold_frames_;
};

TEST_F(SeatEventsTest, AComputerOpenersBiddingWaitsForTheSeatAndEveryBidIsTold) {
  SetMoney(0, 2500 + 1000);
  SetMoney(1, 2500 + 50000);
  Attach();
  AuctionCommand auction(controller_.get());
  auction.Init(kAuctionDeclinedOrChosen, true, game_->GetDistrictById(8), 0);
  HoldingSeat seat(40);
  AuctionRunner runner(auction, &seat);
  int frames = 0;
  for (; frames < 40; ++frames) {
    EXPECT_FALSE(runner.Step(HeadlessController::kFrameMs));
    EXPECT_EQ(runner.silence_ms(), 0u) << "no clock before the start";
  }
  EXPECT_TRUE(seat.bids.empty());
  int bidding_frames = 0;
  while (!runner.Step(HeadlessController::kFrameMs)) ++bidding_frames;
  // Asked every held frame with the one opening bid, then once more.
  ASSERT_EQ(seat.openings.size(), 41u);
  for (int opening : seat.openings) EXPECT_EQ(opening, seat.openings.front());
  EXPECT_GT((bidding_frames + 1) * 16, static_cast<int>(AuctionRunner::kCloseAfterMs));
  // Each bid tops the last, and the last told is the result.
  ASSERT_FALSE(seat.bids.empty());
  for (size_t i = 1; i < seat.bids.size(); ++i) EXPECT_GT(seat.bids[i].amount, seat.bids[i - 1].amount);
  EXPECT_EQ(auction.GetWinner(), seat.bids.back().slot);
  EXPECT_EQ(auction.GetPrice(), seat.bids.back().amount);
}

struct Event {
  DealEvent event;
  int from;
  int to;
};

// Humans on both sides: the initiator offers a district for money, and
// every offer on the table is countered.
class CounteringSeat : public PassiveSeat {
 public:
  SeatAnswer ComposeOffer(const DealCommand&, Player& initiator, Player&, DealOfferPair& pair) override {
    pair.First().AddDistrict(initiator.GetDistricts().front());
    pair.Second().SetMoney(500);
    return SeatAnswer::kYes;
  }
  bool CounterOffer(const DealCommand&, Player&, DealOfferPair& pair) override {
    pair.Second().SetMoney(pair.Second().GetMoney() + 100);
    return true;
  }
  void OnDealEvent(const DealCommand&, DealEvent event, const Player* from, const Player* to,
                   const DealOfferPair& table) override {
    events.push_back({event, from ? from->GetIndex() : -1, to ? to->GetIndex() : -1});
    money.push_back(table.Second().GetMoney());
  }
  std::vector<Event> events;
  std::vector<int> money;
};

TEST_F(SeatEventsTest, CounterOffersAlternateTheSidesUntilTheExchangesRunOut) {
  MakeGame(2, {0, 1});
  Give(0, {3});
  Attach();
  DealCommand deal(controller_.get());
  CounteringSeat seat;
  DealRunner runner(deal, &seat);
  int frames = 0;
  while (!runner.Step(HeadlessController::kFrameMs) && frames < 100) ++frames;
  ASSERT_EQ(seat.events.size(), 2u + DealRunner::kMaxExchanges);
  EXPECT_EQ(seat.events.front().event, DealEvent::kPartner);
  EXPECT_EQ(seat.events[1].event, DealEvent::kOffer);
  for (int i = 1; i <= DealRunner::kMaxExchanges; ++i) {
    const Event& e = seat.events[i];
    if (i > 1) {
      EXPECT_EQ(e.event, DealEvent::kCounter) << i;
    }
    // Side A is the initiator on odd exchanges, the partner on even ones.
    EXPECT_EQ(e.from, (i - 1) % 2) << i;
    EXPECT_EQ(e.to, i % 2) << i;
    // Each counter-offer is the table that was sent.
    EXPECT_EQ(seat.money[i], 500 + 100 * (i - 1)) << i;
  }
  EXPECT_EQ(seat.events.back().event, DealEvent::kExchangesSpent);
  EXPECT_TRUE(deal.GetNoAgreement());
  EXPECT_TRUE(game_->GetTransactionCart().Empty());
}

// The partner accepts or refuses what it is offered.
class AnsweringSeat : public CounteringSeat {
 public:
  explicit AnsweringSeat(SeatAnswer answer) : answer_(answer) {}
  bool CounterOffer(const DealCommand&, Player&, DealOfferPair&) override { return false; }
  SeatAnswer AcceptsOffer(const DealCommand&, Player&, const DealOfferPair&) override { return answer_; }

 private:
  SeatAnswer answer_;
};

TEST_F(SeatEventsTest, AnAnswerIsToldByTheAnsweringSide) {
  for (SeatAnswer answer : {SeatAnswer::kYes, SeatAnswer::kNo}) {
    MakeGame(2, {0, 1});
    Give(0, {3});
    SetMoney(1, 5000);
    Attach();
    DealCommand deal(controller_.get());
    AnsweringSeat seat(answer);
    DealRunner runner(deal, &seat);
    while (!runner.Step(HeadlessController::kFrameMs)) {
    }
    ASSERT_EQ(seat.events.size(), 3u);
    const Event& last = seat.events.back();
    EXPECT_EQ(last.event, answer == SeatAnswer::kYes ? DealEvent::kAccept : DealEvent::kRefuse);
    EXPECT_EQ(last.from, 1);
    EXPECT_EQ(last.to, 0);
    EXPECT_EQ(deal.GetNoAgreement(), answer == SeatAnswer::kNo);
    EXPECT_EQ(game_->GetTransactionCart().Empty(), answer == SeatAnswer::kNo);
  }
}

// The deal screen lays a rent still due on a human initiator's side as the
// amount to negotiate: a seat answered without the screen offers the same,
// so that the partner rates one offer in both.
class OfferingSeat : public PassiveSeat {
 public:
  SeatAnswer ComposeOffer(const DealCommand&, Player&, Player&, DealOfferPair& pair) override {
    pair.First().SetMoney(300);
    return SeatAnswer::kYes;
  }
  void OnDealEvent(const DealCommand&, DealEvent event, const Player*, const Player*,
                   const DealOfferPair& table) override {
    if (event == DealEvent::kOffer) adjustment = table.First().GetAdjustment();
  }
  int adjustment = -1;
};

TEST_F(SeatEventsTest, AHumansOfferOnARentDueCarriesTheRentAsTheAmountToNegotiate) {
  for (int rent : {0, 700}) {
    MakeGame(2, {0});
    Give(1, {3});
    Attach();
    G(0)->GetData()->set_board_position(static_cast<uint32_t>(game_->GetDistrictById(3)->GetPosition()));
    game_->SetRentDue(rent);
    DealCommand deal(controller_.get());
    OfferingSeat seat;
    DealRunner runner(deal, &seat);
    for (int frames = 0; frames < 1000 && !runner.Step(HeadlessController::kFrameMs); ++frames) {
    }
    EXPECT_EQ(deal.GetPartner(), G(1)) << rent;
    EXPECT_EQ(seat.adjustment, rent);
  }
}

}  // namespace
