// The computer phases of the headless driver: the auction cycle, the deal
// exchange and the questions a decision cannot answer.
#include "game/ai/auction_runner.h"
#include "game/ai/computer_choice_policy.h"
#include "game/ai/deal_runner.h"
#include "game/ai/human_seat.h"
#include "game/ai/tests/decisions/decision_fixture.h"
#include "game/rules/headless_controller.h"
#include "game/rules/model_commands.h"

namespace {

// Steps single commands against the real computer policy, without the controller's own loop. A
// test sets up its position first and calls Attach last, because Attach hands the model to the
// controller and leaves model_ null; fixture helpers that go through model_ cannot be used after
// it. From then on the position is read through game_.
class ComputerPolicyTest : public DecisionFixture {
 protected:
  // A controller over the fixture's model, not started: the commands under
  // test are stepped by hand.
  void Attach() {
    controller_ = std::make_unique<HeadlessController>(&policy_);
    controller_->SetModel(std::move(model_), false);
    model_.reset();
    game_ = controller_->GetModel();
    // Start is never called here, so the current player and the active flags have to be set by
    // hand.
    game_->SetCurrentPlayerId(0);
    for (int i = 0; i < game_->GetPlayerCount(); ++i) game_->GetPlayer(i)->GetData()->set_active(true);
  }
  // Polls the policy like the headless driver, one 16 ms frame at a time;
  // the frames it took, or -1 when it never answered.
  template <class T>
  int Poll(T& command, int max_frames = 100000) {
    ChoicePoll poll;
    // Marks the question as one for a computer seat; the last test of this file clears it to get
    // the path of a human seat.
    poll.computer = true;
    poll.elapsed_ms = HeadlessController::kFrameMs;
    // Frames count from 1, so the result times 16 is the game time used up to and including the
    // answering frame. The default limit amounts to 1600 seconds of game time.
    for (int frame = 1; frame <= max_frames; ++frame) {
      const bool done = policy_.Answer(command, poll);
      poll.first = false;
      if (done) return frame;
    }
    return -1;
  }

  // Declared before controller_, which keeps a pointer to it: members are destroyed in reverse
  // order, so the policy outlives the controller.
  ComputerChoicePolicy policy_;
  std::unique_ptr<HeadlessController> controller_;
  // Borrowed from controller_, which owns the model; null until Attach has run.
  GameModel* game_ = nullptr;
};

TEST(AuctionBookTest, NextBidTable) {
  // The pairs fit a step that grows with the highest bid: 50 below 500, 100 from 500, 200 from
  // 2000 and 1000 from 10000. The next bid is the next multiple of that step above the highest
  // one, so 480 gives 500 and not 530.
  const std::pair<int, int> cases[] = {{10, 50},    {50, 100},     {480, 500},   {500, 600},
                                       {1999, 2000}, {2000, 2200}, {9999, 10000}, {10000, 11000}};
  AuctionBook book;
  EXPECT_EQ(book.NextBid(), 50) << "nobody has bid";
  for (auto [highest, next] : cases) {
    // Start overwrites the highest bid, so one book can serve all rows.
    book.Start(0, highest);
    EXPECT_EQ(book.NextBid(), next) << highest;
  }
}

TEST_F(ComputerPolicyTest, AuctionBetweenComputersClosesSixSecondsAfterTheLastBid) {
  SetMoney(0, 2500 + 1000);   // buying power 1000
  SetMoney(1, 2500 + 50000);  // outbids player 0 up to the district's value
  Attach();
  AuctionCommand auction(controller_.get());
  auction.Init(kAuctionDeclinedOrChosen, true, game_->GetDistrictById(8), 0);
  const int frames = Poll(auction);
  // Poll gives -1 when the auction never closes, and the winner and price below would then mean
  // nothing.
  ASSERT_GT(frames, 0);
  EXPECT_FALSE(auction.GetNoSale());
  EXPECT_EQ(auction.GetWinner(), 1);
  // Around 1000 the bids rise in steps of 100, so player 0 may stop a little short of its buying
  // power; the margin of 200 allows for that.
  EXPECT_GT(auction.GetPrice(), 1000 - 200) << "player 0 bid up to about its buying power";
  // The upper limit is the winner's own valuation of the district, not its money, of which it has
  // far more.
  EXPECT_LE(auction.GetPrice(),
            static_cast<int>(
                ComputerPlayerOf(game_->GetPlayer(1))->DistrictValue(game_->GetDistrictById(8))));
  // The closing time starts again with each bid, so the whole auction has to last longer than the
  // six seconds after the last one.
  EXPECT_GT(frames * 16, 6000);
}

TEST_F(ComputerPolicyTest, AuctionNobodyBidsOnGoesToTheOpener) {
  SetMoney(0, 2500 + 5000);
  // Without money player 1 has a buying power of -2500 and cannot answer any bid.
  SetMoney(1, 0);
  Attach();
  AuctionCommand auction(controller_.get());
  auction.Init(kAuctionBankruptcy, false, game_->GetDistrictById(8), 10);
  ASSERT_GT(Poll(auction), 0);
  // Bidding from the preset 10 is cheap for player 0 alone: it ends as the
  // highest bidder with its own bids at most.
  EXPECT_EQ(auction.GetWinner(), 0);
}

class ReturningSeat : public PassiveSeat {
 public:
  // A bid of -1 gives the auction up for good, unlike kBidNotYet, which makes the runner ask again
  // in the next frame.
  int OpeningBid(const AuctionCommand&, Player&) override { return -1; }
};

TEST_F(ComputerPolicyTest, HumanOpenerMayGiveTheAuctionUp) {
  MakeGame(2, {0});
  Attach();
  ReturningSeat seat;
  AuctionCommand auction(controller_.get());
  auction.Init(kAuctionDeclinedOrChosen, true, game_->GetDistrictById(8), 0);
  AuctionRunner runner(auction, &seat);
  // One step is enough: a refusal ends the auction at once, without the closing time that follows
  // a bid.
  EXPECT_TRUE(runner.Step(16));
  EXPECT_TRUE(auction.GetNoSale());
  EXPECT_EQ(auction.GetWinner(), -1);
}

// A screen's seat: its human needs some frames for each answer.
class SlowSeat : public PassiveSeat {
 public:
  // The frame count is used as a divisor, so it must not be 0.
  explicit SlowSeat(int frames) : frames_(frames) {}
  int OpeningBid(const AuctionCommand&, Player&) override { return Waited() ? 10 : kBidNotYet; }
  SeatAnswer ChooseDealPartner(const DealCommand&, Player&, const std::vector<Player*>& candidates,
                               Player*& partner) override {
    if (!Waited()) return SeatAnswer::kNotYet;
    partner = candidates.front();
    return SeatAnswer::kYes;
  }
  // When the wait is over the human declines to make an offer, which ends the deal without an
  // agreement.
  SeatAnswer ComposeOffer(const DealCommand&, Player&, Player&, DealOfferPair&) override {
    return Waited() ? SeatAnswer::kNo : SeatAnswer::kNotYet;
  }
  int asked = 0;

 private:
  // Every frames_-th question is answered.
  bool Waited() { return ++asked % frames_ == 0; }
  int frames_;
};

TEST_F(ComputerPolicyTest, AuctionWaitsForTheHumanOpenersBid) {
  MakeGame(2, {0});
  Attach();
  SlowSeat seat(100);
  AuctionCommand auction(controller_.get());
  auction.Init(kAuctionDeclinedOrChosen, true, game_->GetDistrictById(8), 0);
  AuctionRunner runner(auction, &seat);
  int frames = 1;
  while (!runner.Step(HeadlessController::kFrameMs)) ++frames;
  EXPECT_EQ(seat.asked, 100) << "asked every frame until it answered, then never again";
  // The opening bid falls in frame 100, so frames - 99 counts from that frame on. The 99 frames of
  // waiting must not use up the closing time.
  EXPECT_GT((frames - 99) * 16, static_cast<int>(AuctionRunner::kCloseAfterMs))
      << "the clock runs from the opening bid";
  EXPECT_FALSE(auction.GetNoSale());
}

TEST_F(ComputerPolicyTest, DealWaitsForTheHumansPartnerAndOffer) {
  MakeGame(3, {0});
  Attach();
  SlowSeat seat(30);
  DealCommand deal(controller_.get());
  DealRunner runner(deal, &seat);
  int frames = 1;
  while (!runner.Step(HeadlessController::kFrameMs)) ++frames;
  EXPECT_EQ(seat.asked, 60) << "30 frames for the partner, 30 for the offer";
  // The offer is first asked in the frame after the partner's answer. Asked in the same frame, the
  // deal would end at frame 59.
  EXPECT_EQ(frames, 60);
  // The partner stays recorded although the deal fails; it is player 1, the first candidate.
  EXPECT_EQ(deal.GetPartner(), game_->GetPlayer(1));
  EXPECT_TRUE(deal.GetNoAgreement());
}

TEST_F(ComputerPolicyTest, DealWithoutARequestIsCancelled) {
  Attach();
  DealCommand deal(controller_.get());
  EXPECT_GT(Poll(deal, 10), 0);
  EXPECT_TRUE(deal.GetNoAgreement());
  EXPECT_TRUE(game_->GetTransactionCart().Empty());
}

TEST_F(ComputerPolicyTest, RequestedDealEndsOneWayOrTheOther) {
  MakeGame(2);
  Give(1, {9});
  Give(0, {0, 3});
  SetMoney(0, 40000);
  // The request is kept with the computer player, so it is made before Attach and moves to the
  // controller along with the model.
  Ai(0)->RequestNormalDeal(D(9));
  Attach();
  DealCommand deal(controller_.get());
  const int frames = Poll(deal, 5000);
  ASSERT_GT(frames, 0);
  EXPECT_GE(frames * 16, 1000) << "the deal decision thinks for a second first";
  // Both outcomes are accepted. An agreement must leave something in the cart for its partner, the
  // owner of the requested district 9.
  if (!deal.GetNoAgreement()) {
    EXPECT_FALSE(game_->GetTransactionCart().Empty());
    EXPECT_EQ(deal.GetPartner(), game_->GetPlayer(1));
  }
}

TEST_F(ComputerPolicyTest, NonCancellableChoiceWithoutAnAnswerTakesTheBestCandidate) {
  // A free build (kind 10) over mortgaged districts: the decision answers
  // -1 and stops building, the choice cannot be cancelled.
  Give(0, {2, 3});
  Mortgage(2, 300);
  Mortgage(3, 300);
  Attach();
  DistrictChoiceCommand choice(controller_.get(), (1u << 2) | (1u << 3), kChooseFreeBuildDistrict);
  // The fallback costs a second frame: the decision's -1 uses the first. A cancellable choice, as
  // in the next test, ends in the first.
  EXPECT_EQ(Poll(choice, 10), 2);
  ASSERT_EQ(choice.GetChosen().size(), 1u);
  EXPECT_TRUE(choice.GetChosen()[0] == 2 || choice.GetChosen()[0] == 3);
  EXPECT_FALSE(choice.GetCancelled());
}

TEST_F(ComputerPolicyTest, CancellableChoiceWithoutAnAnswerIsCancelled) {
  Give(0, {2});
  Mortgage(2, 300);
  Attach();
  DistrictChoiceCommand choice(controller_.get(), 1u << 2, kChooseBuildDistrict);
  EXPECT_EQ(Poll(choice, 10), 1);
  EXPECT_TRUE(choice.GetCancelled());
}

TEST_F(ComputerPolicyTest, EmptyChoicesEndInsteadOfWaiting) {
  Attach();
  // With no candidate nothing could ever be picked, so the command has to end in its first frame
  // or the game would stand still.
  DistrictChoiceCommand district(controller_.get(), 0, kChooseStealDistrict);
  EXPECT_EQ(Poll(district, 10), 1);
  EXPECT_TRUE(district.GetCancelled());
  SpaceChoiceCommand space(controller_.get(), 0, 0, 0);
  EXPECT_EQ(Poll(space, 10), 1);
  EXPECT_TRUE(space.GetCancelled()) << "no reachable destination: the ride is cancelled";
}

TEST_F(ComputerPolicyTest, TurnActionWaitsItsSecond) {
  Attach();
  DefaultChoiceCommand action(controller_.get(), kActionDone | kActionIntervention);
  // 62 frames make 992 ms, just short of the second, so the answer comes in frame 63 at 1008 ms.
  EXPECT_EQ(Poll(action), 63) << "1000 ms in 16 ms frames";
  EXPECT_EQ(action.GetResult(), static_cast<int>(kActionDone));
}

TEST_F(ComputerPolicyTest, DebtQuestionWithMoneyAboveZeroIsNoIntervention) {
  Give(0, {0});
  SetMoney(0, 100);
  Attach();
  game_->GetPlayer(0)->GetData()->set_creditor_claim(400);
  // This mask is 2 + 32 + 8, a debt question. With 100 in hand but 400 still claimed, player 0
  // mortgages its one district instead of giving up.
  DefaultChoiceCommand debt(controller_.get(), kActionBankrupt | kActionDeal | kActionMortgage);
  EXPECT_EQ(Poll(debt), 63) << "thinks like any turn action, never answers at once";
  EXPECT_EQ(debt.GetResult(), static_cast<int>(kActionMortgage));
}

TEST_F(ComputerPolicyTest, DrawnCardAndTurnSwitchHoldTheGameForAComputerPlayer) {
  Attach();
  DrawChanceCommand card(controller_.get());
  EXPECT_EQ(Poll(card), 63) << "1000 ms in 16 ms frames";
  SwitchNextPlayerCommand turn(controller_.get());
  // 93 frames make 1488 ms and 94 make 1504 ms, so the switch is released in frame 94.
  EXPECT_EQ(Poll(turn), 94) << "1500 ms in 16 ms frames";
  ChoicePoll human;
  human.computer = false;
  EXPECT_TRUE(policy_.Answer(card, human)) << "without a human policy nobody waits";
}

}  // namespace
