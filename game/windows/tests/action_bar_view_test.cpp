// The action bar: which children a level, a show and a press leave visible,
// and which code a press records.
#include "game/windows/action_bar_view.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/base/game_screen.h"
#include "game/base/tests/support/game_widget_fixture.h"
#include "game/rules/choice_commands.h"
#include "game/view_interfaces/board_zoom.h"

namespace {

// Puts a bare window under the bar for each name in its tables, so that the tests can read what is
// visible child by child, without the real layout.
class ActionBarTest : public GameWidgetTest {
 protected:
  void SetUp() override {
    GameWidgetTest::SetUp();
    bar_ = new ActionBarView();
    root_->AddChild(bar_, true);
    // A set, so that a name standing in more than one table gets a single child and FindChild has
    // one answer.
    std::set<std::string> names{ActionBarView::kTopBarName, ActionBarView::kRailroadDisabledName};
    // Numbers without a window have a null entry.
    for (const char* name : ActionBarView::kButtonNames)
      if (name) names.insert(name);
    for (const char* name : ActionBarView::kBuildNames) names.insert(name);
    for (const char* name : ActionBarView::kDisabledNames) names.insert(name);
    // The buttons lie one level down, under the top bar's strip, as in the
    // layout.
    auto* strip = Add(bar_, new TWindow(), TRect{0, 0, 800, 60});
    int x = 0;
    for (const std::string& name : names) {
      // The top bar hangs directly on the bar, the other children on the strip. Each is 40 wide
      // and starts where the one before it ends, so none overlap.
      TWindow* child = Add(name == ActionBarView::kTopBarName ? static_cast<TWindow*>(bar_) : strip, new TWindow(),
                           TRect{x, 10, x + 40, 50});
      child->SetName(name.c_str());
      x += 40;
    }
    TWindowStyle style(tables_.Make("{ w = 800, h = 60 }"));
    // Runs after the children exist and carry their names, because the tests expect the start
    // state to be applied to them already.
    bar_->Init(&style);
    bar_->PostInit(&style);
  }

  // The result of FindChild is used unchecked, so pass only names that SetUp has added. The -1
  // also reaches the children under the strip.
  bool Shown(const char* name) { return bar_->FindChild(name, -1)->IsShown(); }
  // The build looks now shown, by level index (b: button, d: disabled).
  std::string Looks() {
    // Buttons come first, then disabled looks: level 3 with its button shown reads "b3d3", with
    // the button hidden "d3". A look left over from another level would add a further pair and
    // fail the comparison.
    std::string looks;
    for (int i = 0; i < ActionBarView::kLevelCount; ++i) {
      if (Shown(ActionBarView::kBuildNames[i])) looks += "b" + std::to_string(i);
    }
    for (int i = 0; i < ActionBarView::kLevelCount; ++i) {
      if (Shown(ActionBarView::kDisabledNames[i])) looks += "d" + std::to_string(i);
    }
    return looks;
  }

  ActionBarView* bar_ = nullptr;
};

TEST_F(ActionBarTest, StartsHiddenWithOnlyLevelZerosDisabledLook) {
  EXPECT_FALSE(bar_->IsShown());
  EXPECT_EQ(Looks(), "d0");
  // Numbers 9 and 11 have no window, and the build button is covered by Looks.
  for (int n : {1, 2, 3, 4, 5, 6, 8, 10, 12}) EXPECT_FALSE(Shown(ActionBarView::kButtonNames[n])) << n;
  EXPECT_FALSE(Shown(ActionBarView::kRailroadDisabledName));
  EXPECT_TRUE(Shown(ActionBarView::kTopBarName));
  EXPECT_EQ(bar_->TakePressedAction(), 0u);
}

TEST_F(ActionBarTest, EachPressHidesItsButtonAndRecordsItsCode) {
  struct Case {
    int button;
    void (ActionBarView::*press)();
    uint32_t code;
  };
  // Ties each button number to its handler and its code, so a mix-up between two buttons fails
  // here.
  const std::vector<Case> cases = {
      {1, &ActionBarView::OnBankrupt, kActionBankrupt}, {2, &ActionBarView::OnClearHazard, kActionClearHazard},
      {3, &ActionBarView::OnMortgage, kActionMortgage}, {4, &ActionBarView::OnRailroad, kActionRailroad},
      {5, &ActionBarView::OnDeal, kActionDeal},         {6, &ActionBarView::OnDiceRoll, kActionDiceRoll},
      {7, &ActionBarView::OnBuild, kActionBuild},       {8, &ActionBarView::OnBuildSpecial, kActionBuildSpecial},
      {10, &ActionBarView::OnDone, kActionDone},        {12, &ActionBarView::OnEndIntervention, kActionEndIntervention},
  };
  for (const Case& c : cases) {
    // Shown first, since a button that was hidden all along would pass the check after the press.
    bar_->ShowButton(c.button);
    EXPECT_TRUE(Shown(ActionBarView::kButtonNames[c.button])) << c.button;
    (bar_->*c.press)();
    EXPECT_FALSE(Shown(ActionBarView::kButtonNames[c.button])) << c.button;
    EXPECT_EQ(bar_->TakePressedAction(), c.code) << c.button;
    EXPECT_EQ(bar_->TakePressedAction(), 0u) << "taken once";
  }
  // Counted after all ten presses, so this also proves that no other press plays the sound.
  EXPECT_EQ(Played(ActionBarView::kBankruptSound), 1);
  bar_->OnZoom();
  EXPECT_EQ(bar_->TakePressedAction(), 0u);
}

TEST_F(ActionBarTest, AnUntakenPressIsLostToTheNextOperationAndTheLaterPressWins) {
  // Lambdas without captures convert to plain function pointers, which lets calls with different
  // arguments share one list.
  const std::vector<void (*)(ActionBarView*)> clearing = {
      [](ActionBarView* bar) { bar->ShowButton(10); },   [](ActionBarView* bar) { bar->HideButton(10); },
      [](ActionBarView* bar) { bar->HideAllButtons(); }, [](ActionBarView* bar) { bar->SetBuildLevel(2); },
      [](ActionBarView* bar) { bar->ShowTopBar(); },     [](ActionBarView* bar) { bar->HideTopBar(); },
  };
  for (size_t i = 0; i < clearing.size(); ++i) {
    // Pressed anew in each round, because the round before has cleared the code.
    bar_->OnDone();
    clearing[i](bar_);
    EXPECT_EQ(bar_->TakePressedAction(), 0u) << i;
  }
  bar_->OnDone();
  bar_->ShowRailroadDisabled(true);
  (void)bar_->GetButtonPosition(10);
  EXPECT_EQ(bar_->TakePressedAction(), kActionDone) << "these keep it";
  // There is one slot and no queue: the deal code is overwritten and cannot be taken later.
  bar_->OnDeal();
  bar_->OnDone();
  EXPECT_EQ(bar_->TakePressedAction(), kActionDone);
}

TEST_F(ActionBarTest, BuildLevelsKeepTheButtonsShownStateAndSwapDisabledLooks) {
  // (level, build button shown before the switch) -> looks after it.
  struct Case {
    int from;
    bool shown;
    int to;
    const char* looks;
  };
  // In the first case ShowButton(7) at level 0 gives "b0d0", and the switch to 3 moves both looks
  // to "b3d3". In the second the button is hidden, so only the disabled look moves, giving "d3".
  const std::vector<Case> cases = {
      {0, true, 3, "b3d3"}, {0, false, 3, "d3"},  {0, false, 1, "d1"},
      {2, true, 0, "b0d0"}, {3, true, 4, "b4d4"}, {4, false, 0, "d0"}, {1, true, 2, "b2d2"},
  };
  for (const Case& c : cases) {
    bar_->SetBuildLevel(c.from);
    // The cases share one bar, and the one before may have left the build button shown.
    bar_->HideButton(7);
    if (c.shown) bar_->ShowButton(7);
    bar_->SetBuildLevel(c.to);
    EXPECT_EQ(Looks(), c.looks) << c.from << " -> " << c.to;
    EXPECT_EQ(bar_->GetBuildLevel(), c.to);
  }
}

TEST_F(ActionBarTest, HidingTheBuildButtonAtLevelZeroAlsoHidesTradeUnitZero) {
  bar_->SetBuildLevel(1);
  bar_->SetBuildLevel(0);
  // Shown directly, past the bar's own methods, to prove that HideButton(7) at level 0 clears this
  // window as well as level 0's own.
  bar_->FindChild(ActionBarView::kBuildNames[1], -1)->Show();
  bar_->HideButton(7);
  EXPECT_FALSE(Shown(ActionBarView::kBuildNames[1]));
  bar_->SetBuildLevel(1);
  EXPECT_FALSE(Shown(ActionBarView::kBuildNames[1])) << "hidden, it stays hidden";
  EXPECT_TRUE(Shown(ActionBarView::kDisabledNames[1])) << "its greyed look stands in";
}

// The least game screen that can hand the bar a zoom control. Its button buffer and rent view are
// null, so a test that needs either must supply it.
class ZoomScreen : public TWindow, public GameScreen {
 public:
  void AddInputListener(InputListener*) override {}
  void RemoveInputListener(InputListener*) override {}
  const std::shared_ptr<ButtonBuffer>& GetButtonBuffer() const override { return buffer_; }
  RentView* GetRentView() const override { return nullptr; }
  BoardZoom* GetZoomControl() override { return &zoom; }
  BoardZoom zoom;

 private:
  std::shared_ptr<ButtonBuffer> buffer_;
};

// The magnifier zooms the board in about the screen's centre and back out;
// it is no press of the turn.
TEST_F(ActionBarTest, TheMagnifierZoomsTheBoardInAndOut) {
  auto* screen = Build(new ZoomScreen(), "{ w = 800, h = 600 }");
  // Named before the bar is built, so that a lookup by name can find the screen from then on.
  screen->SetName(GameChildWindow::kGameScreenName);
  auto* bar = Build(new ActionBarView(), "{ w = 800, h = 60 }", screen);
  bar->OnZoom();
  EXPECT_EQ(screen->zoom.GetState(), BoardZoom::kZoomedIn) << "no board: at once";
  bar->OnZoom();
  EXPECT_EQ(screen->zoom.GetState(), BoardZoom::kIdle);
  EXPECT_EQ(bar->TakePressedAction(), 0u);
}

TEST_F(ActionBarTest, NumbersWithoutAWindowAndLevelsOutOfRangeAreRefused) {
  // One below the range, the gaps at 0, 9 and 11, the first number past 12, and one far outside.
  for (int n : {-1, 0, 9, 11, 13, 1000}) {
    bar_->ShowButton(n);
    bar_->HideButton(n);
    EXPECT_EQ(bar_->GetButtonPosition(n), TPoint()) << n;
  }
  // Level 2 rather than the initial 0, so that a refused value which reset the level would be
  // noticed.
  bar_->SetBuildLevel(2);
  // Valid levels run from 0 to 4, so 5 is the first one too high; the last value is the largest
  // 32-bit int.
  for (int level : {-1, 5, 2147483647}) {
    bar_->SetBuildLevel(level);
    EXPECT_EQ(bar_->GetBuildLevel(), 2) << level;
  }
  EXPECT_TRUE(LogContains("no window for button 9"));
  EXPECT_TRUE(LogContains("level 5 refused"));
}

TEST_F(ActionBarTest, TopBarRailroadLookAndButtonPositions) {
  bar_->HideTopBar();
  EXPECT_FALSE(Shown(ActionBarView::kTopBarName));
  bar_->ShowTopBar();
  EXPECT_TRUE(Shown(ActionBarView::kTopBarName));
  bar_->ShowRailroadDisabled(true);
  EXPECT_TRUE(Shown(ActionBarView::kRailroadDisabledName));
  // Moved off the origin, so that a position relative to the bar would differ from the screen
  // position. The button lies at y 10 in a strip at 0, which gives 540 + 10 = 550.
  bar_->SetPosition(0, 540);
  const TRect rect = bar_->FindChild(ActionBarView::kButtonNames[10], -1)->GetScreenRect();
  EXPECT_EQ(bar_->GetButtonPosition(10), (TPoint{rect.left, rect.top}));
  // A fixed number, because the line before only compares two computed positions with each other.
  EXPECT_EQ(rect.top, 550);
}

}  // namespace
