// The game log: lines appended and replayed as paragraphs, stored lines
// made safe, the text handed to the window only when drawn, the arrows and
// the slider, the game time, the close button and the script functions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/tests/fake_platform.h"
#include "engine/render/markup.h"
#include "engine/windows/slider.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/base/log_message.h"
#include "game/base/tests/support/game_widget_fixture.h"
#include "game/base/tests/support/shipped_assets.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/windows/history_dialog.h"
#include "game/windows/history_text.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Each test builds a HistoryDialog from widget scripts, drives it through its public calls or
// script functions, and reads the result back from the child widgets, found by name. Text and
// scroll position reach the children only in a draw, so tests call DrawOf before reading the label
// or the first line. The HistoryText tests below need no window: they check the functions that
// turn stored or formatted lines into markup the log can lay out.
class HistoryDialogTest : public GameWidgetTest {
 protected:
  void SetUp() override {
    GameWidgetTest::SetUp();
    UseShippedGameAssets(platform_.strings);
  }

  // The child names are the contract with the dialog, which gets no pointers to these widgets from
  // here; a renamed child would not be found. Pass false to leave out the slider and test the
  // dialog's handling of a layout without one.
  HistoryDialog* BuildDialog(bool with_slider = true) {
    auto* dialog = Build(new HistoryDialog(), "{ x = 200, y = 60, w = 400, h = 440 }");
    Build(new TText(false), "{ name = 'log_text', x = 20, y = 46, w = 328, h = 328 }", dialog);
    Build(new TText(false), "{ name = 'log_timeleft', x = 20, y = 392, w = 200, h = 20 }", dialog);
    if (with_slider) {
      Build(new TSlider(), "{ name = 'log_slider', x = 360, y = 74, w = 16, h = 272, value = 1,"
                           " railtop = 'interface/slider_rail_top.png', railmid = 'interface/slider_rail_mid.png',"
                           " railbot = 'interface/slider_rail_bot.png', sliderimage = 'interface/slider_thumb.png' }",
            dialog);
    }
    return dialog;
  }
  static TText* LogText(HistoryDialog* dialog) { return static_cast<TText*>(dialog->FindChild("log_text", -1)); }
  // For dialogs built with their slider: the cast is unchecked, so the name must belong to a
  // TSlider.
  static TSlider* Slider(HistoryDialog* dialog) {
    return static_cast<TSlider*>(dialog->FindChild("log_slider", -1));
  }
};

TEST_F(HistoryDialogTest, LinesBecomeParagraphsShownOnlyWhenDrawn) {
  HistoryDialog* dialog = BuildDialog();
  EXPECT_FALSE(dialog->IsShown()) << "hidden once made";
  dialog->AddLine("Ann rolled 7.");
  EXPECT_EQ(dialog->GetText(), TString("<p>Ann rolled 7.</p>"));
  dialog->AddLine("Bob rolled 3.");
  EXPECT_EQ(dialog->GetText(), TString("<p>Ann rolled 7.</p><p>Bob rolled 3.</p>"));
  // This draw comes before Show on purpose: the text is already stored in the dialog, yet the
  // label must stay empty until a draw finds the dialog visible.
  DrawOf(dialog);
  EXPECT_EQ(LogText(dialog)->GetLabel(), TString()) << "a hidden log lays nothing out";
  dialog->Show();
  DrawOf(dialog);
  EXPECT_EQ(LogText(dialog)->GetLabel(), dialog->GetText());
  // SetText replaces the whole text, where AddLine appends a paragraph. The dialog is already
  // shown, so the next draw must pass the new text on.
  dialog->SetText("<p>x</p>");
  DrawOf(dialog);
  EXPECT_EQ(LogText(dialog)->GetLabel(), TString("<p>x</p>"));
}

TEST_F(HistoryDialogTest, ArrowsStepTheSliderAndPlayTheirSound) {
  HistoryDialog* dialog = BuildDialog();
  Slider(dialog)->SetValue(1.0f, true);
  // Each press moves the slider by 0.1, so ten presses take it from 1 to about 0. Repeated float
  // subtraction may leave a tiny remainder, hence the tolerance below.
  for (int press = 0; press < 10; ++press) dialog->OnLogScrollUp();
  EXPECT_NEAR(Slider(dialog)->GetValue(), 0.0f, 1e-5f);
  // One press more than the range holds: the value must stop at exactly 0 and not go negative.
  dialog->OnLogScrollUp();
  EXPECT_EQ(Slider(dialog)->GetValue(), 0.0f);
  // Ten presses plus the one at the end of the range: the sound plays even when the slider has no
  // room left to move.
  EXPECT_EQ(Played(HistoryDialog::kScrollSound), 11);
  dialog->OnLogScrollDown();
  EXPECT_NEAR(Slider(dialog)->GetValue(), 0.1f, 1e-6f);
}

TEST_F(HistoryDialogTest, WithoutASliderTheArrowsDoNothing) {
  HistoryDialog* dialog = BuildDialog(false);
  // Both handlers must cope with the absent slider, and a press that can move nothing stays
  // silent. The draw afterwards checks that laying out the text copes as well, and leaves it at
  // its first line.
  dialog->OnLogScrollUp();
  dialog->OnLogScrollDown();
  dialog->Show();
  dialog->AddLine("line");
  DrawOf(dialog);
  EXPECT_EQ(Played(HistoryDialog::kScrollSound), 0);
  EXPECT_EQ(LogText(dialog)->GetLayout()->GetFirstLine(), 0.0f);
}

TEST_F(HistoryDialogTest, TheTextFollowsTheSliderWhenDrawn) {
  HistoryDialog* dialog = BuildDialog();
  // Sixty paragraphs are meant to overflow the 328 pixel high text box, so that there is something
  // to scroll.
  for (int i = 0; i < 60; ++i) dialog->AddLine(TString::Format("line %d", i));
  dialog->Open(0);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(Slider(dialog)->GetValue(), 1.0f) << "opened at the newest line";
  DrawOf(dialog);
  TText* text = LogText(dialog);
  const int last = text->GetMaxFirstLine();
  // If everything fitted, the last first line would be 0 and the next check would pass even for a
  // log that does not scroll.
  ASSERT_GT(last, 0);
  // Whole lines only, none cut at the top: the newest lines end the box.
  EXPECT_EQ(text->GetLayout()->GetFirstLine(), static_cast<float>(last));
  // A position that need not match a line boundary. The first line must still come out as a whole
  // number, which comparing it with its own rounded value checks.
  Slider(dialog)->SetValue(0.37f, true);
  DrawOf(dialog);
  const float middle = text->GetLayout()->GetFirstLine();
  EXPECT_EQ(middle, std::round(middle));
  EXPECT_GT(middle, 0.0f);
  Slider(dialog)->SetValue(0.0f, true);
  DrawOf(dialog);
  EXPECT_EQ(text->GetLayout()->GetFirstLine(), 0.0f);
}

TEST_F(HistoryDialogTest, GameTimeIsHoursMinutesSeconds) {
  HistoryDialog* dialog = BuildDialog();
  auto* time = static_cast<TText*>(dialog->FindChild("log_timeleft", -1));
  // Minutes and seconds are padded to two digits and hours are not. For example 3723000 ms is 3723
  // s, which is 1 x 3600 + 2 x 60 + 3, so 1:02:03.
  const std::vector<std::pair<uint32_t, std::string>> cases = {
      {0, "0:00:00"}, {61000, "0:01:01"}, {3723000, "1:02:03"}, {36000000, "10:00:00"}};
  for (const auto& [ms, text] : cases) {
    dialog->SetGameTime(ms);
    EXPECT_EQ(time->GetLabel(), platform_.strings.GetString("log.gametime", text.c_str())) << ms;
    // The check above builds its expected text from the same string table, so it would also pass
    // if the entry dropped its argument. This one makes sure the time itself is in the label.
    EXPECT_NE(std::string(time->GetLabel().CStr()).find(text), std::string::npos) << ms;
  }
}

TEST_F(HistoryDialogTest, CloseHidesWithTheCancelSound) {
  HistoryDialog* dialog = BuildDialog();
  dialog->Open(1000);
  dialog->OnLogButtonClose();
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(Played(HistoryDialog::kCloseSound), 1);
}

// The script's globals reach the newest dialog; a dialog that goes leaves
// a newer one's names alone.
TEST_F(HistoryDialogTest, ScriptFunctionsReachTheNewestDialog) {
  // The script is set before either dialog is built, so both are made with it in place and the
  // second takes over the function names from the first.
  manager_->SetScript(new TWindowScript());
  HistoryDialog* older = BuildDialog();
  HistoryDialog* newer = BuildDialog();
  Slider(older)->SetValue(1.0f, true);
  Slider(newer)->SetValue(1.0f, true);
  // Deleting the older dialog is the step under test: its cleanup must not unbind names that now
  // lead to the newer one. It is taken out of the tree first, and then the test deletes it.
  root_->RemoveChild(older);
  delete older;
  ASSERT_TRUE(manager_->RunScriptString(root_, "OnLogScrollUp()"));
  // One step of 0.1 down from 1, so the call reached the newer dialog's slider.
  EXPECT_NEAR(Slider(newer)->GetValue(), 0.9f, 1e-6f);
  ASSERT_TRUE(manager_->RunScriptString(root_, "OnLogButtonClose()"));
  EXPECT_FALSE(newer->IsShown());
}

TEST(HistoryText, StoredLinesKeepOnlyTheFormattersMarkup) {
  // Each pair is a stored line and its safe form. A font tag with six lowercase hex digits as its
  // colour is kept, and is closed at the end if left open; any other tag here, or a closing tag
  // without a kept opening, gets a backslash. A backslash already escaping "<" or another
  // backslash stays, while a lone one is doubled. The NUL is dropped; that case gives its length
  // because a plain literal would end at the NUL.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain $1.5{ text", "plain $1.5{ text"},
      {"<font color=\"ee2121\">Ann</font> pays <font color=\"ff0000\">-$500}</font>",
       "<font color=\"ee2121\">Ann</font> pays <font color=\"ff0000\">-$500}</font>"},
      {"\\<b> a\\\\b", "\\<b> a\\\\b"},
      {"<font face=\"x\">a</font>", "\\<font face=\"x\">a\\</font>"},
      {"<font color=\"EE2121\">a", "\\<font color=\"EE2121\">a"},
      {"<font color=\"ee2121\">open", "<font color=\"ee2121\">open</font>"},
      {"</font>x", "\\</font>x"},
      {"<p>x</p><br>", "\\<p>x\\</p>\\<br>"},
      {"a\\nb\\", "a\\\\nb\\\\"},
      {std::string("a\0b", 3), "ab"},
  };
  for (const auto& [stored, safe] : cases) EXPECT_EQ(SafeLogLine(stored), TString(safe.c_str())) << stored;
}

// A broken UTF-8 sequence becomes U+FFFD, so that no lone lead byte is left
// to take the backslash of an escape (or the "<" of a tag) when the line is
// laid out.
TEST(HistoryText, BrokenUtf8ShowsAsAReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  // A sequence that breaks off gives one replacement however many bytes it had: F0 9F 98 becomes a
  // single U+FFFD, while 80 and FF, which start nothing, give one each. C0 BC and E0 80 BC would
  // both decode to 3C, the "<", in a decoder that accepts overlong forms. The last case has
  // well-formed sequences of two, three and four bytes, which must pass untouched.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Mal1\xC3\\<font face=\"user:PROFILES\">x", "Mal1" + r + "\\<font face=\"user:PROFILES\">x"},
      {"\xC3<font face=\"x\">", r + "\\<font face=\"x\">"},
      {"\xE2\x82\\\\", r + "\\\\"},
      {"\xF0\x9F\x98<font color=\"ee2121\">a", r + "<font color=\"ee2121\">a</font>"},
      {"\xC0\xBC\xE0\x80\xBC", r + r},  // overlong forms of "<"
      {"\x80\xFF" "a", r + r + "a"},
      {"ab\xE2\x82", "ab" + r},  // cut short at the end
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
  };
  for (const auto& [stored, safe] : cases) {
    // PrintToString makes the broken bytes readable in a failure message.
    EXPECT_EQ(SafeLogLine(stored), TString(safe.c_str())) << testing::PrintToString(stored);
  }
}

TEST(HistoryText, FormattedLinesPassUnchanged) {
  FakePlatform platform;
  // One row in the spreadsheet form the string table reads: the key in the first cell, the text
  // with its numbered places in the second.
  const std::string rows =
      "<Row><Cell><Data ss:Type=\"String\">log.moneypay</Data></Cell>"
      "<Cell><Data ss:Type=\"String\">%1% pays %2% to %3%.</Data></Cell></Row>";
  ASSERT_TRUE(platform.strings.AddText(rows.data(), rows.size()));
  GameModel model(5u);
  Player* ann = model.AddPlayer();
  Player* bob = model.AddPlayer();
  // The names carry tags, escapes, a trailing backslash and a percent sign. Whatever the formatter
  // does to make them harmless, SafeLogLine must leave its output as it is; otherwise a replayed
  // line would look different from the one first shown.
  for (const char* name : {"Ann", "</font><p>", "\\<b>", "a\\", "%abc", "<font color=\"000000\">"}) {
    ann->GetData()->set_name(name);
    bob->GetData()->set_name(name);
    const TString line = FormatLogMessage(48, ann, {-2500, static_cast<const Player*>(bob)});
    EXPECT_EQ(SafeLogLine(line.CStr()), line) << name;
  }
}

TEST(HistoryText, ReplayMakesOneParagraphPerLineWithinItsLimits) {
  // The empty line keeps its own empty paragraph, whereas an empty list gives an empty text.
  const std::vector<std::string> lines = {"one", "two", "", "four"};
  EXPECT_EQ(HistoryReplay::Of(lines), TString("<p>one</p><p>two</p><p></p><p>four</p>"));
  EXPECT_EQ(HistoryReplay::Of(std::vector<std::string>()), TString());

  // A long line is cut at a character's start: "é" is two bytes.
  std::string long_line(kMaxLogLineBytes - 1, 'a');
  // The two bytes of "é" fall on either side of the limit: the first is the last byte allowed, the
  // second is one too many. Cutting at the limit would leave half a character, so the whole of it
  // goes and the result is one byte under the limit.
  long_line += "\xC3\xA9tail";
  const std::string replayed = HistoryReplay::Of(std::vector<std::string>{long_line}).CStr();
  EXPECT_EQ(replayed, "<p>" + std::string(kMaxLogLineBytes - 1, 'a') + "</p>");

  std::vector<std::string> many(kMaxLogLines + 5, "x");
  const std::string text = HistoryReplay::Of(many).CStr();
  // Each paragraph is 8 bytes, so the size shows that exactly kMaxLogLines of them were kept and
  // the five extra lines were dropped.
  EXPECT_EQ(text.size(), kMaxLogLines * std::string("<p>x</p>").size());
}

}  // namespace
