// The SDL side of the platform under SDL's dummy video driver: one pushed SDL
// event per key-table row, the window events, text input, the window and the
// clipboard.
#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/clipboard.h"
#include "engine/platform/sdl_key_table.h"
#include "engine/platform/sdl_main_window.h"
#include "engine/platform/sdl_native_event_source.h"
#include "engine/platform/text_input.h"
#include "engine/platform/virtual_keys.h"

namespace {

// SDL's state belongs to the whole process: the suite starts it once, and SetUp empties the queue
// and clears the modifiers so that no test sees what an earlier one left.
class SdlDummyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Has to come before SDL_Init, which chooses the video driver from this variable.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_SetModState(KMOD_NONE);
  }

  // Polls until the source has nothing more, so the result is everything the pushed event led to;
  // an empty vector means that it was dropped. The tests count on this when they require exactly
  // one event.
  std::vector<TNativeEvent> PushAndPoll(const SDL_Event& event) {
    // SDL_PushEvent takes a non-const pointer. It returns 1 when the event was queued, 0 when a
    // filter dropped it and a negative value on error.
    SDL_Event copy = event;
    EXPECT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    std::vector<TNativeEvent> out;
    TNativeEvent native;
    while (source_.Poll(native)) out.push_back(native);
    return out;
  }

  TSdlNativeEventSource source_;
};

// Fills in only the key code, the modifiers and the pressed state. The scancode stays zero, so the
// translation has to work from the key code.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

// The window id stays zero, since no window exists in the tests that use this.
SDL_Event WindowEvent(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  return e;
}

TEST_F(SdlDummyTest, EveryKeyTableRowArrivesAsItsVirtualKey) {
  std::vector<SDL_Keycode> keys;
  for (const TSdlKeyRow& row : SdlKeyTable()) {
    // Names the key in the failure message, as the assertions are the same for every row.
    SCOPED_TRACE(SDL_GetKeyName(row.sdl_keycode));
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      auto events = PushAndPoll(KeyEvent(type, row.sdl_keycode, KMOD_NONE));
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].kind, type == SDL_KEYDOWN ? TNativeEventKind::kKeyDown : TNativeEventKind::kKeyUp);
      EXPECT_EQ(events[0].virtual_key, row.virtual_key);
      EXPECT_EQ(events[0].extended, row.extended);
    }
    uint16_t vk = 0;
    bool extended = false;
    // Checks only that the direct lookup finds the key; the values were compared through the
    // events above.
    EXPECT_TRUE(LookUpSdlKey(row.sdl_keycode, &vk, &extended));
    keys.push_back(row.sdl_keycode);
  }
  // One row per key, and the extended ones are exactly the listed keys.
  std::vector<SDL_Keycode> extended;
  for (const TSdlKeyRow& row : SdlKeyTable()) {
    if (row.extended) extended.push_back(row.sdl_keycode);
  }
  // Both lists are sorted before the comparison, so the order of the table's rows does not matter.
  std::sort(extended.begin(), extended.end());
  std::vector<SDL_Keycode> expected = {SDLK_RCTRL,    SDLK_RALT,   SDLK_INSERT,   SDLK_DELETE,
                                       SDLK_HOME,     SDLK_END,    SDLK_PAGEUP,   SDLK_PAGEDOWN,
                                       SDLK_LEFT,     SDLK_RIGHT,  SDLK_UP,       SDLK_DOWN,
                                       SDLK_KP_ENTER, SDLK_KP_DIVIDE};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(extended, expected);
  std::sort(keys.begin(), keys.end());
  // Sorting puts equal keys side by side, so finding no adjacent pair means that no key has two
  // rows.
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

TEST_F(SdlDummyTest, KeysCarryTheModifiersAndUnknownKeysAreDropped) {
  // One left and one right modifier: the native flags do not tell the sides apart.
  auto events = PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT | KMOD_RCTRL));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].virtual_key, kVkA);
  EXPECT_EQ(events[0].modifiers, kNativeShift | kNativeCtrl);

  events = PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_x, KMOD_LALT));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].modifiers, kNativeAlt);

  // The release of Alt itself is still an Alt stroke.
  events = PushAndPoll(KeyEvent(SDL_KEYUP, SDLK_LALT, KMOD_NONE));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].modifiers, kNativeAlt);

  // Volume up has no row in the key table, so the source gives no event at all.
  EXPECT_TRUE(PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP, KMOD_NONE)).empty());
}

TEST_F(SdlDummyTest, WindowEventsBecomeTheirNativeKinds) {
  struct Case {
    Uint8 which;
    TNativeEventKind kind;
  };
  const Case cases[] = {
      {SDL_WINDOWEVENT_MINIMIZED, TNativeEventKind::kMinimized},
      {SDL_WINDOWEVENT_RESTORED, TNativeEventKind::kRestored},
      {SDL_WINDOWEVENT_EXPOSED, TNativeEventKind::kExpose},
      {SDL_WINDOWEVENT_CLOSE, TNativeEventKind::kClose},
      {SDL_WINDOWEVENT_LEAVE, TNativeEventKind::kMouseLeave},
  };
  // Only kinds that need no further field are in this table; the focus events below also carry
  // active.
  for (const Case& c : cases) {
    auto events = PushAndPoll(WindowEvent(c.which));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, c.kind);
  }
  auto events = PushAndPoll(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_EQ(events.size(), 1u);
  // Losing and gaining focus share one kind, and active tells them apart.
  EXPECT_EQ(events[0].kind, TNativeEventKind::kActivateApp);
  EXPECT_FALSE(events[0].active);
  events = PushAndPoll(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].active);
  // A move has no native counterpart and must not come through as some other kind.
  EXPECT_TRUE(PushAndPoll(WindowEvent(SDL_WINDOWEVENT_MOVED)).empty());

  // A quit request is the game's to answer, like the close box.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  events = PushAndPoll(quit);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, TNativeEventKind::kClose);
}

TEST_F(SdlDummyTest, MouseEvents) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 12;
  // A negative coordinate has to keep its sign on the way through.
  motion.motion.y = -3;
  auto events = PushAndPoll(motion);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, TNativeEventKind::kMouseMove);
  EXPECT_EQ(events[0].x, 12);
  EXPECT_EQ(events[0].y, -3);

  const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1, SDL_BUTTON_X2};
  // Matched by index with the buttons above, so the two arrays must keep the same order.
  const TNativeButton expected[] = {TNativeButton::kLeft, TNativeButton::kRight, TNativeButton::kMiddle,
                                    TNativeButton::kExtra1, TNativeButton::kExtra2};
  for (int i = 0; i < 5; ++i) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = buttons[i];
    press.button.x = 7;
    press.button.y = 8;
    events = PushAndPoll(press);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, TNativeEventKind::kMouseButtonDown);
    EXPECT_EQ(events[0].button, expected[i]);
    EXPECT_EQ(events[0].x, 7);
  }

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  // Flipped means that SDL reports the scroll with its sign reversed, so y = 2 has to arrive as
  // -2.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  events = PushAndPoll(wheel);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].wheel_delta, -2);
  wheel.wheel.y = 0;
  // With y at zero only a sideways scroll is left, and that gives no event.
  wheel.wheel.x = 3;
  EXPECT_TRUE(PushAndPoll(wheel).empty());
}

TEST_F(SdlDummyTest, TextInputGivesOneEventPerCodePoint) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // "a", e acute, the euro sign, a symbol beyond the first plane.
  strcpy(text.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB2");
  auto events = PushAndPoll(text);
  std::vector<uint32_t> code_points;
  for (const TNativeEvent& e : events) {
    EXPECT_EQ(e.kind, TNativeEventKind::kText);
    code_points.push_back(e.code_point);
  }
  EXPECT_EQ(code_points, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F3B2}));
}

// Calls the decoder directly, so it needs neither the fixture nor SDL.
TEST(TextInputDecoding, IsStrictAndBounded) {
  struct Case {
    // A std::string built with a length can hold the zero byte that one case needs.
    std::string bytes;
    size_t max;
    std::vector<uint32_t> expected;
    const char* why;
  };
  // Rejected sequences are skipped byte by byte. E0 80 AF would give 0x2F, below the three-byte
  // minimum of 0x800, so E0 is skipped; 80 and AF are then stray continuations and nothing comes
  // out. F4 90 80 80 would give 0x110000, one past the last code point.
  const Case cases[] = {
      {"abc", 3, {'a', 'b', 'c'}, "plain"},
      {"abc", 2, {'a', 'b'}, "nothing past the bound"},
      {std::string("a\0b", 3), 3, {'a'}, "a zero ends the text"},
      {"\xC3\xA9", 1, {}, "a sequence cut by the bound"},
      {"\x80z", 2, {'z'}, "a stray continuation byte"},
      {"\xC0\xAF" "z", 3, {'z'}, "an overlong form"},
      {"\xE0\x80\xAF", 3, {}, "an overlong three-byte form"},
      {"\xED\xA0\x80" "z", 4, {'z'}, "a surrogate"},
      {"\xF4\x90\x80\x80", 4, {}, "beyond U+10FFFF"},
      {"\xF4\x8F\xBF\xBF", 4, {0x10FFFF}, "the last code point"},
      {"\xE2\x82" "z", 3, {'z'}, "a sequence broken by an ASCII byte"},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> out;
    // Passes the case's own bound rather than the string's size, so a case can stop in the middle
    // of a character.
    DecodeTextInput(c.bytes.data(), c.max, out);
    EXPECT_EQ(out, c.expected) << c.why;
  }
}

// Leaves spec.opengl at its default; PlainWindowAndClipboard has to set it to false to get a
// window from the same driver.
TEST_F(SdlDummyTest, AWindowWithoutOpenGlSupportFailsWithAReason) {
  TMainWindowSpec spec;
  spec.title = "Quillmark";
  spec.client_width = 480;
  spec.client_height = 360;
  std::string error;
  EXPECT_EQ(TSdlMainWindow::Create(spec, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(SdlDummyTest, PlainWindowAndClipboard) {
  TRgbaImage icon;
  icon.width = icon.height = 2;
  // 2 x 2 pixels of four bytes each make 16 bytes; with every byte 0xFF the icon is opaque white.
  icon.pixels.assign(16, 0xFF);
  TMainWindowSpec spec;
  spec.title = "Quillmark";
  spec.client_width = 480;
  spec.client_height = 360;
  spec.opengl = false;
  // The spec holds only a pointer, so the icon must live at least until Create returns.
  spec.icon = &icon;
  std::string error;
  auto window = TSdlMainWindow::Create(spec, &error);
  ASSERT_NE(window, nullptr) << error;
  int w = 0, h = 0;
  // Size, title and flags are read back from SDL, so they show what the window really got and not
  // what the spec asked for.
  SDL_GetWindowSize(window->Handle(), &w, &h);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 360);
  EXPECT_STREQ(SDL_GetWindowTitle(window->Handle()), "Quillmark");
  EXPECT_FALSE(SDL_GetWindowFlags(window->Handle()) & SDL_WINDOW_RESIZABLE);
  window->Show();
  window->Raise();
  // C3 A9 is e acute in UTF-8; the title has to come back byte for byte.
  window->SetTitle("Kestrane \xC3\xA9");
  EXPECT_STREQ(SDL_GetWindowTitle(window->Handle()), "Kestrane \xC3\xA9");

  TSdlClipboard clipboard;
  EXPECT_TRUE(clipboard.SetText("copied \xC3\xA9"));
  EXPECT_EQ(clipboard.GetText(), "copied \xC3\xA9");
}

}  // namespace
