// The text edit with an input filter.
#include "game/base/qm_text_edit.h"
#include "engine/windows/tests/support/windows_test_support.h"

namespace {

// Runs QMTextEdit against its input modes, first by asking AllowEdit directly and then by typing
// characters into an edit placed in a window. An edit has to pass two gates, the mode's filter and
// the text edit's own rule: Enter with character 8 passes the numeric filter and is still refused.
// The modes 2 and -1, which are neither of the named ones, refuse the edits tried on them.
TEST(QMTextEditTest, TheInputModeFiltersEdits) {
  struct Case {
    int mode;
    int kind;
    char character;
    bool allowed;
  } cases[] = {
      {QMTextEdit::kInputAny, kEditInsert, 'a', true},
      {QMTextEdit::kInputAny, kEditDeleteOrMove, 'x', true},
      {QMTextEdit::kInputAny, kEditEnter, '\r', false},  // the text edit's own refusal
      {QMTextEdit::kInputNumeric, kEditInsert, '7', true},
      {QMTextEdit::kInputNumeric, kEditInsert, '0', true},
      {QMTextEdit::kInputNumeric, kEditInsert, '9', true},
      {QMTextEdit::kInputNumeric, kEditInsert, 'a', false},
      {QMTextEdit::kInputNumeric, kEditInsert, '/', false},  // just below '0'
      {QMTextEdit::kInputNumeric, kEditInsert, ':', false},  // just above '9'
      {QMTextEdit::kInputNumeric, kEditInsert, ' ', false},  // a character of 0x80 and above
      {QMTextEdit::kInputNumeric, kEditDeleteOrMove, 8, true},
      {QMTextEdit::kInputNumeric, kEditDeleteOrMove, 'x', false},
      {QMTextEdit::kInputNumeric, kEditPaste, 8, true},
      {QMTextEdit::kInputNumeric, kEditPaste, '5', false},
      {QMTextEdit::kInputNumeric, kEditEnter, 8, false},  // passes the filter, refused by the text edit
      {2, kEditInsert, '7', false},
      {2, kEditDeleteOrMove, 8, false},
      {-1, kEditInsert, 'a', false},
  };
  QMTextEdit edit;
  for (const Case& c : cases) {
    // One edit serves all rows, so the mode is set before each question and does not carry over
    // from the row above.
    edit.SetInputMode(c.mode);
    EXPECT_EQ(edit.AllowEdit(c.kind, c.character), c.allowed)
        << "mode " << c.mode << ", kind " << c.kind << ", character " << static_cast<int>(c.character);
  }
}

TEST(QMTextEditTest, IdentityIncludesTheTextClasses) {
  QMTextEdit edit;
  EXPECT_STREQ(edit.GetClassName(), "QMTextEdit");
  // A class is identified by its factory, and the edit answers to its own and to those of the text
  // classes and the window below it.
  for (TWindowFactory id : {QMTextEdit::GetFactory(), TTextEdit::GetFactory(), TText::GetFactory(),
                            TWindow::GetFactory()}) {
    EXPECT_TRUE(edit.IsKindOf(id));
  }
  EXPECT_FALSE(edit.IsKindOf(TModalWindow::ClassId));
  // Create returns a plain pointer, which the unique_ptr takes over and deletes.
  std::unique_ptr<TWindow> made(QMTextEdit::Create());
  EXPECT_TRUE(made->IsKindOf(QMTextEdit::GetFactory()));
}

class QMTextEditTypingTest : public WindowSystemTest {};

// Typed as the player types: letters never reach a numeric field,
// Backspace still deletes.
TEST_F(QMTextEditTypingTest, ANumericFieldTakesDigitsAndBackspace) {
  TModalWindow* root = MakeRoot();
  auto* edit = Add(root, new QMTextEdit(), TRect{0, 0, 200, 30});
  edit->SetInputMode(QMTextEdit::kInputNumeric);
  // Of "a7b8" the letters are dropped and the digits keep their order, which leaves "78" for
  // Backspace to shorten.
  for (char c : std::string("a7b8")) edit->OnChar(c);
  EXPECT_STREQ(edit->GetLabel().CStr(), "78");
  edit->OnChar(kKeyBackspace);
  EXPECT_STREQ(edit->GetLabel().CStr(), "7");
}

}  // namespace
