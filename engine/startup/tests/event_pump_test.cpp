// The event pump over fake native events: scripts of native events and the
// TEvent sequences they give, with every hook call recorded in order.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/virtual_keys.h"
#include "engine/startup/event_pump.h"
#include "engine/startup/fake_pump_hooks.h"

namespace {

// An event as one short word: name, (param), @x,y, /modifiers, each only
// when not zero.
std::string Describe(const TEvent& e) {
  // The table is indexed by the event's type, from 1 to 19. Slots 0 and 16 hold placeholders to
  // keep the later names in place, and a type outside the range reads as "?" instead of running
  // past the end.
  static const char* const kNames[] = {"?",     "idle",   "none", "close",  "quit",  "ldown", "button",
                                       "lup",   "move",   "leave", "hover", "keydown", "keyup", "char",
                                       "uchar", "paint",  "?16",  "display", "activate", "fullscreen"};
  std::string d = e.type >= 1 && e.type <= 19 ? kNames[e.type] : "?";
  // A zero parameter isn't written, so "activate" means activate(0), the loss of focus, and a
  // plain "fullscreen" means windowed. The position is written in full as soon as one coordinate
  // isn't zero.
  if (e.param) d += "(" + std::to_string(e.param) + ")";
  if (e.x || e.y) d += "@" + std::to_string(e.x) + "," + std::to_string(e.y);
  // The modifiers are a sum of Shift 1, Ctrl 2, Alt 4 and extended key 8, so "/9" is Shift with an
  // extended key and "/12" is Alt with one.
  if (e.modifiers) d += "/" + std::to_string(e.modifiers);
  return d;
}

TNativeEvent Native(TNativeEventKind kind) {
  TNativeEvent e;
  e.kind = kind;
  return e;
}
TNativeEvent Key(TNativeEventKind kind, uint16_t vk, uint8_t modifiers = 0, bool extended = false) {
  TNativeEvent e = Native(kind);
  e.virtual_key = vk;
  e.modifiers = modifiers;
  e.extended = extended;
  return e;
}
TNativeEvent Down(uint16_t vk, uint8_t modifiers = 0, bool extended = false) {
  return Key(TNativeEventKind::kKeyDown, vk, modifiers, extended);
}
TNativeEvent Up(uint16_t vk, uint8_t modifiers = 0, bool extended = false) {
  return Key(TNativeEventKind::kKeyUp, vk, modifiers, extended);
}
TNativeEvent Text(uint32_t code_point, uint8_t modifiers = 0) {
  TNativeEvent e = Native(TNativeEventKind::kText);
  e.code_point = code_point;
  e.modifiers = modifiers;
  return e;
}
TNativeEvent Button(TNativeEventKind kind, TNativeButton button, uint8_t modifiers = 0) {
  TNativeEvent e = Native(kind);
  e.button = button;
  e.modifiers = modifiers;
  return e;
}
TNativeEvent Press(TNativeButton button, uint8_t modifiers = 0) {
  return Button(TNativeEventKind::kMouseButtonDown, button, modifiers);
}
TNativeEvent Release(TNativeButton button) { return Button(TNativeEventKind::kMouseButtonUp, button); }
TNativeEvent Wheel(int32_t delta, uint8_t modifiers = 0) {
  TNativeEvent e = Native(TNativeEventKind::kMouseWheel);
  e.wheel_delta = delta;
  e.modifiers = modifiers;
  return e;
}
TNativeEvent Move(int32_t x, int32_t y) {
  TNativeEvent e = Native(TNativeEventKind::kMouseMove);
  e.x = x;
  e.y = y;
  return e;
}
// button_held says that a mouse button was down when the focus came, which is how the pump can
// tell an activation by click from another one.
TNativeEvent Focus(bool active, bool button_held = false) {
  TNativeEvent e = Native(TNativeEventKind::kActivateApp);
  e.active = active;
  e.button_held = button_held;
  return e;
}

class EventPumpTest : public ::testing::Test {
 protected:
  // The world is given the address of the log and the pump a reference to the source. Both must
  // therefore be declared before their users, as members are built in the order of their
  // declaration.
  EventPumpTest() : world_(&log_), pump_(source_) {
    world_.Install(pump_);
    // The first call's greeting to a host is tested on its own.
    TEvent event;
    // The first call's greeting writes lines and sleeps. Taking it here and emptying the records
    // lets the tests compare whole lists of calls from a clean start.
    pump_.GetEvent(event);
    log_.lines.clear();
    window_.calls.clear();
  }

  void Push(std::initializer_list<TNativeEvent> events) {
    for (const TNativeEvent& e : events) source_.Push(e);
  }
  std::string Next() {
    TEvent event;
    pump_.GetEvent(event);
    return Describe(event);
  }
  // The events of the next calls, up to and including the first idle one.
  std::vector<std::string> UntilIdle(int limit = 50) {
    // The limit ends the loop when no idle event comes, so a pump that reports the same thing for
    // ever fails the test instead of hanging it.
    std::vector<std::string> out;
    for (int i = 0; i < limit; ++i) {
      out.push_back(Next());
      if (out.back() == "idle") break;
    }
    return out;
  }
  // A fixed number of calls suits scripts where an idle event comes before later reports, since
  // UntilIdle would stop at that first one.
  std::vector<std::string> Take(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(Next());
    return out;
  }
  // Runs until nothing is left to report (two idle calls in a row).
  void Settle() {
    // One idle call isn't enough. A focus change taken from the source can give "idle" in that
    // call and "activate" in the next, so two in a row are needed. Each idle call also moves the
    // fake clock on by a millisecond.
    bool idle = false;
    for (int i = 0; i < 50; ++i) {
      bool now_idle = Next() == "idle";
      if (idle && now_idle) return;
      idle = now_idle;
    }
  }
  std::vector<std::string> Run(std::initializer_list<TNativeEvent> events) {
    Push(events);
    return UntilIdle();
  }
  // The log without the per-call noise of sleeping and the idle pass.
  std::vector<std::string> Calls() const {
    // Just the one-millisecond sleep is dropped, by its exact text. The longer "Sleep 50" and
    // "Sleep 500" stay in, as they mark the inactive wait and the greeting.
    std::vector<std::string> out;
    for (const std::string& line : log_.lines) {
      if (line == "Sleep 1" || line == "UpdateSound" || line == "RunPlatformTasks 0" ||
          line.rfind("UpdateMouse", 0) == 0)
        continue;
      out.push_back(line);
    }
    return out;
  }

  using V = std::vector<std::string>;
  TRecordingLog log_;
  TFakeNativeEventSource source_;
  TFakePumpWorld world_;
  // These references are short names for parts of world_, so they must come after it in the class.
  TFakeNativeWindow& window_ = world_.window;
  TFakePumpDisplay& display_ = world_.display;
  TFakePumpEngine& engine_ = world_.engine;
  TFakePumpGameState& game_state_ = world_.game_state;
  TFakePumpClock& clock_ = world_.clock;
  TEventPump pump_;
};

TEST_F(EventPumpTest, FirstCallGreetsTheHostThenIdles) {
  // A second pump is needed because the fixture's own has already greeted. It shares the hooks,
  // and through them the log.
  TEventPump fresh(source_);
  fresh.Hooks() = pump_.Hooks();
  log_.lines.clear();
  TEvent event;
  fresh.GetEvent(event);
  EXPECT_EQ(Describe(event), "idle");
  EXPECT_EQ(Calls(), (V{"SetStateInt loadbroadcast 0", "Sleep 500", "SetStateInt sessionready 0"}));
  log_.lines.clear();
  fresh.GetEvent(event);
  EXPECT_EQ(Calls(), V{}) << "only once";
}

TEST_F(EventPumpTest, TheIdlePassRunsSoundAndTasksThenWaits) {
  // With the display inactive no cursor is redrawn, so the raw log holds the idle pass and nothing
  // else.
  display_.active = false;
  EXPECT_EQ(Next(), "idle");
  EXPECT_EQ(log_.lines, (V{"UpdateSound", "RunPlatformTasks 0", "Sleep 1"}));
}

// With a source that can wait for input, the idle pass waits on it instead
// of sleeping a millisecond: until the next frame is due, no longer than
// the cursor's redraw or a hover, nor than 100 ms; a host's frames, which
// come another way, keep the millisecond's sleep.
TEST_F(EventPumpTest, TheIdlePassWaitsForInputUntilSomethingIsDue) {
  struct WaitingSource : TFakeNativeEventSource {
    // Returning true tells the pump that the wait took place, so it doesn't sleep as well. The
    // fake clock doesn't move here, which keeps the sums below exact.
    bool Wait(uint32_t milliseconds) override {
      waits.push_back(milliseconds);
      return true;
    }
    std::vector<uint32_t> waits;
  };
  WaitingSource waiting;
  TEventPump pump(waiting);
  world_.Install(pump);
  TEvent event;
  pump.GetEvent(event);  // the first call's greeting
  struct Case {
    uint32_t frame_due_ms;
    bool pointer_inside;
    bool hover_armed;
    uint32_t wait;
  };
  // The shortest of the limits wins. In the last case the hover is 400 ms away and the next frame
  // 1000, so the cap of 100 decides.
  const Case cases[] = {
      {1000, false, false, 100},  // nothing to draw
      {5, false, false, 5},       // the next frame
      {0, false, false, 0},       // a frame due now
      {1000, true, false, 16},    // the cursor's redraw 16 ms on
      {1000, false, true, 100},   // the hover 400 ms on: the longest wait first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame_due_ms);
    engine_.frame_due_ms = c.frame_due_ms;
    display_.active = true;
    display_.pointer_inside = c.pointer_inside;
    // 300 ms is more than the longest cursor interval of 250, so the redraw falls in the next call
    // whatever the case before left behind.
    clock_.now += 300;  // the cursor is due now, and redrawn
    if (c.hover_armed) {
      waiting.Push(Move(40, 40));
      // This call reports the move and arms the hover, so the next one finds the source empty and
      // comes to its wait.
      pump.GetEvent(event);
    }
    waiting.waits.clear();
    log_.lines.clear();
    pump.GetEvent(event);
    EXPECT_EQ(Describe(event), "idle");
    EXPECT_EQ(waiting.waits, std::vector<uint32_t>{c.wait});
    EXPECT_EQ(std::count(log_.lines.begin(), log_.lines.end(), "Sleep 1"), 0);
  }
  // Close to what is due, the wait ends there.
  engine_.frame_due_ms = 1000;
  display_.pointer_inside = true;
  clock_.now += 300;
  pump.GetEvent(event);
  clock_.now += 10;
  waiting.waits.clear();
  pump.GetEvent(event);
  // The redraw came 10 ms ago and the next is due 16 ms after it, which leaves 6.
  EXPECT_EQ(waiting.waits, std::vector<uint32_t>{6}) << "the cursor is due 16 ms after its redraw";
  waiting.Push(Move(50, 50));
  pump.GetEvent(event);
  clock_.now += 395;
  waiting.waits.clear();
  pump.GetEvent(event);
  // The rest began 395 ms ago, which leaves 5 of its 400. The cursor is overdue by now, but it is
  // redrawn in this same call and its new interval is longer than 5 ms.
  EXPECT_EQ(waiting.waits, std::vector<uint32_t>{5}) << "the hover is due 400 ms after the rest began";

  // A host's frames don't end a wait on this source, so with a host installed Wait isn't called
  // and the short sleep returns.
  world_.Install(pump, true);
  waiting.waits.clear();
  log_.lines.clear();
  pump.GetEvent(event);
  EXPECT_TRUE(waiting.waits.empty());
  EXPECT_EQ(std::count(log_.lines.begin(), log_.lines.end(), "Sleep 1"), 1);
}

TEST_F(EventPumpTest, Keys) {
  struct Case {
    std::vector<TNativeEvent> natives;
    V expected;
    const char* why;
  };
  // Ctrl with a letter types the letter's code less 64, so 'A' (65) gives 1 and 'Z' (90) gives 26.
  // Keys without a character come as negative numbers. The pair D83C, DFB2 joins to 0x10000 +
  // (0x3C << 10) + 0x3B2 = 0x1F3B2, or 127922; the lone low half that follows shows that the pair
  // leaves nothing behind.
  const Case cases[] = {
      {{Down('A'), Up('A')}, {"keydown(65)", "keyup(65)", "idle"}, "typed letters come as text, not from keys"},
      {{Down('A', kNativeShift | kNativeCtrl)}, {"keydown(65)/3", "uchar(1)", "idle"}, "Ctrl+A types 1"},
      {{Down('Z', kNativeCtrl)}, {"keydown(90)/2", "uchar(26)", "idle"}, "Ctrl+Z types 26"},
      {{Down('A', kNativeCtrl | kNativeAlt)}, {"keydown(65)/6", "idle"}, "nothing typed with Alt"},
      {{Down(kVkBack), Down(kVkTab), Down(kVkEscape)},
       {"keydown(8)", "uchar(8)", "keydown(9)", "uchar(9)", "keydown(27)", "uchar(27)", "idle"},
       "characters follow their key-down"},
      {{Down(kVkReturn, 0, true)}, {"keydown(13)/8", "uchar(13)", "idle"}, "the keypad's Enter"},
      {{Down(kVkReturn, kNativeCtrl)}, {"keydown(13)/2", "idle"}, "Ctrl types only letters"},
      {{Down(kVkInsert, 0, true)}, {"none", "idle"}, "Insert alone never reaches the game"},
      {{Down(kVkInsert, kNativeCtrl | kNativeShift, true)}, {"none", "idle"}, ""},
      {{Down(kVkInsert, kNativeShift, true)}, {"keydown(-124)/9", "idle"}, "Shift+Insert"},
      {{Down(kVkInsert, kNativeShift)}, {"keydown(-124)/1", "idle"}, ""},
      {{Up(kVkInsert, 0, true)}, {"keyup(-124)/8", "idle"}, "releases are not filtered"},
      {{Up(kVkPrior, 0, true)}, {"keyup(-123)/8", "idle"}, "page up"},
      {{Down(kVkUp, 0, true), Down(kVkDelete, 0, true)}, {"keydown(-128)/8", "keydown(-1)/8", "idle"}, ""},
      {{Down(kVkNumpad0 + 5), Down(kVkSeparator), Down(kVkOem5), Down(kVkF1 + 4)},
       {"keydown(53)", "keydown(10)", "keydown(92)", "keydown(116)", "idle"},
       "translated keys"},
      {{Down('X', kNativeAlt), Down(kVkUp, kNativeAlt, true), Down(kVkMenu, kNativeAlt)},
       {"keydown(88)/4", "keydown(38)/12", "keydown(18)/4", "idle"},
       "with Alt the raw virtual key"},
      {{Up('X', kNativeAlt), Up(kVkMenu, kNativeAlt)}, {"none", "none", "idle"}, "releases with Alt are the system's"},
      {{Text(0xE9), Text(0x20AC), Text(0x1F3B2)}, {"uchar(233)", "uchar(8364)", "uchar(127922)", "idle"}, ""},
      {{Text(0xD83C), Text(0xDFB2)}, {"none", "uchar(127922)", "idle"}, "a surrogate pair is one character"},
      {{Text(0xDFB2)}, {"none", "idle"}, "a lone low surrogate"},
      {{Text(0x110000)}, {"none", "idle"}, "beyond the code space"},
  };
  // One pump serves all the cases in turn, so each is run to its idle event and what it leaves in
  // the pump carries over to the next.
  for (const Case& c : cases) {
    for (const TNativeEvent& e : c.natives) source_.Push(e);
    EXPECT_EQ(UntilIdle(), c.expected) << c.why;
  }
}

TEST_F(EventPumpTest, SingleByteCharacters) {
  pump_.Options().utf8_mode = false;
  // Outside UTF-8 mode characters come as "char" and carry their modifiers, unlike "uchar". 0xE9
  // fits in a byte and is reported as 233, while 0x20AC does not fit and gives nothing.
  EXPECT_EQ(Run({Text(0xE9, kNativeShift), Text(0x20AC), Down('C', kNativeCtrl), Down(kVkReturn, 0, true)}),
            (V{"char(233)/1", "none", "keydown(67)/2", "char(3)/2", "keydown(13)/8", "char(13)/8", "idle"}));
}

TEST_F(EventPumpTest, AltEnterSwitchesFullScreen) {
  EXPECT_EQ(Run({Down(kVkReturn, kNativeAlt)}), (V{"fullscreen(1)", "idle"}));
  EXPECT_EQ(Run({Down(kVkReturn, kNativeAlt)}), (V{"fullscreen", "idle"}));
  display_.refuses_fullscreen = true;
  // The event tells the state the display ended up in, not the one asked for: full screen was
  // requested and refused, so the parameter is 0.
  EXPECT_EQ(Run({Down(kVkReturn, kNativeAlt)}), (V{"fullscreen", "idle"}));
  EXPECT_EQ(Calls(), (V{"SetFullscreen 1", "SetFullscreen 0", "SetFullscreen 1"}));

  // Embedded, the host owns the screen: nothing switches.
  log_.lines.clear();
  pump_.Options().embedded = true;
  EXPECT_EQ(Run({Down(kVkReturn, kNativeAlt)}), (V{"none", "idle"}));
  EXPECT_EQ(Calls(), V{});

  // Under "-pq=" the host page decides; the display stays windowed.
  pump_.Options().host_page = true;
  // Both events say windowed, since the display never changes here. The request to the host page
  // still alternates between 1 and 0, so the pump keeps the page's state apart from the display's.
  EXPECT_EQ(Run({Down(kVkReturn, kNativeAlt), Down(kVkReturn, kNativeAlt)}), (V{"fullscreen", "fullscreen", "idle"}));
  EXPECT_EQ(Calls(), (V{"SetPlatformFullScreen 1", "SetPlatformFullScreen 0"}));
}

TEST_F(EventPumpTest, AltF1ShowsTheRendererStatistics) {
  // The key press is used up by the switch: no key-down reaches the game.
  EXPECT_EQ(Run({Down(kVkF1, kNativeAlt)}), (V{"none", "idle"}));
  EXPECT_EQ(Calls(), V{"ToggleRendererStatistics"});
}

TEST_F(EventPumpTest, MouseButtonsCaptureAndRelease) {
  display_.position = {10, 20};
  // Clicks take their place from the display and not from the native event. Alt is dropped from
  // mouse modifiers, so Shift with Alt gives "/1". The right button reports 1 down and 0 up, the
  // middle one 3 down and 2 up.
  EXPECT_EQ(Run({Press(TNativeButton::kLeft, kNativeShift | kNativeAlt), Release(TNativeButton::kLeft),
                 Press(TNativeButton::kRight, kNativeCtrl), Release(TNativeButton::kRight),
                 Press(TNativeButton::kMiddle), Release(TNativeButton::kMiddle)}),
            (V{"ldown@10,20/1", "lup@10,20", "button(1)@10,20/2", "button@10,20", "button(3)@10,20",
               "button(2)@10,20", "idle"}));
  EXPECT_EQ(window_.calls, (V{"Capture", "ReleaseCapture", "Capture", "ReleaseCapture", "Capture", "ReleaseCapture"}));

  window_.calls.clear();
  // The extra buttons report presses alone, and without modifiers. Their releases give "none" but
  // must still let the capture go, or the mouse would stay held by the window.
  EXPECT_EQ(Run({Press(TNativeButton::kExtra1, kNativeShift), Release(TNativeButton::kExtra1),
                 Press(TNativeButton::kExtra2), Release(TNativeButton::kExtra2)}),
            (V{"button(4)@10,20", "none", "button(5)@10,20", "none", "idle"}));
  EXPECT_EQ(window_.calls, (V{"Capture", "ReleaseCapture", "Capture", "ReleaseCapture"}));
  EXPECT_FALSE(window_.captured);

  window_.calls.clear();
  // The sign of the turn picks the event and its size is ignored. A turn of 0 counts as downward
  // and gives 7.
  EXPECT_EQ(Run({Wheel(120, kNativeCtrl), Wheel(-120), Wheel(0)}),
            (V{"button(6)@10,20/2", "button(7)@10,20", "button(7)@10,20", "idle"}));
  EXPECT_EQ(window_.calls, V{}) << "the wheel takes no capture";

  // A movie that takes input lets a held button's capture go.
  Run({Press(TNativeButton::kLeft)});
  ASSERT_TRUE(window_.captured);
  pump_.ReleaseMouseCapture();
  EXPECT_FALSE(window_.captured);
}

TEST_F(EventPumpTest, PositionsAreTheDisplaysIn16Bits) {
  display_.position = {0x18000, -0x8001};
  // Positions keep their low 16 bits, read as signed. 0x18000 leaves 0x8000, which is -32768, and
  // -0x8001 leaves 0x7FFF, which is 32767.
  EXPECT_EQ(Run({Press(TNativeButton::kLeft)}), (V{"ldown@-32768,32767", "idle"}));
}

TEST_F(EventPumpTest, EmbeddedClicksTakeTheFocus) {
  pump_.Options().embedded = true;
  Run({Press(TNativeButton::kRight), Release(TNativeButton::kRight)});
  // The focus is taken before the capture, and on the press alone.
  EXPECT_EQ(window_.calls, (V{"TakeFocus", "Capture", "ReleaseCapture"}));
}

TEST_F(EventPumpTest, AClickThatActivatesTheWindowIsSwallowed) {
  // Focus changes reach the window procedure as they are taken, so the call
  // that takes them has nothing else to report.
  Push({Focus(false)});
  // Two activate events follow a change of focus, as the application's and the window's state are
  // reported apart.
  EXPECT_EQ(Take(4), (V{"idle", "activate", "activate", "idle"}));
  // The press is taken in the same call as the focus change. It is swallowed there as "none", and
  // the two activations are reported afterwards.
  EXPECT_EQ(Run({Focus(true, true), Press(TNativeButton::kLeft)}), (V{"none", "activate(1)", "activate(1)", "idle"}));
  EXPECT_EQ(Run({Press(TNativeButton::kLeft), Wheel(1), Release(TNativeButton::kLeft)}), (V{"none", "none", "none", "idle"}))
      << "presses within 400 ms are swallowed; the release clears the mark";
  EXPECT_EQ(Run({Press(TNativeButton::kLeft), Release(TNativeButton::kLeft)}), (V{"ldown", "lup", "idle"}));

  // After 400 ms the click goes through.
  Push({Focus(false), Focus(true, true)});
  Settle();
  // Settle has already let a few milliseconds pass, so this puts the press beyond the 400 ms mark.
  clock_.now += 400;
  EXPECT_EQ(Run({Press(TNativeButton::kLeft), Release(TNativeButton::kLeft)}), (V{"ldown", "lup", "idle"}));

  // A playing movie takes clicks at once; the mark waits for a release.
  Push({Focus(false), Focus(true, true)});
  Settle();
  engine_.movie_playing = true;
  EXPECT_EQ(Run({Press(TNativeButton::kLeft)}), (V{"ldown", "idle"}));
  engine_.movie_playing = false;
  // The press during the movie left the mark standing, so this release is still swallowed. It
  // clears the mark, and the press after it goes through at once.
  EXPECT_EQ(Run({Release(TNativeButton::kLeft), Press(TNativeButton::kLeft)}), (V{"none", "ldown", "idle"}));
}

TEST_F(EventPumpTest, EmbeddedActivationByClickIsNotMarked) {
  pump_.Options().embedded = true;
  Push({Focus(false), Focus(true, true)});
  Settle();
  // The press is reported although the focus came with a button held: embedded, no mark is set,
  // and the first click belongs to the game.
  EXPECT_EQ(Run({Press(TNativeButton::kLeft)}), (V{"ldown", "idle"}));
}

TEST_F(EventPumpTest, ABlockedMouseGivesNothing) {
  engine_.mouse_blocked = true;
  // Presses, releases and the wheel are dropped while moves still come through. The empty list of
  // window calls shows that a blocked press takes no capture either.
  EXPECT_EQ(Run({Press(TNativeButton::kLeft), Wheel(1), Release(TNativeButton::kLeft), Move(1, 1)}),
            (V{"none", "none", "none", "move@1,1", "idle"}));
  EXPECT_EQ(window_.calls, V{});
}

TEST_F(EventPumpTest, HoverOncePerRest) {
  const uint32_t t = clock_.now;
  Push({Move(10, 10)});
  EXPECT_EQ(Next(), "move@10,10");
  clock_.now = t + 390;
  Push({Move(12, 8)});
  // The pointer has moved by 2 each way, which is within the square, so the rest still counts from
  // t. The hover is due at t + 400 and is reported at the latest position, not where the rest
  // began.
  EXPECT_EQ(Next(), "move@12,8") << "within the square the rest goes on";
  clock_.now = t + 399;
  EXPECT_EQ(Next(), "idle");
  clock_.now = t + 400;
  EXPECT_EQ(Next(), "hover@12,8");
  clock_.now = t + 2000;
  EXPECT_EQ(Next(), "idle") << "one per rest";

  Push({Move(13, 8)});
  EXPECT_EQ(Next(), "move@13,8") << "a move arms it again";
  clock_.now = t + 2399;
  Push({Move(16, 8)});
  // The new rest starts at t + 2399, so its hover is due at t + 2799, and the call one millisecond
  // before that must still be idle.
  EXPECT_EQ(Next(), "move@16,8") << "leaving the square starts a new rest";
  clock_.now = t + 2798;
  EXPECT_EQ(Next(), "idle");
  clock_.now = t + 2799;
  EXPECT_EQ(Next(), "hover@16,8");

  // A paint disarms it.
  Push({Move(30, 30), Native(TNativeEventKind::kExpose)});
  // One expose gives two paint events. The hover armed by the move is gone after them, even a
  // whole second later.
  EXPECT_EQ(Take(3), (V{"move@30,30", "paint", "paint"}));
  clock_.now += 1000;
  EXPECT_EQ(Next(), "idle");
}

TEST_F(EventPumpTest, MovesAcrossTheWholeRangeRestartTheRest) {
  const uint32_t t = clock_.now;
  Push({Move(INT32_MAX, INT32_MIN)});
  Next();
  clock_.now = t + 300;
  Push({Move(INT32_MIN, INT32_MAX)});
  Next();
  clock_.now = t + 699;
  // The distance between the two moves is 2^32 - 1, more than 32 bits can hold with a sign. If it
  // were taken for a small step, the hover would have come by now, 400 ms after the first move.
  EXPECT_EQ(Next(), "idle");
  clock_.now = t + 700;
  // The low 16 bits of INT32_MIN are 0 and those of INT32_MAX are all ones, which reads as -1.
  EXPECT_EQ(Next(), "hover@0,-1") << "the display's last position, in 16 bits";
}

TEST_F(EventPumpTest, LeaveOnlyAfterAMove) {
  EXPECT_EQ(Run({Native(TNativeEventKind::kMouseLeave)}), (V{"none", "idle"}));
  EXPECT_EQ(Calls(), V{});
  // Taking the native leave sets a flag and gives "none". The next call reports the leave at the
  // last position known from a move.
  EXPECT_EQ(Run({Move(5, 6), Native(TNativeEventKind::kMouseLeave)}), (V{"move@5,6", "none", "leave@5,6", "idle"}));
  EXPECT_EQ(Calls(), V{"MouseLeft"});
  clock_.now += 1000;
  EXPECT_EQ(UntilIdle(), (V{"idle"})) << "the leave disarmed the hover";
}

TEST_F(EventPumpTest, LosingTheFocusWhileCapturedLeavesAtTheOrigin) {
  display_.position = {40, 50};
  // The leave carries no position although the display still says 40,50. It stands for the lost
  // capture and is reported at 0,0.
  EXPECT_EQ(Run({Press(TNativeButton::kLeft), Focus(false)}),
            (V{"ldown@40,50", "leave", "activate", "activate", "idle"}));
  EXPECT_EQ(window_.calls, (V{"Capture", "ReleaseCapture"}));
  EXPECT_EQ(Calls(), (V{"PauseSound 0", "PauseSound 0", "WindowDeactivated"}));
}

TEST_F(EventPumpTest, FlagsAreReportedOnePerCallInOrder) {
  pump_.NoteDisplayChanged();
  Push({Focus(false), Native(TNativeEventKind::kClose), Move(3, 4), Native(TNativeEventKind::kMouseLeave),
        Native(TNativeEventKind::kExpose)});
  // The display change comes out before the source is read. The focus loss and the close are then
  // taken on the way to the move, and their flags are reported before the native leave is read.
  // The paint comes last.
  EXPECT_EQ(UntilIdle(), (V{"display", "move@3,4", "activate", "activate", "close", "none", "leave@3,4", "paint",
                            "paint", "idle"}));
  EXPECT_EQ(Calls(), (V{"PauseSound 0", "PauseSound 0", "WindowDeactivated", "AbortMovie", "MouseLeft",
                        "Invalidate"}));
}

TEST_F(EventPumpTest, MinimisingAndRestoring) {
  Push({Native(TNativeEventKind::kMinimized)});
  // Minimising changes the window's state but not the application's, so one activate event comes
  // here where a focus change gives two.
  EXPECT_EQ(Take(3), (V{"idle", "activate", "idle"}));
  EXPECT_FALSE(pump_.IsWindowActive());
  EXPECT_TRUE(pump_.IsApplicationActive());
  Push({Native(TNativeEventKind::kRestored)});
  EXPECT_EQ(Take(3), (V{"idle", "activate(1)", "idle"}));
  EXPECT_EQ(Calls(), (V{"PauseSound 0", "WindowDeactivated", "PauseSound 1"}));
  // Two changes before the pump looks cancel out.
  log_.lines.clear();
  Push({Native(TNativeEventKind::kMinimized), Native(TNativeEventKind::kRestored)});
  // The pump compares the state with the one it last reported, so there and back gives no event.
  // The sound was switched as each change arrived, and that is why its calls remain.
  EXPECT_EQ(Take(2), (V{"idle", "idle"}));
  EXPECT_EQ(Calls(), (V{"PauseSound 0", "PauseSound 1"}));
}

TEST_F(EventPumpTest, FullScreenFocusLossCountsAsMinimised) {
  Push({Focus(false)});
  Settle();
  EXPECT_FALSE(pump_.IsMinimized()) << "windowed, losing the focus is not minimising";
  Push({Focus(true)});
  Settle();

  display_.fullscreen = true;
  Push({Focus(false)});
  Settle();
  // Full screen, the loss of focus alone is enough to count as minimised, with no native minimise
  // event.
  EXPECT_TRUE(pump_.IsMinimized());
  EXPECT_EQ(window_.calls, V{}) << "inactive: not brought to the front";
  // The window active again while the application is not: the idle pass
  // only waits.
  log_.lines.clear();
  Push({Native(TNativeEventKind::kRestored)});
  Settle();
  // The 50 ms sleep marks the branch for an active window in an inactive application. It doesn't
  // bring the window forward, which would take the screen from the program in use.
  EXPECT_NE(std::find(log_.lines.begin(), log_.lines.end(), "Sleep 50"), log_.lines.end());
  EXPECT_EQ(window_.calls, V{});
  Push({Focus(true)});
  Settle();
  EXPECT_FALSE(pump_.IsMinimized());
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was
  // recorded.
  ASSERT_FALSE(window_.calls.empty());
  EXPECT_EQ(window_.calls.back(), "BringToFront");
}

TEST_F(EventPumpTest, QuitComesAfterEverythingWaiting) {
  pump_.PostQuitMessage(0);
  Push({Down('Q'), Move(1, 2)});
  EXPECT_EQ(Next(), "keydown(81)");
  EXPECT_EQ(Next(), "move@1,2");
  // The quit was posted first but is held back until the source is empty. It is reported once, and
  // the call after it is idle again.
  EXPECT_EQ(Next(), "quit");
  EXPECT_EQ(Next(), "idle");
}

TEST_F(EventPumpTest, QuitWhilePaused) {
  game_state_.pause_answers = 1000;
  pump_.PostQuitMessage(0);
  Push({Down('Q'), Native(TNativeEventKind::kExpose), Native(TNativeEventKind::kClose)});
  // While the game is paused the quit doesn't wait its turn. The key-down taken during the pause
  // is dropped and never shows up later, but the expose and the close leave flags that do.
  EXPECT_EQ(Next(), "quit");
  // Paused, the window was still served: its flags wait for the pump.
  game_state_.pause_answers = 0;
  EXPECT_EQ(UntilIdle(), (V{"paint", "close", "idle"}));
  EXPECT_EQ(Calls(), (V{"Invalidate", "AbortMovie"}));
}

// A host may hold the game paused for good: a quit signal goes back to the
// main loop, whose posted quit ends the pause as any quit does.
TEST_F(EventPumpTest, AQuitSignalLeavesAPauseThatNeverEnds) {
  game_state_.pause_answers = 1000;
  engine_.quit_signal_waiting = true;
  EXPECT_EQ(Next(), "none");
  // The fake counts down one answer each time it is asked whether the game is paused. From 1000 to
  // 999 means that the pump went through a single paused turn.
  EXPECT_EQ(game_state_.pause_answers, 999) << "left at once";
  engine_.quit_signal_waiting = false;
  pump_.PostQuitMessage(0);
  EXPECT_EQ(Next(), "quit");
  EXPECT_GT(game_state_.pause_answers, 0) << "still paused";
}

TEST_F(EventPumpTest, APauseHoldsThePumpUntilItEnds) {
  game_state_.pause_answers = 5;
  Push({Move(7, 7)});
  const uint32_t before = clock_.now;
  EXPECT_EQ(Next(), "idle");
  // Each of the five paused turns sleeps a millisecond, and the idle pass after them sleeps one
  // more.
  EXPECT_EQ(clock_.now - before, 5u + 1u);
  EXPECT_EQ(display_.position.x, 7) << "the move reached the display while paused";
}

TEST_F(EventPumpTest, ALostDeviceIsRestoredWhileActive) {
  display_.device_valid = false;
  EXPECT_EQ(Next(), "none");
  EXPECT_EQ(Calls(), V{"Restore"});
  display_.device_valid = true;
  Push({Native(TNativeEventKind::kMinimized)});
  Settle();
  log_.lines.clear();
  display_.device_valid = false;
  // The device is still lost, but with the window inactive no restore is tried and the call falls
  // through to the idle pass.
  EXPECT_EQ(Next(), "idle") << "not while the window is inactive";
  EXPECT_EQ(Calls(), V{});
  // A quit is taken even then, and only the quit.
  Push({Down('A')});
  pump_.PostQuitMessage(0);
  // With the device lost the quit comes ahead of the waiting key, the reverse of the usual order.
  // The key isn't lost, as the next call reports it.
  EXPECT_EQ(Next(), "quit");
  EXPECT_EQ(Next(), "keydown(65)");
}

TEST_F(EventPumpTest, HostFramesSetTheWindowMessage) {
  TFakeHostChannel host;
  pump_.Hooks().host = &host;
  host.incoming.push_back({7, 0});
  host.incoming.push_back({0xFFFFFFFFu, 3});
  // Each frame takes a call of its own and gives "none". The frame's value is stored as a signed
  // number, so 0xFFFFFFFF becomes -1.
  EXPECT_EQ(UntilIdle(), (V{"none", "none", "idle"}));
  EXPECT_EQ(Calls(), (V{"SetStateInt windowmessage 7", "SetStateInt windowmessage -1"}));

  // A host that has gone takes the game with it.
  host.lost = true;
  // Without quit_on_host_loss the lost host is reported once, and the pump then goes on idling.
  EXPECT_EQ(UntilIdle(), (V{"quit", "idle"}));
}

// A command that paused the game must reach the host for it to resume it,
// so the pump writes on what waits for the host also while it holds.
TEST_F(EventPumpTest, EveryCallAndEveryPausedTurnWritesOnTheHostsCommands) {
  TFakeHostChannel host;
  pump_.Hooks().host = &host;
  EXPECT_EQ(Next(), "idle");
  EXPECT_EQ(host.flushes, 1);
  game_state_.pause_answers = 3;
  EXPECT_EQ(Next(), "idle");
  // The five flushes are one from the first call, one from the second and one for each of its
  // three paused turns.
  EXPECT_EQ(host.flushes, 1 + 1 + 3);
}

TEST_F(EventPumpTest, InModesThatLiveByTheHostALostHostQuitsEveryCall) {
  TFakeHostChannel host;
  pump_.Hooks().host = &host;
  pump_.Options().quit_on_host_loss = true;
  Push({Down('A')});
  EXPECT_EQ(Next(), "keydown(65)");
  host.lost = true;
  // With the option set the quit is repeated as long as the host is gone. Single calls are used,
  // since a run to the first idle event would find none.
  EXPECT_EQ(Next(), "quit");
  EXPECT_EQ(Next(), "quit");
}

TEST_F(EventPumpTest, ASecondStartRaisesTheWindow) {
  TFakeRaiseRequests raise;
  pump_.Hooks().raise_requests = &raise;
  raise.pending = 1;
  EXPECT_EQ(Next(), "idle");
  EXPECT_EQ(window_.calls, V{"Raise"});
  raise.pending = 1;
  EXPECT_EQ(Next(), "idle");
  // The request made too soon isn't lost. It stays pending and is answered once 100 ms have passed
  // since the last look.
  EXPECT_EQ(window_.calls, V{"Raise"}) << "asked at most every 100 ms";
  clock_.now += 100;
  EXPECT_EQ(Next(), "idle");
  EXPECT_EQ(window_.calls, (V{"Raise", "Raise"}));
}

TEST_F(EventPumpTest, TheCursorIsRedrawnWhenDue) {
  auto cursor_calls = [&] {
    // Counting also empties the log, so each check covers just the calls since the one before it.
    int n = 0;
    for (const std::string& line : log_.lines) n += line == "UpdateMouse -1,-1";
    log_.lines.clear();
    return n;
  };
  display_.active = true;
  clock_.now += 250;
  Next();
  EXPECT_EQ(cursor_calls(), 1);
  // The pointer was found, and had not been: again 16 ms later (each idle
  // call sleeps 1 ms).
  for (int i = 0; i < 15; ++i) Next();
  EXPECT_EQ(cursor_calls(), 0);
  // The redraw fell at some time T and its own idle sleep moved the clock to T + 1. The fifteen
  // calls ran from T + 1 to T + 15, so this one stands at T + 16.
  Next();
  EXPECT_EQ(cursor_calls(), 1);
  // Found where it stood: 250 ms.
  clock_.now += 248;
  // The clock stands at T + 249 here, one millisecond short. The idle sleep of this call brings
  // the next one to T + 250, when the redraw is due.
  Next();
  EXPECT_EQ(cursor_calls(), 0);
  Next();
  EXPECT_EQ(cursor_calls(), 1);
  // Found elsewhere: 16 ms again.
  display_.position = {7, 9};
  clock_.now += 248;
  Next();
  Next();
  EXPECT_EQ(cursor_calls(), 1);
  // One millisecond has passed in the redraw's own call, so adding 14 gives T + 15 and the call
  // after that reaches T + 16.
  clock_.now += 14;
  Next();
  EXPECT_EQ(cursor_calls(), 0);
  Next();
  EXPECT_EQ(cursor_calls(), 1);
  // Not found: 250 ms.
  display_.pointer_inside = false;
  clock_.now += 248;
  Next();
  Next();
  EXPECT_EQ(cursor_calls(), 1);
  clock_.now += 248;
  Next();
  EXPECT_EQ(cursor_calls(), 0);
  Next();
  EXPECT_EQ(cursor_calls(), 1);
  // Not while a movie plays, the display is inactive or there is no window
  // manager; the wait is then the long one.
  engine_.movie_playing = true;
  clock_.now += 250;
  // The long interval is over, so the redraw would be due in this call. The playing movie alone
  // holds it back.
  Next();
  EXPECT_EQ(cursor_calls(), 0);
}

TEST_F(EventPumpTest, WithoutHooksThePumpStillRuns) {
  TFakeNativeEventSource source;
  TEventPump bare(source);
  TFakePumpClock clock;
  // The clock is the one hook given. Without a display the click is reported at 0,0, and without a
  // window no capture is taken.
  bare.Hooks().clock = &clock;
  source.Push(Press(TNativeButton::kLeft));
  source.Push(Native(TNativeEventKind::kExpose));
  TEvent event;
  // The first call's greeting doesn't use up an event, so the press is reported by that same call.
  bare.GetEvent(event);
  EXPECT_EQ(Describe(event), "ldown");
  bare.GetEvent(event);
  EXPECT_EQ(Describe(event), "paint");
  bare.GetEvent(event);
  EXPECT_EQ(Describe(event), "paint");
  bare.GetEvent(event);
  EXPECT_EQ(Describe(event), "idle");
}

}  // namespace
