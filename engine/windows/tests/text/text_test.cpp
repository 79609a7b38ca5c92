/*
 * Checks how a text window turns its label and style into a layout, when a new label asks for a
 * redraw, how scrolling sets the first line, and how links in the text press other windows. Some
 * tests build their windows by running MakeDialog in the window script and look them up by name;
 * the others create a TText directly and call its methods. The shared fixture gives the manager a
 * script before the root is made and loads one translation, for HELLO. Link presses can go through
 * a global runner, which the fixture resets after each test.
 */
#include "engine/windows/text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/windows/tests/support/windows_test_support.h"
#include "engine/windows/text_edit.h"
#include "engine/windows/window_script.h"

namespace {

// A spreadsheet XML row of two string cells, the key and its text. Both go in unescaped, so
// neither may hold < or &.
std::string Row(const std::string& label, const std::string& text) {
  return "<Row><Cell><Data ss:Type=\"String\">" + label + "</Data></Cell><Cell><Data ss:Type=\"String\">" + text +
         "</Data></Cell></Row>\n";
}

// The runner is a plain function with nowhere of its own to keep a result, so the window it was
// given is left here.
TWindow* g_pressed = nullptr;
bool PressAnyWindow(TWindow* window) {
  g_pressed = window;
  return true;
}

class TextWindowTest : public WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    script_ = new TWindowScript();
    manager_->SetScript(script_);
    root_ = MakeRoot();
    const std::string rows = Row("HELLO", "Hello there");
    platform_.strings.AddText(rows.data(), rows.size());
  }
  void TearDown() override {
    // The runner is global and would outlive the test, so it goes back to null before the next
    // one.
    SetLinkButtonRunner(nullptr);
    g_pressed = nullptr;
    WindowSystemTest::TearDown();
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void Run(const std::string& text) { ASSERT_TRUE(script_->DoLuaString(text.c_str())) << text << LogText(); }
  // The cast is unchecked, so the name has to be that of a text window.
  TText* Find(const char* name) { return static_cast<TText*>(root_->FindChild(name, -1)); }
  // A point inside the first run of the link.
  static TPoint LinkPoint(const TTextLayout& layout, const char* id) {
    for (const TTextLine& line : layout.GetLines()) {
      for (const TTextRun& run : line.runs) {
        // Two pixels into the run and at a fixed height of 5, so the point only suits links on the
        // first line of a text.
        if (run.link_id == TString(id)) return TPoint{line.x + static_cast<int32_t>(line.x_offset) + run.start_x + 2, 5};
      }
    }
    return TPoint{-100, -100};
  }

  TWindowScript* script_ = nullptr;
  TModalWindow* root_ = nullptr;
};

TEST_F(TextWindowTest, LabelsAreTranslatedUnlessMarkedOrNumbers) {
  // Has to be on before MakeDialog, as labels are translated while the windows are made.
  manager_->SetTranslateLabels(true);
  Run("MakeDialog { Text { name = 'plain', label = 'HELLO', w = 200, h = 30 },"
      " Text { name = 'hash', label = '#HELLO', w = 200, h = 30 },"
      " Text { name = 'number', label = '3.5', w = 200, h = 30 },"
      " TextEdit { name = 'edit', label = 'HELLO', w = 200, h = 30, length = 7.9, utf8 = true },"
      " Text { name = 'empty', label = 'HELLO', w = 0, h = 30 } }");
  EXPECT_STREQ(Find("plain")->GetLabel().CStr(), "Hello there");
  EXPECT_STREQ(Find("hash")->GetLabel().CStr(), "HELLO");
  EXPECT_STREQ(Find("number")->GetLabel().CStr(), "3.5");
  EXPECT_STREQ(Find("edit")->GetLabel().CStr(), "HELLO") << "an edit's label is never translated";
  EXPECT_TRUE(script_->GetTranslateLabels()) << "and translation is back on";
  EXPECT_EQ(Find("empty")->GetLayout(), nullptr);
  // A width of 0 gives no layout. The label in the message is already translated, so translation
  // comes before the attempt.
  EXPECT_TRUE(LogContains("ERROR: Attempting to create text window of size(0,0): named 'empty', label 'Hello there'"));
  Run("gLabel = GetLabel('plain'); SetLabel('number', 'four')");
  EXPECT_EQ(std::string(script_->GetGlobalString("gLabel").CStr()), "Hello there");
  EXPECT_STREQ(Find("number")->GetLabel().CStr(), "four");
}

TEST_F(TextWindowTest, StyleKeysReachTheLayout) {
  Run("MakeDialog { Text { name = 't', label = 'x', w = 200, h = 40, flags = 1,"
      " font = { 'fonts/missing.mvec', 0, { 1, 0, 0 } }, padding = 3, rotation = 90, rotationOriginX = kCenter,"
      " rotationAlign = 0 } }");
  TTextLayout* layout = Find("t")->GetLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->GetFontSize(), 12) << "size 0 is 12";
  EXPECT_EQ(layout->GetFlags(), 1);
  EXPECT_FLOAT_EQ(layout->GetColor().x, 1.0f);
  EXPECT_FLOAT_EQ(layout->GetColor().y, 0.0f);
  // The colour in the table has three parts; the alpha is filled in as 1.
  EXPECT_FLOAT_EQ(layout->GetColor().w, 1.0f);
  // The rotation of 90 leaves the window alone: its width stays 200 and is not swapped with the
  // height of 40.
  EXPECT_EQ(Find("t")->GetWidth(), 200);
}

// Every change of the label asks for a redraw, the first after an empty one
// too (else a label filled later stays unseen).
TEST_F(TextWindowTest, EveryLabelChangeRequestsARedraw) {
  auto* text = Add(root_, new TText(true), TRect{0, 0, 100, 20});
  ASSERT_TRUE(text->CreateLayout(TString(), 100, 20, 0, TString(), 16, TVec4()));
  EXPECT_TRUE(text->GetFlags() & kWindowStatic);
  // The label starts empty, so the steps go from empty to filled, to changed and back to empty.
  for (const char* label : {"filled", "changed", ""}) {
    time_.Advance(100);
    // Drawing clears the request left by the step before; otherwise the check after SetLabel would
    // pass on an old one.
    manager_->Draw();
    ASSERT_FALSE(manager_->IsRedrawRequested());
    text->SetLabel(TString(label));
    EXPECT_TRUE(manager_->IsRedrawRequested()) << label;
  }
  time_.Advance(100);
  manager_->Draw();
  text->SetLabel(TString());
  EXPECT_FALSE(manager_->IsRedrawRequested()) << "no change, no redraw";
  EXPECT_FALSE(text->CreateLayout(TString("x"), 0, 20, 0, TString(), 16, TVec4()));
}

TEST_F(TextWindowTest, ScrollPositionMovesTheFirstLine) {
  auto* text = Add(root_, new TText(false), TRect{0, 0, 100, 50});
  text->CreateLayout(TString("a<br>b<br>c<br>d<br>e<br>f"), 100, 50, 0, TString(), 16, TVec4());
  // Six lines, of which three fit into the height of 50, so the first line can be at most 3.
  EXPECT_EQ(text->GetMaxFirstLine(), 3);
  text->SetScrollPosition(1.0f, 0.0f);
  // The end of the scroll range lies half a line past that maximum: 3 + 0.5.
  EXPECT_FLOAT_EQ(text->GetLayout()->GetFirstLine(), 3.5f);
  text->SetScrollPosition(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(text->GetLayout()->GetFirstLine(), 0.0f);
}

TEST_F(TextWindowTest, LinksPressTheButtonsTheyName) {
  auto* text = Add(root_, new TText(false), TRect{0, 0, 300, 30});
  text->CreateLayout(TString("<a id='ok'>OK</a> or <a id='other'>Other</a> <a id='gone'>Gone</a>"), 300, 30, 0,
                     TString(), 16, TVec4());
  auto* ok = Add(root_, new ProbeWindow(&log_, "ok"), TRect{0, 40, 10, 50});
  Add(root_, new ProbeWindow(&log_, "other"), TRect{0, 60, 10, 70});
  // A reference into the window's own layout, read again at the end for the hover link, so the
  // layout must not be replaced during the test.
  const TTextLayout& layout = *text->GetLayout();
  const TPoint on_ok = LinkPoint(layout, "ok");
  const TPoint on_other = LinkPoint(layout, "other");
  const TPoint on_gone = LinkPoint(layout, "gone");

  EXPECT_FALSE(text->OnMouseUp(on_ok)) << "nothing pressed";
  EXPECT_FALSE(text->OnMouseDown(TPoint{299, 5})) << "no link there";
  EXPECT_TRUE(text->OnMouseDown(on_ok));
  EXPECT_TRUE(text->OnMouseUp(on_other));
  // The log is read from its start each time, so this check has to come before the presses below
  // that do write such a message.
  EXPECT_FALSE(LogContains("Command window")) << "released over another link: nothing runs";

  EXPECT_TRUE(text->OnMouseDown(on_ok));
  EXPECT_TRUE(text->OnMouseUp(on_ok));
  // A link's id is the name of the window to press: the probe named ok is found, but it is no
  // TButton.
  EXPECT_TRUE(LogContains("ERROR: Command window ok not a derived class of TButton"));
  text->OnMouseDown(on_gone);
  text->OnMouseUp(on_gone);
  EXPECT_TRUE(LogContains("ERROR: Command window gone not found"));

  // With this runner the probe is accepted although it is no TButton, which shows that the link
  // hands over the window it names.
  SetLinkButtonRunner(&PressAnyWindow);
  text->OnMouseDown(on_ok);
  text->OnMouseUp(on_ok);
  EXPECT_EQ(g_pressed, ok);

  EXPECT_TRUE(text->OnMouseMove(on_other));
  EXPECT_STREQ(layout.GetHoverLink().CStr(), "other");
  // Tracking begins along with the hover, and OnMouseLeave ends both.
  EXPECT_TRUE(manager_->IsTracking(text));
  EXPECT_FALSE(text->OnMouseMove(on_other)) << "no change";
  EXPECT_TRUE(text->OnMouseLeave());
  EXPECT_FALSE(manager_->IsTracking(text));
  EXPECT_STREQ(layout.GetHoverLink().CStr(), "");
}

}  // namespace
