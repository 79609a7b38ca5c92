// A human trades on the real deal screen with the deal presenter: the
// offer is composed with the layout's buttons, sent, and the computer's
// answer carried out. What is carried out is the pair the computer
// received, whatever the human changed on the screen while it decided. A
// deal the negotiation ends by itself closes the screen as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"

#include "game/presentation/commands/qm_deal_command.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/presentation/tests/humanplay/screen_input.h"
#include "game/rules/district.h"
#include "game/rules/player.h"
#include "game/rules/transaction_cart.h"
#include "game/windows/deal/deal_dialog.h"
#include "game/windows/deal/deal_interface_window.h"

namespace {

class DealTradeTest : public PresenterTest {};

TEST_F(DealTradeTest, TheAcceptedPairIsTheOneTheComputerReceived) {
  OpenGame({SeatKind::kRandom, SeatKind::kComputer});
  auto* deal_screen = dynamic_cast<DealInterfaceWindow*>(screen_->GetViews().deal);
  ASSERT_NE(deal_screen, nullptr) << "the layout's deal screen";
  District* given = model_->GetDistrictById(1);
  P(0)->AddDistrict(given);
  P(0)->SetMoney(90000);
  P(1)->SetMoney(90000);
  auto deal = std::make_unique<QMDealCommand>(controller_);
  StepFrame(deal.get());
  ASSERT_EQ(deal->GetPartner(), P(1));
  ASSERT_TRUE(deal_screen->IsOpen());

  // A gift: the district and 5 million for nothing.
  Run("OnAddItemButton(0, 0, 0) OnAddItemButton(0, 7, 1)");
  for (int i = 0; i < 5; ++i) Run("OnAddItemButton(0, 3, 0)");
  ASSERT_EQ(deal_screen->GetLeftOffer().CountDistricts(), 1);
  ASSERT_EQ(deal_screen->GetLeftOffer().GetMoney(), 5000);
  Run("OnOffer(0)");
  StepFrame(deal.get());
  ASSERT_EQ(deal->GetWaitState(), QMDealCommand::kWaitAnswer);

  // While the computer decides the sides are editable again: the human
  // takes the district back and the cash down.
  StepFrame(deal.get());
  Run("OnAddItemButton(0, 2, 0) OnAddItemButton(0, 4, 0) OnAddItemButton(0, 4, 0)");
  EXPECT_EQ(deal_screen->GetLeftOffer().CountDistricts(), 0);
  EXPECT_EQ(deal_screen->GetLeftOffer().GetMoney(), 3000);

  for (int frame = 0; frame < 500 && deal->GetWaitState() != QMDealCommand::kWaitResult; ++frame) {
    StepFrame(deal.get());
  }
  ASSERT_EQ(deal->GetWaitState(), QMDealCommand::kWaitResult);
  auto* result = dynamic_cast<TText*>(deal_screen->FindChild("result_deal_text", -1));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(std::string(result->GetLabel().CStr()), "Deal accepted!");
  // The deal's items, which the transaction commands carry out next.
  std::vector<std::string> items;
  for (const TransactionCartItem& item : model_->GetTransactionCart().GetItems()) {
    items.push_back(std::to_string(item.kind) + " " + std::to_string(item.money) + " " +
                    std::to_string(item.district) + " " + std::to_string(item.giver) + ">" +
                    std::to_string(item.receiver));
  }
  EXPECT_EQ(items, (std::vector<std::string>{"4 0 1 0>1", "3 5000 0 0>1"}));
  Run("OnBtnOk()");
  RunToDone(deal.get(), 100);
  EXPECT_TRUE(deal->IsDone());
  EXPECT_FALSE(deal_screen->IsOpen());
}

// The human asks the computer for $10K and counters every counter-offer
// (asking $10K more each time) with the buttons, until the negotiation
// reaches its cap of exchanges and ends as a refusal: the result page says
// so, and its OK closes the screen, its side panels and their buttons.
TEST_F(DealTradeTest, ADealEndedByTheNegotiationClosesTheScreen) {
  OpenGame({SeatKind::kRandom, SeatKind::kComputer});
  auto* deal_screen = dynamic_cast<DealInterfaceWindow*>(screen_->GetViews().deal);
  ASSERT_NE(deal_screen, nullptr);
  P(0)->SetMoney(90000);
  P(1)->SetMoney(90000);
  auto deal = std::make_unique<QMDealCommand>(controller_);
  StepFrame(deal.get());
  ASSERT_TRUE(deal_screen->IsOpen());
  Run("OnAddItemButton(1, 5, 0)");
  ASSERT_EQ(deal_screen->GetRightOffer().GetMoney(), 10);
  // The program's script loop runs the commands of the buttons pressed.
  Start("while true do WaitForMessage() end");
  const auto click = [&](const char* name, TWindow* holder = nullptr) {
    TWindow* button = FindShownChild(holder != nullptr ? holder : deal_screen, name);
    if (button == nullptr) return false;
    SendMouse(*manager_, kEventMouseMove, CentreOf(*button));
    PressMouse(*manager_, CentreOf(*button));
    return true;
  };
  ASSERT_TRUE(click("btn_offer_left"));
  int counters = 0;
  bool result_shown = false;
  for (int frame = 0; frame < 5000 && !deal->IsDone(); ++frame) {
    StepFrame(deal.get());
    if (deal->GetWaitState() == QMDealCommand::kWaitResult && click("btn_ok_result_deal")) result_shown = true;
    if (deal->GetWaitState() != QMDealCommand::kWaitAnswer || deal->GetAnsweringSide() != P(0)) continue;
    // The counter button shows once the human has changed the table.
    if (FindShownChild(deal_screen, "btn_counter_left") == nullptr) {
      click("btn_UpDown_Deal_2", deal_screen->GetPanel(DealInterfaceWindow::kRight));
    }
    if (click("btn_counter_left")) ++counters;
  }
  ASSERT_TRUE(deal->IsDone());
  EXPECT_GE(counters, 3) << "the computer countered and the human countered back";
  EXPECT_TRUE(result_shown);
  EXPECT_TRUE(deal->GetNoAgreement());
  EXPECT_FALSE(deal_screen->IsOpen());
  EXPECT_FALSE(deal_screen->IsShown());
  for (const char* name : {"btn_offer_left", "btn_counter_left", "btn_cancel_left", "btn_accept_left", "btn_refuse_left"}) {
    EXPECT_EQ(FindShownChild(deal_screen, name), nullptr) << name;
  }
}

}  // namespace
