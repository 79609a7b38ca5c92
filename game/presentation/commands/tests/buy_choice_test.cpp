// The buy pop-up: buy, confirm a purchase beyond the cash, auction, taxi;
// a computer player's decision logs as a human's purchase does.
#include "game/base/button_buffer.h"
#include "game/presentation/commands/qm_buy_choice_command.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/rules/district.h"

namespace {

class BuyChoiceTest : public PresenterTest {
 protected:
  // Player 0 stands on district d, which is for sale.
  void StandOn(int district_id) {
    District* district = model_->GetDistrictById(district_id);
    P(0)->GetData()->set_board_position(static_cast<uint32_t>(district->GetPosition()));
    price_ = district->GetPrice();
  }
  void Press(int button) { screen_->GetButtonBuffer()->Push(button, 0); }
  int price_ = 0;
};

TEST_F(BuyChoiceTest, BuyOrConfirmByCash) {
  OpenGame({SeatKind::kRandom, SeatKind::kComputer});
  StandOn(5);
  struct Case {
    int32_t cash;
    bool confirms;
  };
  // The worth of a player without districts is the cash.
  const Case cases[] = {{price_, false}, {price_ + 1, false}, {price_ - 1, true}, {1, true}, {0, false}, {-50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cash);
    P(0)->SetMoney(c.cash);
    QMBuyChoiceCommand buy(controller_);
    StepFrame(&buy);
    EXPECT_EQ(views_.generic_dialog.listener, &buy);
    Press(QMBuyChoiceCommand::kBuyButton);
    StepFrame(&buy);
    if (c.confirms) {
      EXPECT_EQ(buy.GetWaitState(), QMBuyChoiceCommand::kConfirming);
      // No: back to the pop-up with both buttons live; yes: bought.
      buy.OnDialogResult(1);
      EXPECT_EQ(buy.GetWaitState(), QMBuyChoiceCommand::kWaitingForButton);
      Press(QMBuyChoiceCommand::kBuyButton);
      StepFrame(&buy);
      buy.OnDialogResult(0);
    }
    RunToDone(&buy, 3);
    ASSERT_TRUE(buy.IsDone());
    EXPECT_EQ(buy.GetResult(), kBuyDistrict);
    EXPECT_EQ(History().back(), "15 p0 d5 " + std::to_string(price_));
    EXPECT_EQ(views_.generic_dialog.listener, nullptr);
  }
}

TEST_F(BuyChoiceTest, AuctionAndTaxiAnswerAndLateClicksAreDropped) {
  OpenGame({SeatKind::kRandom, SeatKind::kComputer});
  StandOn(5);
  P(0)->SetMoney(50000);
  QMBuyChoiceCommand auction(controller_);
  StepFrame(&auction);
  Press(QMBuyChoiceCommand::kAuctionButton);
  RunToDone(&auction, 3);
  EXPECT_EQ(auction.GetResult(), kBuySendToAuction);
  EXPECT_TRUE(Called("buy hide"));

  panels_[0]->holds_taxi = true;
  QMBuyChoiceCommand taxi(controller_);
  StepFrame(&taxi);
  // The taxi and, in the same frame, a click on the pop-up.
  panels_[0]->taxi_pressed = true;
  Press(QMBuyChoiceCommand::kBuyButton);
  StepFrame(&taxi);
  ASSERT_TRUE(taxi.IsDone());
  EXPECT_EQ(taxi.GetResult(), kBuyTakeTaxi);
  EXPECT_TRUE(Called("panel0 taxi hidden"));
  EXPECT_FALSE(screen_->HasButton(QMBuyChoiceCommand::kBuyButton)) << "it would buy at the next pop-up";
}

TEST_F(BuyChoiceTest, AComputerPlayersPurchaseLogsBothLines) {
  OpenGame({SeatKind::kComputer, SeatKind::kComputer});
  StandOn(5);
  P(0)->SetMoney(50000);
  QMBuyChoiceCommand buy(controller_);
  RunToDone(&buy, 1000);
  ASSERT_TRUE(buy.IsDone());
  EXPECT_TRUE(Calls("buy").empty()) << "no pop-up for a computer player";
  ASSERT_EQ(buy.GetResult(), kBuyDistrict) << "a rich computer player buys";
  const std::vector<std::string> history = History();
  ASSERT_GE(history.size(), 2u);
  EXPECT_EQ(history[history.size() - 2], "14 p0 d5");
  EXPECT_EQ(history.back(), "15 p0 d5 " + std::to_string(price_));
  EXPECT_TRUE(Called("board mover 0 kind 3"));
}

}  // namespace
