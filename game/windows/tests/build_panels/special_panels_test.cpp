// The special build panel and the railroad count panel: the codes the
// type buttons report, what an open hides, the count and money texts, and
// the action bar's greyed railroad button following the railroad panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/presentation/base/log_message.h"
#include "game/windows/build/build_railroad_view.h"
#include "game/windows/build/build_special_view.h"
#include "game/windows/tests/build_panels/support/special_panels_fixture.h"
#include "game/windows/window_parts.h"

namespace {

class SpecialBuildPanelTest : public SpecialPanelsTest {
 protected:
  BuildSpecialView* MakeSpecial() {
    return MakePanel(new BuildSpecialView(),
                     With({{"Btn_Stadium", ChildKind::kButton},
                           {"Btn_Skyscraper", ChildKind::kButton},
                           {"Btn_KestraneTower", ChildKind::kButton}},
                          {"build_stadiumamount_text", "build_stadiumcost_text", "build_skyscamount_text",
                           "build_skysccost_text", "build_kesttwramount_text", "build_kesttwrcost_text",
                           "build_totalcost_text", "build_currentmoneyvalue_text"}));
  }
  const std::vector<std::string> kTypeButtons = {"Btn_Stadium", "Btn_Skyscraper", "Btn_KestraneTower"};
  const std::vector<std::string> kFootButtons = {"Btn_Buy", "Btn_Cancel"};
};

TEST_F(SpecialBuildPanelTest, TypeButtonsReportTheirCodesToTheListenerOnly) {
  BuildSpecialView* panel = MakeSpecial();
  Run("OnBuildSpecialButtonStadium()");
  EXPECT_TRUE(listener_.codes.empty()) << "no listener, no report";
  panel->SetListener(&listener_);
  Run("OnBuildSpecialButtonStadium() OnBuildSpecialButtonSkyscraper() OnBuildSpecialButtonKestraneTower()");
  EXPECT_EQ(listener_.codes, (std::vector<int>{10, 17, 9}));
  EXPECT_TRUE(listener_.notes.empty());
  panel->SetListener(nullptr);
}

TEST_F(SpecialBuildPanelTest, EveryOpenHidesTheTypeAndFootButtons) {
  BuildSpecialView* panel = MakeSpecial();
  EXPECT_FALSE(panel->IsShown()) << "closed after post-initialisation";
  EXPECT_FALSE(panel->IsOpen());
  panel->Open(nullptr, nullptr, 4);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_TRUE(ShownOf(panel, kTypeButtons).empty());
  EXPECT_TRUE(ShownOf(panel, kFootButtons).empty());

  panel->EnableButtons(true);
  EXPECT_EQ(ShownOf(panel, kTypeButtons), kTypeButtons);
  EXPECT_EQ(ShownOf(panel, kFootButtons), kFootButtons);
  panel->Open(nullptr, nullptr, 7);
  EXPECT_EQ(panel->GetDistrictId(), 4) << "a second open keeps the district";
  EXPECT_TRUE(ShownOf(panel, kTypeButtons).empty()) << "and still hides the buttons";
  EXPECT_TRUE(ShownOf(panel, kFootButtons).empty());

  struct Case {
    void (BuildSpecialView::*show)(bool);
    const char* button;
  };
  for (const Case& c : {Case{&BuildSpecialView::ShowStadiumButton, "Btn_Stadium"},
                        Case{&BuildSpecialView::ShowSkyscraperButton, "Btn_Skyscraper"},
                        Case{&BuildSpecialView::ShowTowerButton, "Btn_KestraneTower"}}) {
    (panel->*c.show)(true);
    EXPECT_EQ(ShownOf(panel, kTypeButtons), std::vector<std::string>{c.button});
    (panel->*c.show)(false);
    EXPECT_TRUE(ShownOf(panel, kTypeButtons).empty());
  }
  panel->Close();
  EXPECT_FALSE(panel->IsShown());
}

TEST_F(SpecialBuildPanelTest, AmountsCarryABlankAndMoneyGoesThroughItsLabels) {
  BuildSpecialView* panel = MakeSpecial();
  panel->SetStadiumAmount(0);
  panel->SetSkyscraperAmount(3);
  panel->SetTowerAmount(1);
  EXPECT_EQ(Label(panel, "build_stadiumamount_text"), "x 0");
  EXPECT_EQ(Label(panel, "build_skyscamount_text"), "x 3");
  EXPECT_EQ(Label(panel, "build_kesttwramount_text"), "x 1");

  panel->SetStadiumCost(1250);
  panel->SetSkyscraperCost(50);
  panel->SetTowerCost(5000);
  panel->SetTotalCost(1300);
  panel->SetCurrentMoney(-20);
  const auto label = [](const char* key, int32_t money) { return std::string(LocalText(key, MoneyText(money)).CStr()); };
  EXPECT_EQ(Label(panel, "build_stadiumcost_text"), label("cost", 1250));
  EXPECT_EQ(Label(panel, "build_skysccost_text"), label("cost", 50));
  EXPECT_EQ(Label(panel, "build_kesttwrcost_text"), label("cost", 5000));
  EXPECT_EQ(Label(panel, "build_totalcost_text"), label("totalcost", 1300));
  EXPECT_EQ(Label(panel, "build_currentmoneyvalue_text"), label("common.money", -20));
  EXPECT_EQ(Label(panel, "build_stadiumcost_text").rfind("Cost ", 0), 0u) << "the shipped label is used";
  EXPECT_NE(Label(panel, "build_stadiumcost_text"), Label(panel, "build_skysccost_text"));
}

TEST_F(SpecialBuildPanelTest, WithoutItsChildrenThePanelDoesNothing) {
  auto* panel = MakePanel(new BuildSpecialView(), {}, false);
  panel->SetListener(&listener_);
  panel->Open(nullptr, nullptr, 2);
  panel->EnableButtons(true);
  panel->ShowTowerButton(true);
  panel->SetTowerAmount(2);
  panel->SetTowerCost(100);
  panel->SetTotalCost(100);
  panel->SetCurrentMoney(100);
  Run("OnBuildSpecialButtonKestraneTower()");
  EXPECT_EQ(listener_.codes, std::vector<int>{9}) << "the script functions need no child";
  EXPECT_TRUE(panel->IsShown());
  panel->SetListener(nullptr);
}

class RailroadPanelTest : public SpecialPanelsTest {
 protected:
  BuildRailroadView* MakeRailroad() {
    return MakePanel(new BuildRailroadView(), With({}, {BuildRailroadView::kCountText}), false);
  }
};

TEST_F(RailroadPanelTest, ShowAndHideSwitchTheBarsGreyedRailroadButton) {
  RailroadNotingBar bar;
  screen_->bar = &bar;
  BuildRailroadView* panel = MakeRailroad();
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(panel->IsPanelShown());
  EXPECT_EQ(bar.railroad_disabled, std::vector<bool>{false}) << "post-initialisation hides as Hide does";

  panel->Show(0);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_TRUE(panel->IsPanelShown());
  EXPECT_EQ(Label(panel, BuildRailroadView::kCountText), "x 0");
  panel->Show(12);
  EXPECT_EQ(Label(panel, BuildRailroadView::kCountText), "x 12");
  panel->Hide();
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(panel->IsPanelShown());
  EXPECT_EQ(bar.railroad_disabled, (std::vector<bool>{false, true, true, false}));
  screen_->bar = nullptr;
}

TEST_F(RailroadPanelTest, WithoutABarOrTextThePanelStillShowsAndHides) {
  auto* panel = MakePanel(new BuildRailroadView(), {}, false);
  panel->Show(3);
  EXPECT_TRUE(panel->IsShown());
  panel->Hide();
  EXPECT_FALSE(panel->IsShown());
}

}  // namespace
