// The special build panel and the railroad count panel: the codes the
// type buttons report, what an open hides, the count and money texts, and
// the action bar's greyed railroad button following the railroad panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/base/log_message.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/windows/build/build_railroad_view.h"
#include "game/windows/build/build_special_view.h"
#include "game/windows/tests/build_panels/support/special_panels_fixture.h"
#include "game/windows/window_parts.h"
#include "gen_src/BuildingData.pb.h"

namespace {

// Drives the special build panel and the railroad count panel through their window-script
// functions, mouse handlers and setters, then reads back child windows, listener notes and bar
// calls. Panels come from the fixture's MakePanel, which adds the children before running Init and
// PostInit, so a test sees a panel that is closed and ready. A fake board, a piece view and a
// choosing listener stand in for the game in the placement test and share one building record with
// it. Fakes declared inside a test die before the windows do, so those tests detach them from the
// panel or screen at the end.
class SpecialBuildPanelTest : public SpecialPanelsTest {
 protected:
  // Adds the five placement buttons by default, then three type buttons and eight texts. The names
  // must match what the panel looks up, since a misspelt child is simply absent and its setter has
  // nothing to change.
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

// The stadium function runs twice but is reported once: the first run has no listener and must not
// be queued for the one set later. The expected list therefore holds just 10, 17 and 9, in call
// order.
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
  // No board or second argument is needed to open; the district id 4 is kept for the check after
  // the second open.
  panel->Open(nullptr, nullptr, 4);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_TRUE(ShownOf(panel, kTypeButtons).empty());
  EXPECT_TRUE(ShownOf(panel, kFootButtons).empty());

  // Buttons have to be showing before the second open, otherwise the check that it hides them
  // would prove nothing.
  panel->EnableButtons(true);
  EXPECT_EQ(ShownOf(panel, kTypeButtons), kTypeButtons);
  EXPECT_EQ(ShownOf(panel, kFootButtons), kFootButtons);
  panel->Open(nullptr, nullptr, 7);
  EXPECT_EQ(panel->GetDistrictId(), 4) << "a second open keeps the district";
  EXPECT_TRUE(ShownOf(panel, kTypeButtons).empty()) << "and still hides the buttons";
  EXPECT_TRUE(ShownOf(panel, kFootButtons).empty());

  // Pairs a show method with the button it should affect, so one loop can call the three methods
  // through a member pointer.
  struct Case {
    void (BuildSpecialView::*show)(bool);
    const char* button;
  };
  for (const Case& c : {Case{&BuildSpecialView::ShowStadiumButton, "Btn_Stadium"},
                        Case{&BuildSpecialView::ShowSkyscraperButton, "Btn_Skyscraper"},
                        Case{&BuildSpecialView::ShowTowerButton, "Btn_KestraneTower"}}) {
    (panel->*c.show)(true);
    // ShownOf returns just the visible names, so equality with a one-element list also proves that
    // the other two type buttons stayed hidden.
    EXPECT_EQ(ShownOf(panel, kTypeButtons), std::vector<std::string>{c.button});
    (panel->*c.show)(false);
    EXPECT_TRUE(ShownOf(panel, kTypeButtons).empty());
  }
  panel->Close();
  EXPECT_FALSE(panel->IsShown());
}

TEST_F(SpecialBuildPanelTest, AmountsCarryABlankAndMoneyGoesThroughItsLabels) {
  BuildSpecialView* panel = MakeSpecial();
  // Zero is written as a count like any other, giving "x 0" and not an empty text.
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
  // Builds the expected text with the same label lookup and money formatting as the game, so the
  // test does not hard-code the format of a sum such as -20.
  const auto label = [](const char* key, int32_t money) { return std::string(LocalText(key, MoneyText(money)).CStr()); };
  EXPECT_EQ(Label(panel, "build_stadiumcost_text"), label("cost", 1250));
  EXPECT_EQ(Label(panel, "build_skysccost_text"), label("cost", 50));
  EXPECT_EQ(Label(panel, "build_kesttwrcost_text"), label("cost", 5000));
  EXPECT_EQ(Label(panel, "build_totalcost_text"), label("totalcost", 1300));
  EXPECT_EQ(Label(panel, "build_currentmoneyvalue_text"), label("common.money", -20));
  // A search from position 0 backwards can match only at the start, so this is a prefix test. It
  // is needed because the comparisons above would also agree if both sides came back with the same
  // wrong label.
  EXPECT_EQ(Label(panel, "build_stadiumcost_text").rfind("Cost ", 0), 0u) << "the shipped label is used";
  // 1250 and 50 share one label, so differing texts show that the amount really reaches the text.
  EXPECT_NE(Label(panel, "build_stadiumcost_text"), Label(panel, "build_skysccost_text"));
}

// With neither type nor placement buttons nor texts, the setters must tolerate failed lookups.
// Opening still shows the panel, and the tower's script function still reports 9.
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

// A piece's view as the panel sees it: a real piece, its floating flag.
class SpecialPieceView : public BuildingViewInterface {
 public:
  explicit SpecialPieceView(Building* piece) : piece_(piece) {}
  int GetBuildingId() const override { return piece_->GetId(); }
  void SetState(int) override {}
  void Show() override {}
  void Hide() override {}
  bool IsMovable() const override { return true; }
  Building* GetBuilding() const override { return piece_; }
  bool IsFloating() const override { return floating; }
  void SetRotation(int rotation) override { piece_->SetRotation(rotation); }

  // Written by HalfScreenBoard when it adds or removes the floating sprites, and read by the panel
  // through IsFloating.
  bool floating = false;

 private:
  // Borrowed; the building must outlive this view.
  Building* piece_;
};

// A board whose district covers the screen's left half, a cell every 100
// pixels.
class HalfScreenBoard : public BoardViewInterface {
 public:
  bool ZoomIn(const TVec2&, float) override { return false; }
  bool ZoomOut(const TVec2&, float) override { return false; }
  void Pan(const TVec2&) override {}
  float GetZoom() const override { return 1.0f; }
  float GetZoomInStep() const override { return 1.0f; }
  float GetZoomOutStep() const override { return 1.0f; }
  CityCell GetDistrictAnchorCell(int) const override { return CityCell{0, 0}; }
  TVec2 DistrictCellToScreen(int x, int y) const override { return TVec2(x * 100.0f, y * 100.0f); }
  // The limit is strict: x 399 is accepted and 400 is refused. The height does not matter, but the
  // district must be kDistrict.
  bool CanPlaceBuilding(const TVec2& screen, const BuildingViewInterface*, int district_id) const override {
    return district_id == kDistrict && screen.x < 400;
  }
  // The casts cut off the fraction, so the point (250, 130) falls in cell (2, 1).
  CityCell WorldToDistrictCell(const TVec2& world) const override {
    return CityCell{static_cast<int>(world.x / 100), static_cast<int>(world.y / 100)};
  }
  // The cast is valid because the views handed to this board are SpecialPieceView objects.
  void AddBuildingSprites(BuildingViewInterface* view) override { static_cast<SpecialPieceView*>(view)->floating = true; }
  void RemoveFloatingSprites(BuildingViewInterface* view) override {
    static_cast<SpecialPieceView*>(view)->floating = false;
  }
  // Packs both ids into one number, so building 20 on district 4 is noted as 2004.
  void AttachBuildingView(int building_id, int district_id) override {
    attached.push_back(building_id * 100 + district_id);
  }

  static constexpr int kDistrict = 4;
  std::vector<int> attached;
};

// Chooses the stadium on the stadium's code, as the special presenter does.
class StadiumChooser : public NotingBuildListener {
 public:
  // Calls back into the panel while it is still reporting the choice. Both pointers must be set
  // before the stadium code arrives, as neither is checked here.
  void OnBuildingTypeChosen(int code) override {
    NotingBuildListener::OnBuildingTypeChosen(code);
    if (code == BuildSpecialView::kStadiumCode) panel->SetBuilding(view);
  }
  BuildSpecialView* panel = nullptr;
  BuildingViewInterface* view = nullptr;
};

TEST_F(SpecialBuildPanelTest, AChosenStadiumIsPlacedOnTheDistrictAndBought) {
  BuildingData data;
  // The building works on this data record, which lets the test read the final cell straight from
  // it.
  Building stadium(20, kStadium, &data);
  SpecialPieceView view(&stadium);
  HalfScreenBoard board;
  BuildSpecialView* panel = MakeSpecial();
  StadiumChooser chooser;
  chooser.panel = panel;
  chooser.view = &view;
  panel->SetListener(&chooser);
  panel->Open(&board, nullptr, HalfScreenBoard::kDistrict);
  panel->EnableButtons(true);

  Run("OnBuildSpecialButtonStadium()");
  EXPECT_EQ(panel->GetMode(), BuildView::kModePlace);
  EXPECT_TRUE(view.floating);
  // x 600 lies beyond the board's limit of 400, so the piece stays floating and the press that
  // follows leaves the panel in place mode.
  panel->OnMouseMove(TPoint{600, 300});
  EXPECT_TRUE(view.floating) << "off the district it follows the mouse";
  panel->OnMouseDown(TPoint{600, 300});
  EXPECT_EQ(panel->GetMode(), BuildView::kModePlace) << "a drop off the district is ignored";
  // Moving onto the district already attaches the piece and writes its cell; the press afterwards
  // merely confirms it and returns the panel to choosing.
  panel->OnMouseMove(TPoint{250, 130});
  EXPECT_FALSE(view.floating);
  EXPECT_EQ(board.attached, std::vector<int>{20 * 100 + HalfScreenBoard::kDistrict});
  EXPECT_EQ(data.x(), 2);
  EXPECT_EQ(data.y(), 1);
  panel->OnMouseDown(TPoint{250, 130});
  EXPECT_EQ(panel->GetMode(), BuildView::kModeChoose);
  Run("OnBuildButtonBuy()");
  EXPECT_EQ(chooser.codes, std::vector<int>{BuildSpecialView::kStadiumCode});
  // Comparing the whole list fixes the order and rules out extra reports. A rotate note comes
  // before the placement although the test asks for no rotation.
  EXPECT_EQ(chooser.notes, (std::vector<std::string>{"rotate", "placed", "buy"}));
  EXPECT_FALSE(Shown(panel, "Btn_Buy")) << "a reported buy hides the button";
  EXPECT_EQ(panel->GetPlacedViews(), std::vector<BuildingViewInterface*>{&view});
  // Undo must run while the listener is still set, or the dropped report would be lost.
  panel->UndoAllChoices();
  EXPECT_EQ(chooser.notes.back(), "dropped");
  // The chooser lives on the stack while the panel stays in the window tree, so the panel must let
  // go of it here.
  panel->SetListener(nullptr);
  panel->Close();
}

class RailroadPanelTest : public SpecialPanelsTest {
 protected:
  BuildRailroadView* MakeRailroad() {
    return MakePanel(new BuildRailroadView(), With({}, {BuildRailroadView::kCountText}), false);
  }
};

TEST_F(RailroadPanelTest, ShowAndHideSwitchTheBarsGreyedRailroadButton) {
  RailroadNotingBar bar;
  // Set before the panel is built, because post-initialisation already makes the first call to the
  // bar.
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
  // One entry per call: false from post-initialisation, true for Show(0), true again for Show(12)
  // though the panel was already open, and false from Hide.
  EXPECT_EQ(bar.railroad_disabled, (std::vector<bool>{false, true, true, false}));
  screen_->bar = nullptr;
}

// The screen's bar is null by default and the count text is not added, so Show and Hide must cope
// with both lookups failing.
TEST_F(RailroadPanelTest, WithoutABarOrTextThePanelStillShowsAndHides) {
  auto* panel = MakePanel(new BuildRailroadView(), {}, false);
  panel->Show(3);
  EXPECT_TRUE(panel->IsShown());
  panel->Hide();
  EXPECT_FALSE(panel->IsShown());
}

}  // namespace
