// The notices, the chance notice, the generic and the confirm dialogs:
// clicks, answers, sounds and the generic dialog's button places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/windows/tests/support/window_script_test_support.h"
#include "game/rules/card.h"
#include "game/windows/chance_view.h"
#include "game/windows/confirm_dialog.h"
#include "game/windows/generic_dialog.h"
#include "game/windows/notice_dialogs.h"
#include "game/windows/tests/support_panel.h"

namespace {

// Notices are tested with real mouse events through the window manager, and the dialogs with
// buttons by the script calls those buttons make. The fake card face and the recording listener
// keep what they receive in order, so a test can compare a whole sequence at once. The generic
// dialog keeps its button places in static data that outlives a dialog, so the fixture resets them
// around each test. Answers and clicks stay stored until the next show clears them, which the
// tests check by showing the same dialog again.
class FakeCardFace : public CardFaceInterface {
 public:
  // Reads the key from the card at once, so a null card would crash here; the view must not call
  // this before it has a card.
  void SetCard(const Card* card) override { log.push_back("card " + card->GetNameKey()); }
  void HideFace() override { log.push_back("hide"); }
  void MoveTo(int x, int y) override { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
  std::vector<std::string> log;
};

// Collects the button numbers the dialog reports: 0 for the affirmative answer and 1 for the
// negative.
class RecordingAnswers : public GenericDialogListener {
 public:
  void OnDialogResult(int button) override { answers.push_back(button); }
  std::vector<int> answers;
};

class DialogsTest : public WithWindowScript<PanelTest> {
 protected:
  void SetUp() override {
    WithWindowScript<PanelTest>::SetUp();
    StartWindowScript();
    // The places are taken from the first dialog that is set up. Without the reset, a dialog in
    // this test could get the places of an earlier one.
    GenericDialog::ResetLayout();
  }
  void TearDown() override {
    GenericDialog::ResetLayout();
    WithWindowScript<PanelTest>::TearDown();
  }
  // Sends both halves of a click through the manager, so the manager decides which window gets it.
  // That is how a hidden notice can be seen to receive nothing.
  void Press(int x, int y) {
    manager_->HandleEvent(Event(kEventLeftButtonDown, x, y));
    manager_->HandleEvent(Event(kEventLeftButtonUp, x, y));
  }
  template <class W>
  W* Place(W* window, TRect rect, const std::string& table = "{}") {
    Add(root_, window, rect);
    TWindowStyle style(tables_.Make(table));
    window->Init(&style);
    window->PostInit(&style);
    return window;
  }
  // Init and PostInit come last, when both buttons, their captions and both texts exist under the
  // names the dialog works with.
  GenericDialog* MakeGeneric() {
    // The shade is a sibling of the dialog and not its child; the dialog shows and hides it by
    // name, so it must be in the root.
    auto* shade = Add(root_, new TWindow(), TRect{0, 0, 800, 600});
    shade->SetName("modal_background");
    auto* dialog = new GenericDialog();
    Add(root_, dialog, TRect{220, 200, 580, 400});
    // Yes spans 90 to 164 and No 192 to 266, both 74 wide. The layout test computes its numbers
    // from these places, so change them together.
    Child(dialog, new TButton(), "Btn_Dialog_Yes", TRect{90, 142, 164, 182});
    Child(dialog, new TButton(), "Btn_Dialog_No", TRect{192, 142, 266, 182});
    Child(dialog, new TText(true), "Txt_Dialog_Title", TRect{0, 12, 356, 38});
    Child(dialog, new TText(true), "Txt_Dialog_Body", TRect{20, 42, 336, 138});
    // Each button's caption is a child called label, which is where Setup's button texts end up.
    for (const char* name : {"Btn_Dialog_Yes", "Btn_Dialog_No"}) {
      Child(dialog->FindChild(name, -1), new TText(true), "label", TRect{0, 0, 70, 36});
    }
    TWindowStyle style(tables_.Make("{}"));
    dialog->Init(&style);
    dialog->PostInit(&style);
    return dialog;
  }
};

// Four notice classes share the behaviour of BasicDialog: they start hidden, take a press only
// while shown, and forget it on the next Show.
TEST_F(DialogsTest, APressOnAShownNoticeIsItsClickAndShowClearsIt) {
  std::vector<BasicDialog*> notices = {new GoDialog(), new FreeParkingDialog(), new GoToJailDialog(),
                                       new JustVisitingDialog()};
  // Matched to the notices by index, so both lists must keep the same order.
  const char* names[] = {"GoDialog", "FreeParkingDialog", "GoToJailDialog", "JustVisitingDialog"};
  for (size_t i = 0; i < notices.size(); ++i) {
    BasicDialog* notice = Place(notices[i], TRect{220, 160, 580, 400});
    EXPECT_STREQ(notice->GetClassName(), names[i]);
    EXPECT_TRUE(notice->IsKindOf(BasicDialog::GetFactory()));
    EXPECT_FALSE(notice->IsShown()) << "starts hidden";
    Press(300, 300);
    EXPECT_FALSE(notice->IsClicked()) << "a hidden notice gets no press";
    notice->Show();
    Press(300, 300);
    EXPECT_TRUE(notice->IsClicked());
    notice->Show();
    EXPECT_FALSE(notice->IsClicked()) << "an old click never finishes the next notice";
    // All four notices lie at the same rectangle, so one left open could take the press meant for
    // the next.
    notice->Hide();
  }
  EXPECT_FALSE(notices[0]->IsKindOf(GoToJailDialog::GetFactory()));
}

// ShowCard and Show differ: ShowCard puts the card on the card window and leaves the panel hidden,
// while Show brings up the panel even though a card is still set.
TEST_F(DialogsTest, TheChanceNoticeShowsTheCardFaceOrItsPanel) {
  auto* view = new ChanceView();
  Add(root_, view, TRect{220, 160, 580, 400});
  TWindow* panel = Add(view, new TWindow(), TRect{0, 0, 360, 240});
  panel->SetName("chancedialog");
  TWindowStyle style(tables_.Make("{}"));
  view->Init(&style);
  view->PostInit(&style);
  EXPECT_FALSE(view->IsShown());
  EXPECT_FALSE(panel->IsShown());

  // Without a card window or a card: only the dialog and its panel.
  view->ShowCard();
  EXPECT_TRUE(view->IsShown());
  EXPECT_FALSE(panel->IsShown());
  view->Hide();
  EXPECT_FALSE(view->IsShown());

  FakeCardFace face;
  view->SetCardWindow(&face);
  // With a card window but no card, nothing may be called on the face, since there is no card to
  // hand over.
  view->ShowCard();
  EXPECT_TRUE(face.log.empty()) << "no card yet";
  const Card card(1, "chance.card.07", 2);
  view->SetCard(&card);
  view->ShowCard();
  // The order counts as well as the calls: the face gets its card first and is then moved.
  EXPECT_EQ(face.log, (std::vector<std::string>{"card chance.card.07", "move 0,0"}));
  EXPECT_EQ(manager_->GetFocus(), view);
  EXPECT_FALSE(panel->IsShown()) << "a card shows without the panel";
  Run("OnChanceButtonOK()");
  EXPECT_TRUE(view->IsClicked()) << "the OK button's own press";
  view->Hide();
  // Hiding the view also hides the face, which is a separate object and would otherwise stay on
  // screen.
  EXPECT_EQ(face.log.back(), "hide");
  view->Show();
  EXPECT_TRUE(panel->IsShown()) << "a plain show is the panel";
  EXPECT_FALSE(view->IsClicked());
}

// An empty fourth text means one button. The places are read from the windows once and reused, so
// moving a button later doesn't change the layout.
TEST_F(DialogsTest, GenericDialogPlacesOneOrTwoButtonsFromThePlacesItTookFirst) {
  GenericDialog* dialog = MakeGeneric();
  TWindow* shade = root_->FindChild("modal_background", -1);
  TWindow* yes = dialog->FindChild("Btn_Dialog_Yes", -1);
  TWindow* no = dialog->FindChild("Btn_Dialog_No", -1);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_FALSE(shade->IsShown());

  dialog->Setup("Title", "Body", "OK", "");
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_TRUE(shade->IsShown());
  EXPECT_FALSE(no->IsShown());
  // Centred between the yes button's left edge and the no button's right.
  EXPECT_EQ(GenericDialog::GetLayout().single_left, (192 + 74 + 90) / 2 - 74 / 2);
  // The worked number: No's right edge is 192 + 74 = 266, plus Yes's left 90 makes 356, half is
  // 178, and minus half the width, 37, gives 141.
  EXPECT_EQ(yes->GetRect().left, 141);
  EXPECT_EQ(yes->GetRect().top, 142);
  EXPECT_EQ(static_cast<TButton*>(yes)->GetLabel(), TString("OK"));
  EXPECT_EQ(static_cast<TText*>(dialog->FindChild("Txt_Dialog_Body", -1))->GetLabel(), TString("Body"));

  // Moves the No button away after the places were taken; had the second Setup read them again,
  // no_left would be 10 and not 192.
  no->SetPosition(10, 142);
  dialog->Setup("T", "B", "Yes", "No");
  EXPECT_TRUE(no->IsShown());
  EXPECT_EQ(yes->GetRect().left, 90) << "back at the yes place";
  EXPECT_EQ(GenericDialog::GetLayout().no_left, 192) << "taken once";
}

TEST_F(DialogsTest, GenericAnswersPlayTheirSoundTellTheListenerAndHide) {
  GenericDialog* dialog = MakeGeneric();
  TWindow* shade = root_->FindChild("modal_background", -1);
  dialog->Setup("T", "B", "Yes", "No");
  // No listener is set yet: the answer must still be stored, play its sound and hide both dialog
  // and shade.
  Run("OnGenericDialogNegative()");
  EXPECT_EQ(dialog->GetResult(), GenericDialog::kNegative);
  EXPECT_EQ(Played(GenericDialog::kNoSound), 1);
  EXPECT_FALSE(dialog->IsShown()) << "answered without a listener";
  EXPECT_FALSE(shade->IsShown());

  RecordingAnswers answers;
  dialog->SetListener(&answers);
  dialog->Setup("T", "B", "Yes", "No");
  Run("OnGenericDialogAffirmative()");
  dialog->Setup("T", "B", "Yes", "No");
  Run("OnGenericDialogNegative()");
  EXPECT_EQ(answers.answers, (std::vector<int>{0, 1}));
  EXPECT_EQ(Played(GenericDialog::kYesSound), 1);
  // Two, because the negative answer given before the listener was set counts as well.
  EXPECT_EQ(Played(GenericDialog::kNoSound), 2);
  EXPECT_EQ(dialog->GetListener(), &answers) << "the dialog never clears its listener";
}

TEST_F(DialogsTest, ConfirmAnswersStayUntilTheNextShow) {
  ConfirmDialog* dialog = Place(new ConfirmDialog(), TRect{220, 200, 580, 400});
  EXPECT_FALSE(dialog->IsShown());
  struct Case {
    const char* call;
    int answer;
  };
  // From the second row on, the dialog is still open and holds the previous answer, so Show must
  // clear it even when nothing was hidden in between.
  for (const Case& c : std::vector<Case>{{"OnConfirmBtnYes()", ConfirmDialog::kYes},
                                         {"OnConfirmBtnNo()", ConfirmDialog::kNo},
                                         {"OnConfirmBtnCancel()", ConfirmDialog::kCancel}}) {
    dialog->Show();
    EXPECT_EQ(dialog->GetResult(), ConfirmDialog::kNoAnswer) << "a stale answer is cleared";
    Run(c.call);
    EXPECT_EQ(dialog->GetResult(), c.answer);
    EXPECT_TRUE(dialog->IsShown()) << "the caller hides it";
  }
  dialog->Hide();
  EXPECT_FALSE(dialog->IsShown());
}

}  // namespace
