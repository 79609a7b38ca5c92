// The prompt text edit and the hover area, driven as the player drives
// them.
#include "engine/windows/button.h"
#include "engine/windows/tests/support/widget_test_support.h"
#include "engine/windows/text.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/rollover_window.h"

namespace {

using TemplateWindowTest = WidgetTest;

TEST_F(TemplateWindowTest, ThePromptClearsOnTheFirstKeyAndTheOkButtonFollowsTheText) {
  TWindow* ok = Build(new TWindow(), "{ w = 40, h = 20 }");
  ok->SetName("ok");
  // Hidden first, so that the button being shown after the first key can only be the edit's doing.
  ok->Hide();
  auto* edit = Build(new TCustomTextEdit(),
                     "{ w = 200, h = 20, length = 20, label = 'Your name', clearinitial = true, enablewindow = 'ok' }");
  EXPECT_FALSE(edit->IsInitialCleared());
  EXPECT_EQ(edit->GetLabel(), TString("Your name"));

  // The first key both drops the prompt and is kept as text: the label becomes "A", neither empty
  // nor "Your nameA".
  edit->OnChar('A');
  EXPECT_TRUE(edit->IsInitialCleared());
  EXPECT_EQ(edit->GetLabel(), TString("A"));
  EXPECT_TRUE(ok->IsShown());

  // Delete (after moving left) takes the character but leaves the button.
  edit->OnKeyDown(kKeyArrowLeft, 0);
  edit->OnKeyDown(kKeyDelete, 0);
  EXPECT_EQ(edit->GetLabel(), TString());
  EXPECT_TRUE(ok->IsShown());

  // From an empty text to "BC": the first Backspace leaves "B" and the button, the second empties
  // the text and, unlike Delete above, hides the button.
  edit->OnChar('B');
  edit->OnChar('C');
  edit->OnChar(kKeyBackspace);
  EXPECT_TRUE(ok->IsShown()) << "one character left";
  edit->OnChar(kKeyBackspace);
  EXPECT_EQ(edit->GetLabel(), TString());
  EXPECT_FALSE(ok->IsShown());
}

TEST_F(TemplateWindowTest, AClickClearsThePromptOnceAndAPlainEditKeepsItsText) {
  auto* edit = Build(new TCustomTextEdit(), "{ w = 200, h = 20, label = 'Type here', clearinitial = true }");
  EXPECT_TRUE(edit->OnMouseUp(TPoint{3, 3}));
  EXPECT_EQ(edit->GetLabel(), TString());
  // Typed text gives the second click something to lose: a repeated clear would leave the label
  // empty.
  edit->OnChar('x');
  EXPECT_EQ(edit->GetLabel(), TString("x"));
  edit->OnMouseUp(TPoint{3, 3});
  EXPECT_EQ(edit->GetLabel(), TString("x")) << "cleared once only";

  // Without clearinitial the edit counts as cleared from the start, so the first key is appended
  // to the label instead of replacing it.
  auto* plain = Build(new TCustomTextEdit(), "{ w = 200, h = 20, label = 'Kept' }");
  EXPECT_TRUE(plain->IsInitialCleared());
  plain->OnChar('!');
  EXPECT_EQ(plain->GetLabel(), TString("Kept!"));
}

TEST_F(TemplateWindowTest, TheHoverAreaShowsItsTargetUntilThePointerLeaves) {
  auto* target = Build(new TText(false), "{ w = 100, h = 20, label = '#before' }");
  target->SetName("hint");
  target->Hide();
  auto* area = Build(new TRolloverWindow(), "{ x = 10, y = 10, w = 50, h = 50, activate = 'hint', text = 'ui.raw' }");

  // Points are in the area's own coordinates: with w = 50 and h = 50, (49, 49) is the last point
  // inside.
  area->OnMouseMove(TPoint{5, 5});
  EXPECT_TRUE(area->IsHovering());
  EXPECT_TRUE(manager_->IsTracking(area));
  EXPECT_TRUE(target->IsShown());
  EXPECT_EQ(target->GetLabel(), TString("ui.raw")) << "set as it stands";

  area->OnMouseMove(TPoint{49, 49});
  EXPECT_TRUE(target->IsShown());
  // The first move outside (the capture still delivers it) hides it;
  // (50, y) is outside, the right edge excluded.
  EXPECT_FALSE(area->OnMouseMove(TPoint{50, 10}));
  EXPECT_FALSE(target->IsShown());
  EXPECT_FALSE(manager_->IsTracking(area));

  // Hovering again, this time ended by OnMouseLeave, which must hide the target as well.
  area->OnMouseMove(TPoint{5, 5});
  EXPECT_FALSE(area->OnMouseLeave());
  EXPECT_FALSE(target->IsShown());

  // Destroyed while hovering, it stops tracking.
  area->OnMouseMove(TPoint{5, 5});
  // Kept only as an address to ask the manager about; the window behind it is deleted below.
  const TWindow* gone = area;
  root_->RemoveChild(area);
  delete area;
  EXPECT_FALSE(manager_->IsTracking(gone));
  // A move over the place the area held: a manager still tracking it would deliver this to a freed
  // window.
  manager_->HandleEvent(Event(kEventMouseMove, 20, 20));
}

}  // namespace
