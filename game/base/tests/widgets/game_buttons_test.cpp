// The game buttons on the game clock: the tooltip's wait, fade and reset,
// the interface sounds, and the auto-repeat's presses.
#include <string>

#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "game/base/auto_repeat_button.h"
#include "game/base/interface_sounds.h"
#include "game/base/kestrane_button.h"
#include "game/base/small_widgets.h"
#include "game/base/tests/support/game_widget_fixture.h"
#include "game/base/tooltip_window.h"

namespace {

// Counts through a pointer to the test's counter, so the counter must outlive the button that
// holds the action.
class CountPresses : public TButton::Action {
 public:
  explicit CountPresses(int* count) : count_(count) {}
  void Run(TButton*) override { ++*count_; }

 private:
  int* count_;
};

class GameButtonTest : public GameWidgetTest {
 protected:
  void SetUp() override {
    GameWidgetTest::SetUp();
    tooltip_ = new TooltipWindow();
    root_->AddChild(tooltip_, false);
    // The text is in the tooltip under its name before the tooltip's own Init and PostInit run
    // below.
    auto* text = Build(new TText(false), "{ w = 180, h = 20 }", tooltip_);
    text->SetName("tooltip_text");
    Configure(tooltip_, "{ w = 200, h = 30 }");
    // The tooltip is one static pointer for all buttons, so a single call serves every button a
    // test makes. The base fixture's TearDown clears it.
    KestraneButton::SetTooltipWindow(tooltip_);
  }
  template <class W>
  void Configure(W* window, const std::string& table) {
    TWindowStyle style(tables_.Make(table));
    window->Init(&style);
    window->PostInit(&style);
  }
  KestraneButton* MakeButton(const std::string& keys, TWindow* parent = nullptr) {
    return Build(new KestraneButton(), "{ w = 80, h = 30, " + keys + " }", parent);
  }

  TooltipWindow* tooltip_ = nullptr;
};

TEST_F(GameButtonTest, TheTooltipShowsAfterTheWaitAndFadesIn) {
  KestraneButton* button = MakeButton("tooltip = 'quit.title', tooltip_x = 500, tooltip_y = 400");
  EXPECT_FALSE(tooltip_->IsShown());
  button->OnMouseMove(TPoint{5, 5});
  EXPECT_EQ(button->GetTooltipState(), KestraneButton::kTooltipWaiting);
  EXPECT_EQ(Played(kSoundInterfaceOver), 2) << "the tooltip's and the hover's";

  // The wait restarts with every move.
  Frame(4);
  // This move comes 64 ms after the first. Six more frames make 160 ms since the entry but only 96
  // ms since this move, so a tooltip still hidden then proves that the wait began again.
  button->OnMouseMove(TPoint{6, 5});
  EXPECT_EQ(Played(kSoundInterfaceOver), 2) << "the hover sound once per entry";
  Frame(6);
  EXPECT_FALSE(tooltip_->IsShown()) << "96 ms";
  Frame();
  EXPECT_TRUE(tooltip_->IsShown()) << "112 ms";
  EXPECT_EQ(button->GetTooltipState(), KestraneButton::kTooltipFading);
  // 112 ms after the move is 12 ms past a wait of 100 ms; over a fade of 100 ms that gives 0.12.
  EXPECT_NEAR(tooltip_->draw_alpha, 0.12f, 1e-5);
  EXPECT_EQ(tooltip_->GetRect().left, 100);
  EXPECT_EQ(tooltip_->GetRect().top, 100);
  Frame(5);
  // (192 - 100) / 100 gives 0.92. One frame later the ratio would be 1.08 and is held at 1, which
  // also ends the fade.
  EXPECT_LT(tooltip_->draw_alpha, 1.0f) << "192 ms";
  Frame();
  EXPECT_EQ(tooltip_->draw_alpha, 1.0f) << "208 ms";
  EXPECT_EQ(button->GetTooltipState(), KestraneButton::kTooltipShown);

  // A press hides it; so does leaving.
  button->OnMouseDown(TPoint{5, 5});
  EXPECT_FALSE(tooltip_->IsShown());
  EXPECT_EQ(button->GetTooltipState(), KestraneButton::kTooltipIdle);
  button->OnMouseUp(TPoint{5, 5});
  // After the press a new move is needed to start the wait again; ten frames, 160 ms, then take it
  // past the delay.
  button->OnMouseMove(TPoint{5, 5});
  Frame(10);
  EXPECT_TRUE(tooltip_->IsShown());
  button->OnMouseLeave();
  EXPECT_FALSE(tooltip_->IsShown());
}

TEST_F(GameButtonTest, DelaysAndFadesBelowZeroAndAFadeOfZero) {
  KestraneButton* button = MakeButton("tooltip = 'quit.title', tooltipDelay = -50, tooltipFadeTime = 0");
  // The negative delay from the table is raised to zero.
  EXPECT_EQ(button->GetTooltipDelay(), 0);
  EXPECT_EQ(button->GetTooltipFadeTime(), 0);
  button->OnMouseMove(TPoint{5, 5});
  // One frame is enough when there is no wait. With a fade of zero there is no ratio to take, so
  // the tooltip goes straight to full alpha and to the shown state.
  Frame();
  EXPECT_TRUE(tooltip_->IsShown());
  EXPECT_EQ(tooltip_->draw_alpha, 1.0f);
  EXPECT_EQ(button->GetTooltipState(), KestraneButton::kTooltipShown);
}

TEST_F(GameButtonTest, WithoutASharedTooltipOrAKeyNoWaitStarts) {
  // No tooltip key and no hover sound, so the move plays neither of the two sounds that a button
  // with a tooltip plays.
  KestraneButton* plain = MakeButton("sfxOver = false");
  plain->OnMouseMove(TPoint{5, 5});
  EXPECT_EQ(plain->GetTooltipState(), KestraneButton::kTooltipIdle);
  EXPECT_EQ(Played(kSoundInterfaceOver), 0);
  KestraneButton::SetTooltipWindow(nullptr);
  // Here the key is set but the shared window is missing; either one alone starts no wait.
  KestraneButton* keyed = MakeButton("tooltip = 'quit.title'");
  keyed->OnMouseMove(TPoint{5, 5});
  EXPECT_EQ(keyed->GetTooltipState(), KestraneButton::kTooltipIdle);
}

TEST_F(GameButtonTest, HidingTheParentResetsAWaitingTooltip) {
  TWindow* panel = Build(new TWindow(), "{ w = 400, h = 300 }");
  KestraneButton* button = MakeButton("tooltip = 'quit.title'", panel);
  button->OnMouseMove(TPoint{5, 5});
  Frame(2);
  // The panel is hidden and not the button itself, so the button has to notice that it can no
  // longer be seen.
  panel->Hide();
  Frame();
  EXPECT_EQ(button->GetTooltipState(), KestraneButton::kTooltipIdle);
  panel->Show();
  // 320 ms, well past any wait: the old wait must not resume when the panel comes back, only a new
  // move may start one.
  Frame(20);
  EXPECT_FALSE(tooltip_->IsShown());
}

TEST_F(GameButtonTest, ReleaseSoundsFollowTheKindAndTheExitSound) {
  struct Case {
    const char* keys;
    bool press_first;
    // How many sounds of each kind this case adds. With eINTERFACE_OK and a press, the release
    // sound and the exit sound are the same one, hence 2; an exit sound of an unknown name adds
    // nothing, hence 1.
    int ok, cancel;
  };
  const Case cases[] = {
      {"sfxEx = 'eINTERFACE_CANCEL'", false, 1, 0},  // a release without a press
      {"sfxEx = 'eINTERFACE_CANCEL'", true, 1, 1},
      {"sfxEx = 'eINTERFACE_OK'", true, 2, 0},
      {"sfxEx = 'something'", true, 1, 0},
      {"type = 2", true, 2, 0},  // a radio: its press-down and its release
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The fake device never ends a stream, so the counts grow from case to case and only the
    // difference belongs to this one.
    const int ok = Played(kSoundInterfaceOk);
    const int cancel = Played(kSoundInterfaceCancel);
    KestraneButton* button = MakeButton(c.keys);
    if (c.press_first) button->OnMouseDown(TPoint{5, 5});
    button->OnMouseUp(TPoint{5, 5});
    EXPECT_EQ(Played(kSoundInterfaceOk) - ok, c.ok);
    EXPECT_EQ(Played(kSoundInterfaceCancel) - cancel, c.cancel);
  }
  EXPECT_EQ(ExitSoundOf("eINTERFACE_CLICK_SLIDER"), kSoundInterfaceOver);
  // -1 means no exit sound.
  EXPECT_EQ(ExitSoundOf(""), -1);
}

// A text window that notes its own end.
class NotedText : public TText {
 public:
  // The name is set in the constructor, so the button can already find the text as its label when
  // it is configured.
  explicit NotedText(bool* gone) : TText(false), gone_(gone) { SetName("label"); }
  ~NotedText() override { *gone_ = true; }

 private:
  bool* gone_;
};

TEST_F(GameButtonTest, ExtraLabelsAreDestroyed) {
  // Not made with MakeButton, because both labels must be children before Init and PostInit run.
  auto* button = new KestraneButton();
  root_->AddChild(button, false);
  bool older_gone = false, newer_gone = false;
  button->AddChild(new NotedText(&older_gone), false);
  auto* newer = new NotedText(&newer_gone);
  button->AddChild(newer, false);
  Configure(button, "{ w = 80, h = 30 }");
  ASSERT_EQ(button->GetChildren().size(), 1u);
  // The first in the child list, the one the button's label reads.
  EXPECT_EQ(button->FindChild("label", 1), newer);
  // The flags are read after an idle event, by which time the extra label must be destroyed and
  // not just taken out of the list.
  manager_->HandleEvent(Event(kEventIdle));
  EXPECT_TRUE(older_gone);
  EXPECT_FALSE(newer_gone);
  // The label left notes its end in this body's flag: it goes here, not
  // with the fixture once the flag is gone.
  root_->RemoveChild(button);
  delete button;
  EXPECT_TRUE(newer_gone);
}

TEST_F(GameButtonTest, TheSharedTooltipForgetsAWindowThatGoes) {
  // Taken out of the tree before it is deleted, so the root keeps no pointer to it.
  root_->RemoveChild(tooltip_);
  delete tooltip_;
  EXPECT_EQ(KestraneButton::GetTooltipWindow(), nullptr);
  KestraneButton* button = MakeButton("tooltip = 'quit.title'");
  // Entering, leaving and waiting must all work with the shared pointer already cleared; the
  // button's key alone must not lead to the deleted window.
  button->OnMouseMove(TPoint{5, 5});
  button->OnMouseLeave();
  Frame(20);
}

class AutoRepeatTest : public GameButtonTest {
 protected:
  AutoRepeatButton* MakeRepeater() {
    auto* button = Build(new AutoRepeatButton(), "{ w = 30, h = 30 }");
    button->SetAction(new CountPresses(&presses_));
    return button;
  }
  // Raised by the action of each button MakeRepeater builds.
  int presses_ = 0;
};

TEST_F(AutoRepeatTest, HeldItRepeatsSlowlyThenFast) {
  AutoRepeatButton* button = MakeRepeater();
  button->OnMouseDown(TPoint{5, 5});
  // The first press comes with the mouse going down, not with its release.
  EXPECT_EQ(presses_, 1);
  Frame(31);  // 496 ms
  EXPECT_EQ(presses_, 1);
  Frame(93);  // 1984 ms: 512, 656, ... every 150 ms from 500
  // The first one and ten repeats: 500, 650, 800 and so on up to 1850 ms. The next would be due at
  // 2000.
  EXPECT_EQ(presses_, 11);
  Frame(32);  // 2496 ms: every 30 ms, at most once a tick
  // 17 more: one at 2000 ms and then every 30 ms up to 2480. A frame of 16 ms is shorter than the
  // 30 ms step, so one press a tick keeps up.
  EXPECT_EQ(presses_, 28);
  button->OnMouseUp(TPoint{5, 5});
  Frame(20);
  // Neither the release nor the 320 ms after it add a press.
  EXPECT_EQ(presses_, 28);
  EXPECT_FALSE(button->IsHeld());
}

TEST_F(AutoRepeatTest, ReleasedBeforeTheDelayItPressesOnce) {
  AutoRepeatButton* button = MakeRepeater();
  button->OnMouseDown(TPoint{5, 5});
  // Short of the 500 ms at which the first repeat is due.
  Frame(25);  // 400 ms
  button->OnMouseUp(TPoint{5, 5});
  Frame(100);
  EXPECT_EQ(presses_, 1);
}

TEST_F(AutoRepeatTest, HiddenOrLeftItStops) {
  AutoRepeatButton* button = MakeRepeater();
  button->OnMouseDown(TPoint{5, 5});
  // No release follows, so hiding alone must end the hold, or the button would go on pressing
  // unseen.
  button->Hide();
  Frame(100);
  EXPECT_EQ(presses_, 1);
  EXPECT_FALSE(button->IsHeld());
  button->Show();
  button->OnMouseDown(TPoint{5, 5});
  button->OnMouseLeave();
  Frame(100);
  // One press for each time the mouse went down; leaving the button ended the second hold before
  // any repeat.
  EXPECT_EQ(presses_, 2);
}

TEST_F(GameButtonTest, SmallWidgetsPlayTheirSoundsAndSwallowTheMouse) {
  // Building the window is enough to play its sound.
  Build(new PlayStartMenuSound(), "{ w = 30, h = 30 }");
  EXPECT_EQ(Played(kSoundStartMenu), 1);

  auto* slider = Build(new SliderEx(),
                       "{ w = 200, h = 24, railtop = 'interface/slider_rail_top.png', railmid = "
                       "'interface/slider_rail_mid.png', railbot = 'interface/slider_rail_bot.png', sliderimage = "
                       "'interface/slider_thumb.png', sliderrollimage = 'interface/slider_thumb_over.png' }");
  ASSERT_NE(slider->GetThumb(), nullptr);
  slider->OnMouseDown(TPoint{195, 12});  // a page click on the rail: no grab
  slider->OnMouseUp(TPoint{195, 12});
  EXPECT_EQ(Played(kSoundInterfaceOver), 0);
  // Read after the click on the rail, since a page click can move the thumb.
  const TRect thumb = slider->GetThumb()->GetRect();
  const TPoint on_thumb{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  slider->OnMouseDown(on_thumb);
  EXPECT_TRUE(slider->IsGrabbed());
  EXPECT_EQ(Played(kSoundInterfaceOver), 1);
  slider->OnMouseUp(on_thumb);
  EXPECT_FALSE(slider->IsGrabbed());
  // One sound for the grab and one for letting go. The earlier click and release on the rail gave
  // none, as nothing was grabbed.
  EXPECT_EQ(Played(kSoundInterfaceOver), 2);

  auto* background = Build(new ModalBG(), "{ w = 100, h = 100 }");
  // True tells the window system that the event is used up, so the mouse does not reach what lies
  // behind. Keys are answered with false and can go on to others.
  EXPECT_TRUE(background->OnMouseDown(TPoint{1, 1}));
  EXPECT_TRUE(background->OnMouseUp(TPoint{1, 1}));
  EXPECT_TRUE(background->OnMouseMove(TPoint{1, 1}));
  EXPECT_FALSE(background->OnKeyDown(0, 0));
}

}  // namespace
