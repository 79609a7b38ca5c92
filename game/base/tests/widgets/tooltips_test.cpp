// The tooltip controller's timing, the tooltip window's placement and
// drawing.
#include <string>

#include "engine/windows/text.h"
#include "game/base/interface_sounds.h"
#include "game/base/tests/support/game_widget_fixture.h"
#include "game/base/tooltip_controller.h"
#include "game/base/tooltip_window.h"

namespace {

// Keeps what a controller last told it, so a test can read it back. The alpha is not among the
// overrides because the controller writes that base field directly. A position of -1, -1 means
// none was given.
class NotedTooltip : public Tooltip {
 public:
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  bool IsShown() const override { return shown; }
  void SetText(const TString& key) override { text = key; }
  void SetPosition(int px, int py) override {
    x = px;
    y = py;
  }
  bool shown = false;
  TString text;
  int x = -1, y = -1;
};

using TooltipTest = GameWidgetTest;

// Walks one controller through all four states in 16 ms frames. Both limits are strict: 31 frames
// make 496 ms and frame 32 makes 512, the first value above 500.
TEST_F(TooltipTest, TheControllerShowsAfterTheDelayAndFadesIn) {
  NotedTooltip card;
  TooltipController controller;
  controller.SetTarget(&card);
  controller.SetText("card.text");
  controller.SetPosition(30, 40);
  controller.OnHover();
  EXPECT_EQ(Played(kSoundInterfaceOver), 1);
  int ms = 0;
  // The limit of 2000 ms ends the loop if the card never shows; the check on ms then fails.
  while (!card.shown && ms < 2000) {
    Frame();
    controller.Tick();
    ms += kFrameMs;
  }
  EXPECT_EQ(ms, 512) << "the first tick past 500 ms";
  EXPECT_EQ(card.text, TString("card.text"));
  EXPECT_EQ(card.x, 30);
  EXPECT_EQ(card.y, 40);
  // The tick that shows the card already fades it: (512 - 500) / 500 = 0.024.
  EXPECT_NEAR(card.alpha, 12.0f / 500.0f, 1e-6);

  // Neither a later position nor a hover changes anything now.
  controller.SetPosition(99, 99);
  // While fading, a hover neither plays the sound again nor sets the elapsed time back, otherwise
  // the end of the fade below would come later than 1008 ms.
  controller.OnHover();
  EXPECT_EQ(Played(kSoundInterfaceOver), 1);
  while (controller.GetState() != TooltipController::kShown && ms < 2000) {
    Frame();
    controller.Tick();
    ms += kFrameMs;
  }
  // The fade ends past 500 + 500 ms: 62 frames make 992 and the 63rd makes 1008.
  EXPECT_EQ(ms, 1008);
  EXPECT_EQ(card.alpha, 1.0f);
  EXPECT_EQ(controller.GetX(), 30);
  controller.OnHover();
  EXPECT_EQ(Played(kSoundInterfaceOver), 1);

  controller.Reset();
  EXPECT_FALSE(card.shown);
  EXPECT_EQ(controller.GetState(), TooltipController::kIdle);
}

// OnHover leaves idle only with both a target and a text. Lacking either, no sound plays and Tick
// returns before it touches the card.
TEST_F(TooltipTest, AControllerWithoutTargetOrTextStaysIdle) {
  NotedTooltip card;
  TooltipController no_target;
  no_target.SetText("x");
  no_target.OnHover();
  TooltipController no_text;
  no_text.SetTarget(&card);
  no_text.OnHover();
  Frame(50);
  no_target.Tick();
  no_text.Tick();
  EXPECT_EQ(no_target.GetState(), TooltipController::kIdle);
  EXPECT_EQ(no_text.GetState(), TooltipController::kIdle);
  EXPECT_FALSE(card.shown);
  EXPECT_EQ(Played(kSoundInterfaceOver), 0);
}

// With both times at 0, the first 16 ms tick passes the delay and the end of the fade together, so
// the controller goes from waiting to shown in one Tick and the alpha is never divided by a fade
// time of 0.
TEST_F(TooltipTest, AFadeOfZeroShowsAtFullAlphaAtOnce) {
  NotedTooltip card;
  TooltipController controller;
  controller.SetTarget(&card);
  controller.SetText("x");
  controller.delay = 0;
  controller.fade_time = 0;
  controller.OnHover();
  Frame();
  controller.Tick();
  EXPECT_TRUE(card.shown);
  EXPECT_EQ(card.alpha, 1.0f);
  EXPECT_EQ(controller.GetState(), TooltipController::kShown);
}

class TooltipWindowTest : public GameWidgetTest {
 protected:
  // The text child must be in place and named before PostInit, which looks it up once by that
  // name. Without it the window is built as usual but has no text window.
  TooltipWindow* MakeTooltip(bool with_text) {
    auto* tooltip = new TooltipWindow();
    root_->AddChild(tooltip, false);
    if (with_text) {
      auto* text = Build(new TText(false), "{ x = 10, y = 5, w = 180, h = 20 }", tooltip);
      text->SetName("tooltip_text");
    }
    TWindowStyle style(tables_.Make("{ w = 200, h = 30 }"));
    tooltip->Init(&style);
    tooltip->PostInit(&style);
    return tooltip;
  }
};

TEST_F(TooltipWindowTest, ItStartsHiddenAndPlacesItselfAroundTheScreenCentre) {
  TooltipWindow* tooltip = MakeTooltip(true);
  EXPECT_FALSE(tooltip->IsShown());
  ASSERT_NE(tooltip->GetTextWindow(), nullptr);
  // Positions are counted from the point (400, 300), so that point puts the window's corner at 0,
  // 0.
  tooltip->SetPosition(400, 300);
  EXPECT_EQ(tooltip->GetRect().left, 0);
  EXPECT_EQ(tooltip->GetRect().top, 0);
  EXPECT_EQ(tooltip->GetWidth(), 200);
  const std::string rows = "<Row><Cell><Data>tip.key</Data></Cell><Cell><Data>Shown text</Data></Cell></Row>";
  platform_.strings.AddText(rows.data(), rows.size());
  // The argument is a key: the label becomes the string table's text for it, so the row has to be
  // added first.
  tooltip->SetText("tip.key");
  EXPECT_EQ(tooltip->GetTextWindow()->GetLabel(), TString("Shown text"));
}

// A hint given a point near or past an edge of its parent moves in so that
// its whole box shows; one given room stays where it was put.
TEST_F(TooltipWindowTest, ItsBoxStaysInsideItsParent) {
  TooltipWindow* tooltip = MakeTooltip(true);
  const std::string rows = "<Row><Cell><Data>tip.key</Data></Cell><Cell><Data>Shown text</Data></Cell></Row>";
  platform_.strings.AddText(rows.data(), rows.size());
  tooltip->SetText("tip.key");
  const TRect text = tooltip->GetBoxRect();
  // The box adds a margin of 2 on each side, so text without any width would give exactly 4.
  // Anything above that proves there is text to keep inside.
  ASSERT_GT(text.right - text.left, 4) << "the text is laid out";
  const int width = root_->GetWidth();
  const int height = root_->GetHeight();
  struct Case {
    int x, y;
    bool moved;
  };
  // The second case puts the corner 20 short of the right edge, so the box would stick out. The
  // last puts the box's own corner at 2, 2, close to the edge but inside, and must not be moved.
  for (const Case& c : {Case{500, 400, false}, Case{400 + width - 20, 300, true}, Case{-600, -500, true},
                        Case{5000, 5000, true}, Case{400 - text.left + 2, 300 - text.top + 2, false}}) {
    tooltip->SetPosition(c.x, c.y);
    // GetBoxRect answers in the window's coordinates; adding the window's corner gives the
    // parent's, in which the limits are checked.
    const TRect box = OffsetRect(tooltip->GetBoxRect(), tooltip->GetRect().left, tooltip->GetRect().top);
    EXPECT_GE(box.left, 0) << c.x << ", " << c.y;
    EXPECT_GE(box.top, 0) << c.x << ", " << c.y;
    EXPECT_LE(box.right, width) << c.x << ", " << c.y;
    EXPECT_LE(box.bottom, height) << c.x << ", " << c.y;
    const bool moved = tooltip->GetRect().left != c.x - 400 || tooltip->GetRect().top != c.y - 300;
    EXPECT_EQ(moved, c.moved) << c.x << ", " << c.y;
  }
}

// Half alpha shows the two roundings apart: 0.5 x 255 = 127.5 is cut to 127 for the fill and
// rounded to 128 for the outline.
TEST_F(TooltipWindowTest, ItDrawsItsBoxAndOutlineAtTheDrawAlpha) {
  TooltipWindow* tooltip = MakeTooltip(true);
  tooltip->Show();
  TooltipWindow::SetBackgroundColor(0.5f, 0.5f, 0.5f, 1.0f);
  tooltip->draw_alpha = 0.5f;
  const auto drawn = DrawOf(tooltip);
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].type, 6u) << "a fan";
  ASSERT_EQ(drawn[0].vertices.size(), 4u);
  EXPECT_EQ(drawn[0].vertices[0].diffuse, 0x7F7F7F7Fu) << "alpha 127, grey 127";
  EXPECT_EQ(drawn[1].type, 3u) << "a line strip";
  // Four corners need five points, the last equal to the first, to close the outline.
  ASSERT_EQ(drawn[1].vertices.size(), 5u);
  EXPECT_EQ(drawn[1].vertices[4].diffuse, 0x80000000u) << "black, alpha 128";
  EXPECT_EQ(drawn[1].vertices[0].x, drawn[1].vertices[4].x);
  // The background colour is shared by all tooltip windows and outlasts this one, so the default
  // is put back for the tests that follow.
  TooltipWindow::SetBackgroundColor(0.95f, 0.95f, 0.95f, 1.0f);
}

// Showing the window is not enough: Draw and SetText both return at once when PostInit found no
// text child.
TEST_F(TooltipWindowTest, WithoutItsTextItDrawsNothingAndIgnoresTexts) {
  TooltipWindow* tooltip = MakeTooltip(false);
  tooltip->Show();
  tooltip->SetText("tip.key");
  EXPECT_TRUE(DrawOf(tooltip).empty());
}

}  // namespace
