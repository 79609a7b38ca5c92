/*
 * Drives text edits with typed text and key presses and checks the label, the caret, the layout's
 * text and the messages that come out. One table-driven test makes a new edit for each case, feeds
 * its inputs in order to OnKeyDown or OnText and then compares the outcome. The other tests
 * compare what the layout shows with what the label holds, and follow Tab as it moves the focus
 * through the edits under one root. The base fixture builds the display and the window manager, so
 * its SetUp has to run before the root and the edits are made.
 */
#include "engine/windows/text_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/event.h"
#include "engine/windows/tests/support/windows_test_support.h"

namespace {

// An edit that counts the refusals reported to it.
class RecordingEdit : public TTextEdit {
 public:
  // The base class's answer is passed on unchanged, so counting does not alter the edit under
  // test.
  bool AllowEdit(int kind, char character) override {
    if (kind == kEditRefused) ++refusals;
    return TTextEdit::AllowEdit(kind, character);
  }
  int refusals = 0;
};

struct Input {
  std::string text;  // typed text, when key is 0
  int8_t key = 0;
  int modifiers = 0;
};
Input T(const std::string& text) { return Input{text, 0, 0}; }
// The key is narrowed to int8_t, so a code above 127 would turn negative; a code of 0 would be
// sent as text.
Input K(int key, int modifiers = 0) { return Input{"", static_cast<int8_t>(key), modifiers}; }

struct EditCase {
  const char* name;
  std::vector<Input> inputs;
  std::string initial;
  std::string clipboard;
  bool utf8;
  const char* ignore;
  std::string text;
  // Counted in bytes, not characters: ten é put it at 20.
  int caret;
  // A handled input may still be refused: the left arrow at 0 gives '1' here and one refusal.
  std::string handled;  // one '1' or '0' per input
  int refusals;
  int changes;  // kTextEditChanged messages
};

class TextEditTest : public WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    root_ = MakeRoot();
  }
  // An edit of 200 x 20 on the root, with a layout in the built-in font.
  template <class Edit = RecordingEdit>
  Edit* AddEdit(const std::string& name, int top = 0) {
    auto* edit = Add(root_, new Edit(), TRect{0, top, 200, top + 20});
    edit->SetName(name.c_str());
    edit->CreateLayout(TString(), 200, 20, 0, TString(), 16, TVec4(1.0f, 1.0f, 1.0f, 1.0f));
    edit->Activate();
    return edit;
  }
  int ChangedMessages() {
    // Counts whatever is queued without looking at the type, then processes it so that one case's
    // messages are not counted in the next.
    const int count = manager_->QueuedMessageCount();
    manager_->ProcessMessages();
    return count;
  }

  TModalWindow* root_ = nullptr;
};

TEST_F(TextEditTest, KeySequences) {
  const std::string e = "\xC3\xA9";  // é
  // The limit in these cases is ten, in bytes outside utf8 and in characters within it. Typing
  // outside utf8 stops at nine, while a paste fills all ten. In "moves over characters" the caret
  // starts at 3, behind é and a, goes to 2, 0 and 2 again, and x lands between them, leaving it at
  // 3. Bytes of 0x80 go with the character before them even outside utf8, so one backspace empties
  // that label and the second is refused.
  const EditCase cases[] = {
      {"nine of ten bytes", {T("a"), T("b"), T("c"), T("d"), T("e"), T("f"), T("g"), T("h"), T("i"), T("j")},
       "", "", false, "", "abcdefghi", 9, "1111111110", 1, 9},
      {"ten characters in utf8", std::vector<Input>(11, T(e)), "", "", true, "",
       e + e + e + e + e + e + e + e + e + e, 20, "11111111110", 1, 10},
      {"backspace at 0", {T("\b")}, "", "", false, "", "", 0, "0", 1, 0},
      {"left at 0", {K(kKeyArrowLeft)}, "", "", false, "", "", 0, "1", 1, 0},
      {"delete at the end", {K(kKeyDelete)}, "ab", "", false, "", "ab", 2, "1", 1, 0},
      {"delete posts a change", {K(kKeyArrowLeft), K(kKeyArrowLeft), K(kKeyDelete)}, "ab", "", false, "", "b", 0,
       "111", 0, 1},
      {"backspace over a character", {T("\b")}, "a" + e, "", true, "", "a", 1, "1", 0, 1},
      {"moves over characters", {K(kKeyArrowLeft), K(kKeyArrowLeft), K(kKeyArrowRight), T("x")}, e + "a", "", true,
       "", e + "xa", 3, "1111", 0, 1},
      {"malformed text keeps the caret in range", {K(kKeyArrowLeft), K(kKeyArrowRight), T("\b"), T("\b")},
       "a\x80\x80", "", false, "", "", 0, "1110", 1, 1},
      {"ctrl+v with an empty clipboard", {K('V', kModifierCtrl)}, "", "", false, "", "", 0, "0", 0, 0},
      {"insert with an empty clipboard", {K(kKeyInsert), K(kKeyInsert, kModifierCtrl)}, "", "", false, "", "", 0,
       "10", 0, 0},
      {"paste filters and replaces", {K('V', kModifierCtrl)}, "zz", "ab\tc-d\x01" "e", false, "-", "abcde", 5, "1",
       0, 1},
      {"paste keeps the maximum length", {K(kKeyInsert)}, "", "abcdefghijkl", false, "", "abcdefghij", 10, "1", 0,
       1},
      {"paste of high bytes outside utf8", {K(kKeyInsert), K('V', kModifierCtrl)}, "a", e, false, "", "a", 1, "10",
       0, 0},
      {"paste cuts on characters", {K(kKeyInsert)}, "", e + e + e + e + e + e + e + e + e + e + e, true, "",
       e + e + e + e + e + e + e + e + e + e, 20, "1", 0, 1},
      {"ignored characters are swallowed", {T("x"), T("y")}, "", "", false, "x", "y", 1, "11", 0, 2},
      {"control and high bytes", {T("\x01"), T(e), T("")}, "", "", false, "", "", 0, "000", 0, 0},
      {"enter and tab are not typed", {T("\r"), T("\t")}, "", "", false, "", "", 0, "00", 0, 0},
      {"keys and hot keys", {K(0x70), K('A'), K('A', kModifierAlt), K('A', kModifierExtended)}, "", "", false, "",
       "", 0, "0100", 0, 0},
  };
  for (const EditCase& c : cases) {
    platform_.clipboard = c.clipboard.c_str();
    auto* edit = AddEdit(c.name);
    edit->SetUtf8(c.utf8);
    edit->SetIgnored(c.ignore);
    // Puts the caret at the end, so "delete at the end" starts at 2 of "ab", and posts no change:
    // the expected counts cover the inputs alone.
    edit->SetLabel(c.initial.c_str());
    std::string handled;
    for (const Input& input : c.inputs) {
      // Insert without a modifier answers true even when nothing can be pasted; Ctrl+V answers
      // true only when text went in.
      const bool result = input.key != 0 ? edit->OnKeyDown(input.key, input.modifiers)
                                         : edit->OnText(TString(input.text.c_str()));
      handled += result ? '1' : '0';
    }
    EXPECT_EQ(edit->GetLabel().CStr(), c.text) << c.name;
    EXPECT_EQ(edit->GetCaret(), c.caret) << c.name;
    EXPECT_EQ(handled, c.handled) << c.name;
    EXPECT_EQ(edit->refusals, c.refusals) << c.name;
    EXPECT_EQ(ChangedMessages(), c.changes) << c.name;
    // Removal leaves the edit to the test to delete, and keeps it out of the next case's tree.
    root_->RemoveChild(edit);
    delete edit;
  }
}

// Typed markup shows as written, the caret tag at the escaped position;
// passwords show one "*" per byte.
TEST_F(TextEditTest, DisplayEscapesMarkupAndMasksPasswords) {
  auto* edit = AddEdit("edit");
  for (const char* typed : {"<", "b", ">", "\\"}) edit->OnText(TString(typed));
  EXPECT_STREQ(edit->GetLabel().CStr(), "<b>\\");
  // Only < and the backslash get a backslash in front, so four typed characters become six.
  EXPECT_STREQ(edit->GetLayout()->GetText().CStr(), "\\<b>\\\\");
  for (const TTextRun& run : edit->GetLayout()->GetLines()[0].runs) EXPECT_FALSE(run.bold);

  manager_->SetFocus(edit);
  edit->GetBlinkClock()->SetTime(500);  // the shown half of the blink
  // Moves the caret from 4 to 3, in front of the typed backslash. In the escaped text that is
  // offset 4, since < takes two characters there; the tag must not split an escaped pair.
  edit->OnKeyDown(kKeyArrowLeft, 0);
  EXPECT_STREQ(edit->GetLayout()->GetText().CStr(), "\\<b><cursor>\\\\");
  edit->GetBlinkClock()->SetTime(100);
  // No key is pressed this time, so Update has to take the tag out for the hidden half.
  edit->Update();
  EXPECT_STREQ(edit->GetLayout()->GetText().CStr(), "\\<b>\\\\");

  auto* password = AddEdit("password", 30);
  password->SetPassword(true);
  // One character of two bytes gives two stars. It is taken without a call of SetUtf8, so a new
  // edit starts in utf8 mode.
  password->OnText(TString("\xC3\xA9"));
  EXPECT_STREQ(password->GetLayout()->GetText().CStr(), "**");
  EXPECT_STREQ(password->GetLabel().CStr(), "\xC3\xA9");
}

TEST_F(TextEditTest, TabMovesToTheNextShownEditOfTheGroup) {
  auto* first = AddEdit("first", 0);
  auto* hidden = AddEdit("hidden", 30);
  auto* last = AddEdit("last", 60);
  hidden->Hide();
  // Hidden edits stay in the group; only the move of the focus passes over them.
  ASSERT_EQ(first->GetTabGroup(), (std::vector<TTextEdit*>{first, hidden, last}));
  manager_->SetFocus(last);
  // Tab moves the focus yet answers false. From the last edit it wraps to the first, and from
  // there it skips the hidden one.
  EXPECT_FALSE(last->OnText(TString("\t")));
  EXPECT_EQ(manager_->GetFocus(), first);
  EXPECT_FALSE(first->OnText(TString("\t")));
  EXPECT_EQ(manager_->GetFocus(), last);
  // An edit taken off the root and deleted must be gone from the group, or the others would keep a
  // dangling pointer.
  root_->RemoveChild(hidden);
  delete hidden;
  EXPECT_EQ(first->GetTabGroup(), (std::vector<TTextEdit*>{first, last}));
}

}  // namespace
