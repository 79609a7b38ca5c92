// The auction on screen: the simulator's bidding shown in the window, the
// advisor's countdown, the bidders' means, the openers' pop-ups and the
// results; disposal mid-auction.
#include "game/presentation/commands/qm_auction_command.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/windows/text.h"
#include "game/ai/auction_decision.h"
#include "game/ai/auction_runner.h"
#include "game/ai/computer_choice_policy.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/rules/district.h"
#include "game/rules/money_text.h"
#include "game/windows/auction_dialog.h"

namespace {

class AuctionPresenterTest : public PresenterTest {
 protected:
  std::unique_ptr<QMAuctionCommand> Auction(int mode, bool open, int starting_value = 0) {
    auto auction = std::make_unique<QMAuctionCommand>(controller_);
    auction->Init(mode, open, model_->GetDistrictById(kDistrict), starting_value);
    return auction;
  }
  bool Logged(const std::string& call) const { return std::find(log_.begin(), log_.end(), call) != log_.end(); }
  // Steps with the engine's frames too, so that the purchase effect plays.
  int RunWithEffect(Command* command, int limit = 3000) {
    int frames = 0;
    while (!command->IsDone() && frames < limit) {
      StepFrame(command);
      Frame();
      ++frames;
    }
    return frames;
  }
  const AuctionRunner* Runner(const QMAuctionCommand& auction) const {
    return controller_->GetComputerPolicy().FindAuction(auction);
  }
  std::string LowerText() const { return screen_->GetLowerText()->GetLabel().CStr(); }
  // The layout's auction window in place of the recording one.
  AuctionDialog* ShippedWindow() {
    auto* dialog = dynamic_cast<AuctionDialog*>(screen_->GetBoundWindow("auctiondialog"));
    if (dialog == nullptr) return nullptr;
    dialog->SetModel(model_);
    screen_->GetViews().auction = dialog;
    return dialog;
  }
  // Slot n's (1 to 4) window of the stem ("btn_slot", "slot%d_disabled").
  TWindow* SlotWindow(const char* pattern, int n) const {
    return screen_->GetBoundWindow("auctiondialog")->FindChild(TString::Format(pattern, n), -1);
  }
  // A press on slot n's Bid as the layout's button gives it, whether the
  // button shows or not.
  void PressBid(int n) { Run("OnAuctionButtonBid(" + std::to_string(n - 1) + ")"); }

  static constexpr int kDistrict = 8;
};

TEST_F(AuctionPresenterTest, TheAdvisorCountsDownTheSilenceAndTheAuctionEndsAfterSixSeconds) {
  OpenGame({SeatKind::kRandom, SeatKind::kRandom});
  auto auction = Auction(kAuctionBankruptcy, false, 10);
  Advisor* advisor = screen_->GetAdvisor();
  ASSERT_NE(advisor, nullptr);
  const struct {
    uint32_t elapsed;
    uint32_t silence;
    const char* key;  // null: no countdown yet
    int portrait;
  } cases[] = {
      {3000, 3000, nullptr, Advisor::kPortraitAdvisor},
      {1, 3001, "ui.auction.count3", Advisor::kPortraitCount3},
      {1000, 4001, "ui.auction.count2", Advisor::kPortraitCount2},
      {1000, 5001, "ui.auction.count1", Advisor::kPortraitCount1},
      {1000, 6001, "ui.auction.done", Advisor::kPortraitAuctionDone},
  };
  for (const auto& c : cases) {
    StepFrame(auction.get(), c.elapsed);
    const bool ended = c.silence > AuctionRunner::kCloseAfterMs;
    if (!ended) {
      ASSERT_NE(Runner(*auction), nullptr);
      EXPECT_EQ(Runner(*auction)->silence_ms(), c.silence);
    }
    if (c.key) {
      EXPECT_EQ(advisor->GetMessageCount(), 1) << c.silence;
      EXPECT_STREQ(advisor->GetMessageText(0).CStr(), PresenterFrame::Text(c.key).CStr()) << c.silence;
    }
    EXPECT_EQ(advisor->GetPortraitKind(), c.portrait) << c.silence;
    EXPECT_EQ(Logged("auction end"), ended) << c.silence;
    EXPECT_EQ(auction->GetWaitState(),
              ended ? QMAuctionCommand::kWaitWinPopup : QMAuctionCommand::kWaitBidding);
  }
  // Nobody bid on the preset: the opener wins at it.
  EXPECT_TRUE(Logged("auction winner 0"));
  EXPECT_EQ(auction->GetWinner(), 0);
  EXPECT_EQ(auction->GetPrice(), 10);
  EXPECT_FALSE(auction->GetNoSale());
  EXPECT_EQ(History().front(), "16 p0 d8 10");
}

TEST_F(AuctionPresenterTest, ABidIsCheckedAgainstTheBiddersMeansAndTheRunnerPlacesIt) {
  OpenGame({SeatKind::kRandom, SeatKind::kRandom});
  District* owned = model_->GetDistrictById(3);
  const struct {
    int mode;
    bool owns_district;  // raises the worth above the cash
    int over_cash;       // the amount above the cash
    bool accepted;
  } cases[] = {
      {kAuctionDeclinedOrChosen, false, 0, true},
      {kAuctionDeclinedOrChosen, false, 10, false},
      {kAuctionDeclinedOrChosen, true, 10, true},
      {kAuctionBankruptcy, true, 10, false},
      {kAuctionBankruptcy, true, 0, true},
  };
  for (const auto& c : cases) {
    P(1)->SetMoney(500);
    if (c.owns_district && owned->GetOwner() == nullptr) {
      owned->SetOwner(P(1));
      P(1)->AddDistrict(owned);
    }
    if (c.owns_district) {
      ASSERT_GT(P(1)->GetWorth(), 510);
    } else {
      ASSERT_EQ(P(1)->GetWorth(), 500);
    }
    screen_->ShowLowerText(TString(), GameWindow::kNoticeColor);
    auto auction = Auction(c.mode, false, 10);
    StepFrame(auction.get(), 16);
    views_.auction.word = 1;  // a human opener's Start at the typed 10
    StepFrame(auction.get(), 1000);
    StepFrame(auction.get(), 1000);
    ASSERT_EQ(auction->GetWaitState(), QMAuctionCommand::kWaitBidding);
    const uint32_t silence = Runner(*auction)->silence_ms();
    EXPECT_FALSE(auction->OnBid(1, 500 + c.over_cash)) << "the window records the runner's bid, not the press";
    const std::string refusal = PresenterFrame::Text("negbal.auction", TString("P1")).CStr();
    EXPECT_EQ(LowerText().find(refusal) != std::string::npos, !c.accepted) << c.mode << " " << c.over_cash;
    StepFrame(auction.get(), 16);
    EXPECT_EQ(views_.auction.GetHighestBidderSlot(), c.accepted ? 1 : 0) << c.mode << " " << c.over_cash;
    EXPECT_EQ(Runner(*auction)->book().highest_slot(), views_.auction.GetHighestBidderSlot());
    // An accepted bid restarts the count; a refused one does not.
    EXPECT_EQ(Runner(*auction)->silence_ms(), c.accepted ? 0u : silence + 16);
  }
}

// A press bids the price the window showed: when another bid comes first
// within the same step the price has risen and the press lapses, which the
// screen says with the price now; it is taken once.
TEST_F(AuctionPresenterTest, APressBidsThePriceShownOrNothing) {
  OpenGame({SeatKind::kRandom, SeatKind::kRandom});
  auto auction = Auction(kAuctionBankruptcy, false, 10);
  StepFrame(auction.get());
  ASSERT_EQ(auction->GetWaitState(), QMAuctionCommand::kWaitBidding);
  const int shown = Runner(*auction)->book().NextBid();
  const int limit = P(1)->GetMoney();
  EXPECT_FALSE(auction->OnBid(1, shown));
  EXPECT_FALSE(auction->WantsToBid(*auction, *P(1), shown + 10, limit)) << "outbid first: the press lapses";
  const std::string late =
      PresenterFrame::Text("negbal.auctionlate", TString("P1"), TString(FormatMoney(shown + 10).c_str())).CStr();
  EXPECT_NE(LowerText().find(late), std::string::npos) << LowerText();
  EXPECT_FALSE(auction->WantsToBid(*auction, *P(1), shown, limit)) << "a lapsed press is not kept";
  EXPECT_FALSE(auction->OnBid(1, shown));
  EXPECT_TRUE(auction->WantsToBid(*auction, *P(1), shown, limit));
  EXPECT_FALSE(auction->WantsToBid(*auction, *P(1), shown, limit)) << "taken once";
}

// While computers bid, a press at the price on show is placed at the next
// step, before any computer bids in it: no computer's bid came before the
// press. The same auction is played twice: first to find the frames in
// which a computer bids, then with the seat pressing just before each.
TEST_F(AuctionPresenterTest, APressWhileComputersBidIsPlacedAtThePriceShown) {
  // The frames in which a computer bid, the seat pressing before frame
  // press_frame; whether that press was placed.
  const auto play = [this](int press_frame, std::vector<int>* computer_bids) {
    OpenGame({SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer});
    for (int seat = 0; seat < 4; ++seat) P(seat)->SetMoney(40000);
    model_->SetCurrentPlayerId(1);
    auto auction = Auction(kAuctionDeclinedOrChosen, true);
    bool placed = false;
    for (int frame = 0; !auction->IsDone() && frame < 3000; ++frame) {
      const AuctionRunner* runner = Runner(*auction);
      const int before = runner != nullptr ? runner->book().highest_bid() : 0;
      const int shown = views_.auction.GetNextBid();
      if (frame == press_frame) views_.auction.Bid(0);
      StepFrame(auction.get());
      runner = Runner(*auction);
      if (runner == nullptr || auction->GetWaitState() != QMAuctionCommand::kWaitBidding) continue;
      const AuctionBook& book = runner->book();
      // At most one computer bids in a frame: the seat's bid stands, or a
      // computer's above it.
      if (frame == press_frame) placed = book.highest_slot() == 0 || book.highest_bid() > shown;
      if (computer_bids != nullptr && book.highest_bid() != before && book.highest_slot() != 0) {
        computer_bids->push_back(frame);
      }
    }
    TearDown();
    SetUp();
    return placed;
  };
  std::vector<int> computer_bids;
  play(-1, &computer_bids);
  ASSERT_GT(computer_bids.size(), 3u);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_TRUE(play(computer_bids[i], nullptr)) << "the press before frame " << computer_bids[i] << " was lost";
  }
}

// The highest bidder has nothing to bid: its slot offers no Bid, looks as
// a computer's, and a press there or its seat key bids nothing; outbid,
// its Bid is back.
TEST_F(AuctionPresenterTest, TheHighestBidderIsOfferedNoBid) {
  OpenGame({SeatKind::kRandom, SeatKind::kRandom});
  ASSERT_NE(ShippedWindow(), nullptr);
  auto auction = Auction(kAuctionBankruptcy, false, 10);
  StepFrame(auction.get());
  ASSERT_EQ(auction->GetWaitState(), QMAuctionCommand::kWaitBidding);
  const auto offered = [this](int n) {
    const bool button = SlotWindow("btn_slot%d", n)->IsShownUpToModal();
    EXPECT_NE(button, SlotWindow("slot%d_disabled", n)->IsShownUpToModal()) << "slot " << n;
    EXPECT_EQ(button, SlotWindow("slot%d_presstext", n)->IsShownUpToModal()) << "slot " << n;
    return button;
  };
  const AuctionBook& book = Runner(*auction)->book();
  // Each step: the seat that presses (slot n = seat + 1), by the button or
  // the seat key; the leader and its bid after the next frame.
  const struct {
    int seat;
    bool key;
    int leader;
    int bid;
  } steps[] = {
      {0, false, 0, 10}, {0, true, 0, 10}, {1, false, 1, 50}, {1, false, 1, 50}, {0, true, 0, 100}, {1, false, 1, 150},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "seat " << step.seat << (step.key ? " by key" : " by the button"));
    EXPECT_EQ(offered(book.highest_slot() + 1), false) << "the leader";
    EXPECT_EQ(offered(2 - book.highest_slot()), true) << "the other seat";
    if (step.key) {
      EXPECT_TRUE(ShippedWindow()->OnKey(AuctionDialog::kSeatKeys[static_cast<size_t>(step.seat)]));
    } else {
      PressBid(step.seat + 1);
    }
    StepFrame(auction.get());
    EXPECT_EQ(book.highest_slot(), step.leader);
    EXPECT_EQ(book.highest_bid(), step.bid);
  }
}

// A press in the frame the countdown ends, at the price on show, still
// bids: the press came before the count closed the auction.
TEST_F(AuctionPresenterTest, APressInTheLastFrameBids) {
  OpenGame({SeatKind::kRandom, SeatKind::kRandom});
  ASSERT_NE(ShippedWindow(), nullptr);
  auto auction = Auction(kAuctionBankruptcy, false, 10);
  StepFrame(auction.get());
  ASSERT_EQ(auction->GetWaitState(), QMAuctionCommand::kWaitBidding);
  // The silence up to the last moment the auction stays open.
  StepFrame(auction.get(), AuctionRunner::kCloseAfterMs - Runner(*auction)->silence_ms());
  ASSERT_EQ(auction->GetWaitState(), QMAuctionCommand::kWaitBidding);
  const int shown = Runner(*auction)->book().NextBid();
  PressBid(2);
  StepFrame(auction.get());
  ASSERT_NE(Runner(*auction), nullptr) << "the auction closed over the press";
  EXPECT_EQ(Runner(*auction)->book().highest_slot(), 1);
  EXPECT_EQ(Runner(*auction)->book().highest_bid(), shown);
  EXPECT_EQ(auction->GetWaitState(), QMAuctionCommand::kWaitBidding);
}

TEST_F(AuctionPresenterTest, ABidForASlotWithoutAPlayerIsRefused) {
  OpenGame({SeatKind::kRandom, SeatKind::kRandom});
  auto auction = Auction(kAuctionBankruptcy, false, 10);
  StepFrame(auction.get());
  for (int slot : {-1, 2, 3, 4}) EXPECT_FALSE(auction->OnBid(slot, 50)) << slot;
  StepFrame(auction.get());
  EXPECT_EQ(Runner(*auction)->book().highest_slot(), 0);
}

TEST_F(AuctionPresenterTest, ComputersBidOnePerFrameInSeatOrder) {
  OpenGame({SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer});
  for (int seat = 0; seat < 4; ++seat) P(seat)->SetMoney(2500 + 40000);
  auto auction = Auction(kAuctionDeclinedOrChosen, true);
  int bids = 0;
  int highest = -2;
  int highest_bid = -1;
  for (int frame = 0; !auction->IsDone() && frame < 5000; ++frame) {
    StepFrame(auction.get());
    if (auction->GetWaitState() != QMAuctionCommand::kWaitBidding) continue;
    const int slot = views_.auction.GetHighestBidderSlot();
    const int bid = views_.auction.GetHighestBid();
    if (frame > 0 && bid != highest_bid) {
      // The computer asked in this frame is the one that bid.
      EXPECT_EQ(slot, frame % 4) << "frame " << frame;
      ++bids;
    }
    highest = slot;
    highest_bid = bid;
  }
  EXPECT_GT(bids, 3);
  ASSERT_TRUE(auction->IsDone());
  EXPECT_EQ(auction->GetWinner(), highest);
  EXPECT_EQ(auction->GetPrice(), highest_bid);
}

// A computer opener's bid is shown as its own: no human's bid pop-up
// ("Your opening bid") and no wait for a Start; its winner is logged as a
// human opener's is, and the win pop-up still waits for a human's OK.
TEST_F(AuctionPresenterTest, AComputersAuctionOpensAtOnceAndLogsItsWinner) {
  OpenGame({SeatKind::kRandom, SeatKind::kComputer});
  model_->SetCurrentPlayerId(1);
  auto auction = Auction(kAuctionDeclinedOrChosen, true);
  for (int frame = 0; frame < 50; ++frame) StepFrame(auction.get());
  const int opening = ComputerPlayerOf(P(1))->auction_decision().StartingBid();
  EXPECT_TRUE(Logged("auction start " + std::to_string(opening)));
  for (const std::string& call : log_) EXPECT_EQ(call.rfind("auction popup", 0), std::string::npos) << call;
  for (int frame = 0; frame < 1000 && !Logged("auction winner 1"); ++frame) StepFrame(auction.get());
  ASSERT_TRUE(Logged("auction winner 1"));
  for (int frame = 0; frame < 20; ++frame) StepFrame(auction.get());
  EXPECT_FALSE(auction->IsDone()) << "the win pop-up waits for its OK";
  views_.auction.word = 2;
  RunWithEffect(auction.get());
  ASSERT_TRUE(auction->IsDone());
  EXPECT_EQ(auction->GetWinner(), 1);
  EXPECT_EQ(auction->GetPrice(), opening);
  EXPECT_EQ(views_.auction.listener, nullptr);
  const std::vector<std::string> history = History();
  EXPECT_NE(std::find(history.begin(), history.end(), "17 p1 d8 " + std::to_string(opening)), history.end());
}

TEST_F(AuctionPresenterTest, AReturnedAuctionSellsNothingWhateverTheWindowHeldBefore) {
  OpenGame({SeatKind::kRandom, SeatKind::kComputer});
  // An earlier auction's highest bid is still in the window.
  views_.auction.highest_slot = 1;
  views_.auction.highest_bid = 900;
  auto auction = Auction(kAuctionDeclinedOrChosen, true);
  for (int frame = 0; frame < 30; ++frame) StepFrame(auction.get());
  EXPECT_EQ(auction->GetWaitState(), QMAuctionCommand::kWaitBidPopup) << "the opener's pop-up waits";
  views_.auction.word = 2;
  RunWithEffect(auction.get(), 10);
  ASSERT_TRUE(auction->IsDone());
  EXPECT_EQ(auction->GetWinner(), -1);
  EXPECT_EQ(auction->GetPrice(), 0);
  EXPECT_TRUE(auction->GetNoSale());
  EXPECT_TRUE(History().empty()) << "no opening, no winner";
}

TEST_F(AuctionPresenterTest, AnOpeningAboveTheCashIsConfirmedAndNoReopensThePopup) {
  OpenGame({SeatKind::kRandom, SeatKind::kComputer});
  P(0)->SetMoney(100);
  auto auction = Auction(kAuctionDeclinedOrChosen, true);
  StepFrame(auction.get());
  views_.auction.typed = 500;
  views_.auction.word = 1;
  StepFrame(auction.get());
  EXPECT_EQ(auction->GetWaitState(), QMAuctionCommand::kWaitConfirm);
  ASSERT_EQ(views_.generic_dialog.listener, auction.get());
  auction->OnDialogResult(1);
  EXPECT_EQ(auction->GetWaitState(), QMAuctionCommand::kWaitBidPopup);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "auction popup"), 2);
  views_.auction.word = 1;
  StepFrame(auction.get());
  auction->OnDialogResult(0);
  EXPECT_TRUE(Logged("auction start 500"));
  StepFrame(auction.get());
  EXPECT_EQ(Runner(*auction)->book().highest_bid(), 500);
}

TEST_F(AuctionPresenterTest, DisposedMidAuctionNoWindowKeepsIt) {
  OpenGame({SeatKind::kRandom, SeatKind::kComputer});
  HumanSeat* seat = controller_->GetComputerPolicy().GetHumanSeat();
  auto auction = Auction(kAuctionDeclinedOrChosen, true);
  for (int frame = 0; frame < 5; ++frame) StepFrame(auction.get());
  views_.auction.word = 1;
  for (int frame = 0; frame < 5; ++frame) StepFrame(auction.get());
  ASSERT_EQ(auction->GetWaitState(), QMAuctionCommand::kWaitBidding);
  ASSERT_EQ(views_.auction.listener, auction.get());
  auction.reset();
  EXPECT_EQ(views_.auction.listener, nullptr);
  EXPECT_EQ(views_.generic_dialog.listener, nullptr);
  EXPECT_EQ(controller_->GetComputerPolicy().GetHumanSeat(), seat);

  // The next auction starts afresh.
  auto next = Auction(kAuctionBankruptcy, false, 10);
  RunWithEffect(next.get(), 1000);
  views_.auction.word = 2;
  RunWithEffect(next.get());
  ASSERT_TRUE(next->IsDone());
  EXPECT_FALSE(next->GetNoSale());
  EXPECT_EQ(next->GetPrice(), views_.auction.GetHighestBid());
}

}  // namespace
