// Bytes become a window tree placed from styles with any numbers (NaN,
// infinities and the encoded kCenter/kMax ranges included) under a default
// style chain that may loop, then a run of events and tree changes: mouse,
// keys and characters routed through the manager, frames drawn, modal
// windows pushed and popped, windows re-attached, captured, focused,
// animated and destroyed. Must stay clean under ASan and UBSan.
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/engine_timer.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/script/lua_table.h"
#include "engine/script/script.h"
#include "engine/windows/button.h"
#include "engine/windows/message.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_style.h"

namespace {

uint32_t g_now = 0;
uint32_t FuzzTime() { return g_now; }

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int32_t Int() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return static_cast<int32_t>(value);
  }
  // Numbers a layout may hold, the encodings' edges among them.
  double Number() {
    static const double kSpecial[] = {0, 1, -1, 10, 100, 799, 800, 40000, 40001, 79999, 80000, 80001,
                                      106666, 106667, 159990, 160000, 160001, -160000, -80000, 1e300,
                                      -1e300, 2147483647.0, -2147483648.0, 4294967296.0, 2.5, -2.5};
    const uint8_t pick = Byte();
    if (pick < 160) return kSpecial[pick % (sizeof kSpecial / sizeof kSpecial[0])];
    if (pick < 200) return static_cast<int8_t>(Byte()) * 8.0;
    if (pick < 210) return std::numeric_limits<double>::infinity() * (pick & 1 ? 1 : -1);
    if (pick < 215) return std::numeric_limits<double>::quiet_NaN();
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | Byte();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// The live windows of the run, in the order they were made; each leaves the
// list when it is deleted, so the run only ever picks live ones.
std::vector<TWindow*> g_alive;

void Forget(TWindow* window) {
  for (size_t i = 0; i < g_alive.size(); ++i) {
    if (g_alive[i] == window) {
      g_alive.erase(g_alive.begin() + static_cast<long>(i));
      return;
    }
  }
}

// Handlers answer by the window's id, and some of them change the tree.
template <class Base>
class FuzzWindow : public Base {
 public:
  explicit FuzzWindow(bool opaque) {
    if (opaque) this->flags_ |= kWindowOpaque;
    g_alive.push_back(this);
  }
  ~FuzzWindow() override { Forget(this); }
  bool OnMouseDown(TPoint) override { return Answer(3); }
  bool OnMouseUp(TPoint) override {
    if (this->GetId() % 5 == 0) GetWindowManager()->PostMessage(new TMessage(kGeneric, "up", this));
    return Answer(2);
  }
  bool OnMouseMove(TPoint) override { return Answer(4); }
  bool OnMouseLeave() override {
    GetWindowManager()->ReleaseCapture(this);
    return true;
  }
  bool OnKeyDown(int8_t, int) override { return Answer(7); }
  bool OnChar(char) override { return Answer(2); }
  bool OnMessage(TMessage* message) override {
    if (message->type == kGeneric && this->GetId() % 7 == 0) {
      if (TWindowManager* manager = GetWindowManager()) manager->PopModal();
    }
    return Answer(3);
  }
  bool Update() override { return Answer(2); }

 private:
  bool Answer(int modulus) const { return this->GetId() % modulus == 0; }
};

// A real button among the probes: its own mouse handling, tracking, presses
// that post, close dialogs and toggle radio groups.
class FuzzButton : public TButton {
 public:
  FuzzButton() { g_alive.push_back(this); }
  ~FuzzButton() override { Forget(this); }
};

// A style table in the script state with the placement keys filled from the
// input.
TLuaTable* MakeStyle(lua_State* L, Input& in) {
  lua_newtable(L);
  static const char* const kKeys[] = {"x", "y", "w", "h", "align", "fit", "name", "parent"};
  const int count = in.Byte() % 9;
  for (int i = 0; i < count; ++i) {
    const char* key = kKeys[in.Byte() % (sizeof kKeys / sizeof kKeys[0])];
    lua_pushstring(L, key);
    switch (in.Byte() % 6) {
      case 0:
        lua_pushboolean(L, in.Byte() & 1);
        break;
      case 1:
        lua_pushstring(L, std::to_string(static_cast<int8_t>(in.Byte())).c_str());
        break;
      default:
        lua_pushnumber(L, in.Number());
        break;
    }
    lua_rawset(L, -3);
  }
  return new TLuaTable(L);
}

void BuildDefaultStyles(lua_State* L, Input& in, std::vector<std::unique_ptr<TLuaTable>>& styles) {
  const int count = in.Byte() % 5;
  for (int i = 0; i < count; ++i) styles.emplace_back(MakeStyle(L, in));
  // Parent links between them, loops included.
  for (int i = 0; i < count; ++i) {
    styles[i]->Push();
    lua_pushstring(L, "parent");
    styles[in.Byte() % count]->Push();
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
  lua_pushstring(L, "gCurrentDefaultStyle");
  if (count > 0 && in.Byte() % 4 != 0) {
    styles[in.Byte() % count]->Push();
  } else {
    lua_pushnil(L);
  }
  lua_rawset(L, LUA_GLOBALSINDEX);
}

TWindow* Pick(Input& in) { return g_alive.empty() ? nullptr : g_alive[in.Byte() % g_alive.size()]; }

// Enough windows for deep trees and crowded hit tests; more only slow the
// run down.
constexpr size_t kMaxWindows = 96;
constexpr int kMaxSteps = 256;

void CreateWindow(TWindowManager* manager, lua_State* L, Input& in) {
  if (g_alive.size() >= kMaxWindows) return;
  TWindow* parent = Pick(in);
  const uint8_t kind = in.Byte();
  TWindow* window = nullptr;
  if (kind % 4 == 0) {
    window = new FuzzWindow<TModalWindow>(kind & 4);
  } else if (kind % 4 == 1 && (kind & 8)) {
    auto* button = new FuzzButton();
    button->SetKind(in.Byte() % 3);
    button->SetButtonFlags(in.Byte());
    window = button;
  } else {
    window = new FuzzWindow<TWindow>(kind & 4);
  }
  if (!parent || !parent->AddChild(window, true)) {
    manager->DestroyWindow(window);
    return;
  }
  std::unique_ptr<TLuaTable> table(MakeStyle(L, in));
  TWindowStyle style(table.get());
  window->Init(&style);
  if (in.Byte() & 1) window->PostInit(&style);
}

TEvent MakeEvent(Input& in) {
  static const int32_t kTypes[] = {kEventIdle, kEventNone, kEventClose, kEventLeftButtonDown, kEventOtherButton,
                                   kEventLeftButtonUp, kEventMouseMove, kEventMouseLeave, kEventMouseHover,
                                   kEventKeyDown, kEventKeyUp, kEventChar, kEventUnicodeChar, kEventPaint,
                                   kEventDisplayChanged, kEventActivate, kEventFullScreen, 0, 99};
  TEvent event;
  event.type = kTypes[in.Byte() % (sizeof kTypes / sizeof kTypes[0])];
  const uint8_t shape = in.Byte();
  event.x = shape & 1 ? in.Int() : static_cast<int16_t>(in.Byte() * 4);
  event.y = shape & 2 ? in.Int() : static_cast<int16_t>(in.Byte() * 3);
  event.param = shape & 4 ? in.Int() : in.Byte();
  event.modifiers = in.Byte() & 15;
  return event;
}

void Step(TWindowManager* manager, lua_State* L, Input& in) {
  switch (in.Byte() % 16) {
    case 0:
    case 1:
      CreateWindow(manager, L, in);
      break;
    case 2:
      if (g_alive.size() < kMaxWindows) manager->PushModal(new FuzzWindow<TModalWindow>(in.Byte() & 1));
      break;
    case 3:
      manager->PopModal();
      break;
    case 4:
      if (TWindow* window = Pick(in)) manager->DoPopModal(in.Byte() & 1 ? window->GetIdString() : window->GetName());
      break;
    case 5:
      if (TWindow* window = Pick(in)) manager->DestroyWindow(window);
      break;
    case 6:
      if (TWindow* window = Pick(in)) {
        if (TWindow* parent = Pick(in)) parent->AddChild(window, in.Byte() & 1);
      }
      break;
    case 7:
      manager->SetCapture(Pick(in));
      break;
    case 8:
      manager->SetFocus(Pick(in));
      break;
    case 9: {
      TWindow* modal = Pick(in);
      TWindow* child = Pick(in);
      if (modal && modal->IsKindOf(TModalWindow::ClassId)) static_cast<TModalWindow*>(modal)->SetFocusChild(child);
      break;
    }
    case 10:
      if (TWindow* window = Pick(in)) window->SetFlags(static_cast<uint32_t>(in.Int()));
      break;
    case 11:
      if (TWindow* window = Pick(in)) {
        window->SetSize(in.Int(), in.Int());
        window->SetPosition(in.Int(), in.Int());
      }
      break;
    case 12:
      if (TWindow* window = Pick(in)) window->StartAnimation(in.Byte(), in.Byte() & 1, in.Byte() & 2, in.Byte() & 4);
      break;
    case 13:
      if (TWindow* window = Pick(in)) in.Byte() & 1 ? window->FitToChildren() : window->DeleteChildren();
      break;
    case 14:
      g_now += in.Byte() * 4;
      manager->HandleEvent(TEvent{kEventIdle, 0, 0, 0, 0});
      break;
    default:
      manager->HandleEvent(MakeEvent(in));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakePlatform platform;
  static TScript* styles_script = new TScript();
  SetEngineTimer(&FuzzTime);
  lua_State* L = styles_script->GetState();
  Input in(data, size);
  // The renderer on the fake display, kept between inputs; windows of
  // 8 x 8 to 256 x 256 on a small desktop keep the fake's surfaces cheap
  // to make again.
  static RecordingDisplay* display = [] {
    auto* made = new RecordingDisplay(256, 256, false);
    made->platform.dx.window.desktop = DxDesktopInfo{320, 320, -1, 60};
    return made;
  }();
  display->Open((in.Byte() % 32 + 1) * 8, (in.Byte() % 32 + 1) * 8);
  display->RefuseFrames(in.Byte() % 8 == 0);
  platform.foreground = in.Byte() & 1;

  auto* manager = new TWindowManager();
  platform.window_manager = manager;
  {
    std::vector<std::unique_ptr<TLuaTable>> styles;
    BuildDefaultStyles(L, in, styles);
    manager->SetRootWindow(new FuzzWindow<TModalWindow>(false));
    for (int steps = 0; steps < kMaxSteps && !in.Done(); ++steps) Step(manager, L, in);
    manager->HandleEvent(TEvent{kEventPaint, 0, 0, 0, 0});
  }
  delete manager;
  platform.window_manager = nullptr;
  // The manager's end deletes every window: one left over would be a leak.
  if (!g_alive.empty()) abort();
  lua_settop(L, 0);
  lua_pushstring(L, "gCurrentDefaultStyle");
  lua_pushnil(L);
  lua_rawset(L, LUA_GLOBALSINDEX);
  lua_setgcthreshold(L, 0);
  return 0;
}
