// Event routing through the window tree: which handler, which window, the
// focus, bubbling, "press any key" and hot-key swallowing.
#include "engine/windows/tests/support/windows_test_support.h"

namespace {

// The focus bit is what separates this probe from a and b: a press on it can move the focus.
class FocusWindow : public ProbeWindow {
 public:
  FocusWindow(std::vector<std::string>* log, const std::string& name) : ProbeWindow(log, name) {
    flags_ |= kWindowTakesFocus;
  }
};

// root (800x600)
//   a (0,0 - 100,100)
//     b (10,10 - 50,50)
//   edit (200,200 - 300,300), takes the focus
class RoutingTest : public WindowSystemTest {
 protected:
  // b's corner is offset from a's, so one point reads differently in each: (20, 20) is (10, 10) in
  // b and (20, 20) in a. The log thus shows both who received an event and in whose coordinates.
  void SetUp() override {
    WindowSystemTest::SetUp();
    root_ = MakeRoot();
    a_ = Add(root_, new ProbeWindow(&log_, "a"), TRect{0, 0, 100, 100});
    b_ = Add(a_, new ProbeWindow(&log_, "b"), TRect{10, 10, 50, 50});
    edit_ = Add(root_, new FocusWindow(&log_, "edit"), TRect{200, 200, 300, 300});
  }

  TModalWindow* root_ = nullptr;
  ProbeWindow* a_ = nullptr;
  ProbeWindow* b_ = nullptr;
  ProbeWindow* edit_ = nullptr;
};

// The edit is told to handle edit_handles before the event is sent. expected is the whole log in
// order, so an extra handler call fails the row just as a missing one does.
struct RouteCase {
  TEvent event;
  const char* edit_handles;
  std::vector<std::string> expected;
  const char* why;
};

TEST_F(RoutingTest, HandlerTable) {
  const RouteCase cases[] = {
      {Event(kEventMouseMove, 20, 20), "", {"b:move@10,10", "a:move@20,20"}, "unhandled moves bubble to the parent"},
      {Event(kEventMouseHover, 20, 20), "", {"b:hover@10,10", "a:hover@20,20"}, "hover"},
      {Event(kEventOtherButton, 20, 20, kWheelBack), "", {"b:button7@10,10", "a:button7@20,20"}, "wheel code"},
      {Event(kEventLeftButtonUp, 250, 250), "up", {"edit:up@50,50"}, "release, handled"},
      {Event(kEventMouseLeave), "", {}, "leave reaches no handler without tracking"},
      {Event(kEventUnicodeChar, 0, 0, 0xE9), "text", {"edit:text\xC3\xA9"}, "text"},
      {Event(kEventUnicodeChar, 0, 0, 0xE9), "char", {"edit:text\xC3\xA9", "a:text\xC3\xA9"},
       "two bytes: no OnChar fallback; it bubbles by the point (0, 0)"},
      {Event(kEventUnicodeChar, 0, 0, 'q'), "char", {"edit:textq", "edit:char113"}, "one byte falls back to OnChar"},
      {Event(kEventChar, 0, 0, 'z'), "char", {"edit:char122"}, "character"},
      {Event(kEventKeyUp, 0, 0, kKeyArrowUp), "keyup", {"edit:keyup-128"}, "arrow keys as signed bytes"},
  };
  // The focus is set once for all rows, so the character and key rows reach the edit although
  // their point (0, 0) lies outside it. Take drops what the focus change logged, which would
  // otherwise show up in the first row.
  manager_->SetFocus(edit_);
  Take();
  for (const RouteCase& c : cases) {
    edit_->SetHandles(c.edit_handles);
    manager_->HandleEvent(c.event);
    EXPECT_EQ(Take(), c.expected) << c.why;
  }
}

TEST_F(RoutingTest, PressGivesFocusToTheNearestTakerOnce) {
  // The press lands on b and the search for a taker climbs past a to the root. This gives the
  // focus a known start, so the next press has to move it.
  manager_->HandleEvent(Event(kEventLeftButtonDown, 20, 20));
  EXPECT_EQ(manager_->GetFocus(), root_) << "neither a nor b takes the focus";
  Take();
  // Inside the edit: the edit takes it, handled or not, and the root (which
  // takes it too) does not take it back while the press bubbles on.
  manager_->HandleEvent(Event(kEventLeftButtonDown, 250, 250));
  EXPECT_EQ(manager_->GetFocus(), edit_);
  EXPECT_EQ(Take(), (std::vector<std::string>{"edit:down@50,50", "edit:focus"}));
  edit_->SetHandles("down");
  manager_->HandleEvent(Event(kEventLeftButtonDown, 20, 20));
  EXPECT_EQ(manager_->GetFocus(), root_);
}

TEST_F(RoutingTest, KeysGoToTheFocusOrTheTopModalAndBubbleByPoint) {
  manager_->SetFocus(nullptr);
  manager_->HandleEvent(Event(kEventKeyDown, 0, 0, 'K'));
  EXPECT_TRUE(Take().empty()) << "no focus: the top modal window, whose children do not see it";
  manager_->SetFocus(edit_);
  Take();
  // An unhandled key bubbles like a mouse event at the event's point (0, 0)
  // of the parent: the window there below the edit receives it.
  manager_->HandleEvent(Event(kEventKeyDown, 0, 0, 'K', kModifierShift));
  // 75 is the code of 'K' and 1 stands for shift. The point (0, 0) is inside a but outside b,
  // which starts at (10, 10), so a gets the key and b does not. The message comes last, after both
  // left the key unhandled.
  EXPECT_EQ(Take(), (std::vector<std::string>{"edit:keydown75/1", "a:keydown75/1", "edit:message4:raw:K"}));
}

TEST_F(RoutingTest, UnhandledReleaseAndKeyPressBecomePressAnyKey) {
  for (const char* overlay : {"0", "1"}) {
    SetConfig("overlaymouse", overlay);
    manager_->SetFocus(edit_);
    Take();
    // The release is over b, yet its message is expected at the edit: it follows the focus, not
    // the point.
    manager_->HandleEvent(Event(kEventLeftButtonUp, 20, 20));
    manager_->HandleEvent(Event(kEventKeyDown, 0, 0, 'Q'));
    std::vector<std::string> messages;
    for (const std::string& line : Take()) {
      if (line.find(":message") != std::string::npos) messages.push_back(line);
    }
    // Delivered to the focus window, then up to the root.
    const std::vector<std::string> release = {"edit:message4:mouse:up"};
    if (std::string(overlay) == "1") {
      EXPECT_EQ(messages, release) << "with overlaymouse only the manager posts, and only for the release";
    } else {
      EXPECT_EQ(messages, (std::vector<std::string>{"edit:message4:mouse:up", "edit:message4:raw:Q"}));
    }
  }
}

TEST_F(RoutingTest, HotKeySwallowsOnlyItsOwnCharacter) {
  root_->SetHotKey("Control-S", "save");
  root_->SetHotKey("alt-F", "file");
  // Without a focus the key goes to the root, which holds the hot keys. The tree has no window
  // named save, so the logged error proves that the hot key matched.
  manager_->SetFocus(nullptr);
  manager_->HandleEvent(Event(kEventKeyDown, 0, 0, 'S', kModifierCtrl));
  EXPECT_TRUE(LogContains("ERROR: Hot key button not found. Button:'save'"));
  manager_->SetFocus(edit_);
  edit_->SetHandles("char");
  Take();
  // Control with a letter gives the letter's code less 64: 'S' is 83, so its character is 19.
  manager_->HandleEvent(Event(kEventChar, 0, 0, 19));
  EXPECT_TRUE(Take().empty()) << "the hot key's character reaches no window";
  manager_->HandleEvent(Event(kEventChar, 0, 0, 's'));
  EXPECT_EQ(Take(), std::vector<std::string>{"edit:char115"});

  // alt-F has no character event: the next key's character must arrive.
  manager_->SetFocus(nullptr);
  manager_->HandleEvent(Event(kEventKeyDown, 0, 0, 'F', kModifierAlt));
  manager_->SetFocus(edit_);
  // This key press has to end any wait for a character of alt-F, or the x that follows would be
  // swallowed in its place.
  manager_->HandleEvent(Event(kEventKeyDown, 0, 0, 'X'));
  Take();
  manager_->HandleEvent(Event(kEventChar, 0, 0, 'x'));
  EXPECT_EQ(Take(), std::vector<std::string>{"edit:char120"});
}

}  // namespace
