// Window-script text through the real window script and its library: a
// layout or dialog script (with a dialog file it may open), then a run of
// what reaches a script while it waits: mouse clicks and keys routed
// through the window manager, time passing, a close request, messages and
// commands handed over, calls made while it waits, frames drawn. The
// renderer sits on the fake display. Every script run in the state shares
// one instruction budget, and memory is capped, so endless or huge inputs
// end in script errors. Must stay clean under ASan and UBSan.
//
// Input: the main script, a NUL, the text of "dialog.lua", a NUL, then the
// bytes of the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/foundation/engine_timer.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua_function.h"
#include "engine/windows/game_state.h"
#include "engine/windows/message.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

uint32_t g_now = 0;
uint32_t FuzzTime() { return g_now; }

// Instructions every script run of one input may take together, counted in
// steps of kHookStep; once spent, each thread that reaches its hook fails
// at every instruction, so no pcall loop can go on.
constexpr long kInstructionBudget = 1000000;
constexpr int kHookStep = 1000;
long g_instructions_left = 0;

void CountInstructions(lua_State* L, lua_Debug*) {
  g_instructions_left -= kHookStep;
  if (g_instructions_left > 0) return;
  lua_sethook(L, CountInstructions, LUA_MASKCOUNT, 1);
  lua_pushstring(L, "instruction budget spent");
  lua_error(L);
}

// The engine pushes values and pins functions outside protected calls, where
// a refused allocation would end the process: only large blocks, which
// only scripts ask for, are refused above the soft cap, and their total is
// bounded so that making and dropping them cannot take long. Small blocks
// are bounded by the instruction budget; the hard cap is a backstop.
constexpr size_t kSmallBlock = 1024;
constexpr long long kSoftCap = 64ll << 20;
constexpr long long kHardCap = 512ll << 20;
constexpr long long kLargeBlocksBudget = 256ll << 20;

struct Memory {
  long long live = 0;  // may go below zero: blocks made before the cap are freed under it
  long long large_made = 0;
};

void* FuzzAlloc(void* ud, void* block, size_t old_size, size_t new_size, int, int) {
  auto* memory = static_cast<Memory*>(ud);
  if (new_size == 0) {
    std::free(block);
    memory->live -= static_cast<long long>(old_size);
    return nullptr;
  }
  const long long growth = static_cast<long long>(new_size) - static_cast<long long>(old_size);
  if (growth > 0) {
    const bool large = static_cast<size_t>(growth) > kSmallBlock;
    if (memory->live + growth > kHardCap) return nullptr;
    if (large && (memory->live + growth > kSoftCap || memory->large_made + growth > kLargeBlocksBudget)) {
      return nullptr;
    }
    if (large) memory->large_made += growth;
  }
  void* moved = std::realloc(block, new_size);
  if (moved) memory->live += growth;
  return moved;
}

// Scripts reach files through the engine's file layer, which also opens
// real paths: only the dialog files of the input are given to them, and
// print has nowhere to go.
constexpr const char kSandbox[] =
    "local run = dofile\n"
    "local allowed = { ['assets/dialog.lua'] = true, ['dialog.lua'] = true }\n"
    "dofile = function(name) if allowed[name] then return run(name) end error('no such file') end\n"
    "loadfile = nil require = nil print = function() end\n";

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // The bytes up to the next NUL (or the end), and the NUL.
  std::string Text() {
    std::string text;
    while (pos_ < size_ && data_[pos_] != 0) text += static_cast<char>(data_[pos_++]);
    if (pos_ < size_) ++pos_;
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Calls a script may make while another waits, run as the window manager
// runs scripts: one of each of the window functions that change the tree
// or the stack, by the names the seed layouts use.
const char* const kCalls[] = {
    "CloseWindow(1)",
    "PopModal('dialog.lua')",
    "PopModal('root')",
    "DestroyWindow('ok')",
    "DestroyWindow('dialog.lua')",
    "ClearModalChildren()",
    "PushModal('extra')",
    "SetCommand('ok', function() CloseWindow(2) end)",
    "EnableWindow('ok', false)",
    "SetButtonToggleState('ok', true)",
    "RealSetFocus('edit')",
    "SetLabel('label', 'x&y')",
    "PostMessage(CreateNamedMessage(kQuitNow, 'q'))",
    "PostMessageToParent(CreateCloseMessage())",
    "DoFitToChildren() PopWindow() UpdateWindow()",
    "MakeDialog { Window { name = 'late', w = 8, h = 8, Button { name = 'ok', w = 4, h = 4 } } }",
};

void PushCommand(TWindowScript* script, const char* global) {
  lua_State* L = script->GetState();
  lua_pushstring(L, global);
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  TLuaFunction command(L);
  script->QueueMessage(nullptr, &command);
}

void Click(TWindowManager* manager, int32_t x, int32_t y) {
  for (int32_t type : {kEventMouseMove, kEventLeftButtonDown, kEventLeftButtonUp}) {
    manager->HandleEvent(TEvent{type, x, y, 0, 0});
  }
}

constexpr int kMaxSteps = 128;

void Step(FakePlatform& platform, TWindowManager* manager, TWindowScript* script, Input& in) {
  switch (in.Byte() % 10) {
    case 0:
    case 1:
      g_now += in.Byte() * 8u;
      platform.tasks.Run(0);
      manager->HandleEvent(TEvent{kEventIdle, 0, 0, 0, 0});
      break;
    case 2: {
      const int32_t x = in.Byte() * 320 / 256;
      const int32_t y = in.Byte() * 240 / 256;
      Click(manager, x, y);
      break;
    }
    case 3: {
      static const int8_t kKeys[] = {13, 27, 'a', 'X', 8, 9, static_cast<int8_t>(0x80)};
      const int8_t key = kKeys[in.Byte() % (sizeof kKeys / sizeof kKeys[0])];
      const int32_t modifiers = in.Byte() & 7;
      manager->HandleEvent(TEvent{kEventKeyDown, 0, 0, key, modifiers});
      manager->HandleEvent(TEvent{kEventChar, 0, 0, key, modifiers});
      break;
    }
    case 4:
      script->AbortMovie();
      manager->RunScriptString(manager->GetTopModal(), "PostMessage(CreateNamedMessage(kQuitNow, 'quitverify'))");
      manager->HandleEvent(TEvent{kEventClose, 0, 0, 0, 0});
      break;
    case 5: {
      static const char* const kNames[] = {"", "ok", "dialog.lua", "mouse:up", "raw:a"};
      const int32_t type = static_cast<int8_t>(in.Byte()) % 14;
      script->QueueMessage(new TMessage(type, kNames[in.Byte() % 5]), nullptr);
      break;
    }
    case 6:
      PushCommand(script, in.Byte() & 1 ? "gFuzzCommand" : "gFuzzOther");
      break;
    case 7:
      // Run while a coroutine waits, a call is handed to it as a command.
      manager->RunScriptString(manager->GetTopModal(), kCalls[in.Byte() % (sizeof kCalls / sizeof kCalls[0])]);
      break;
    case 8:
      manager->HandleEvent(TEvent{kEventPaint, 0, 0, 0, 0});
      break;
    default:
      manager->HandleEvent(TEvent{kEventMouseLeave, 0, 0, 0, 0});
      manager->DestroyPendingWindows();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakePlatform platform;
  // The renderer on the fake display, kept between inputs; opened again for
  // each, which also starts its record of calls afresh.
  static RecordingDisplay* display = [] {
    auto* made = new RecordingDisplay(320, 240, false);
    made->platform.dx.window.desktop = DxDesktopInfo{320, 320, -1, 60};
    return made;
  }();
  display->Open(320, 240);
  SetEngineTimer(&FuzzTime);
  g_now = 1000;
  Input in(data, size);
  const std::string main_text = in.Text();
  const std::string dialog_text = in.Text();
  RegisterMemoryFile("dialog.lua", dialog_text.data(), dialog_text.size());

  auto* manager = new TWindowManager();
  platform.window_manager = manager;
  auto* script = new TWindowScript();
  manager->SetScript(script);
  TGameState::Instance();
  auto* root = new TModalWindow();
  root->SetName("root");
  manager->SetRootWindow(root);

  Memory memory;
  lua_State* L = script->GetState();
  if (L) {
    script->DoLuaString(kSandbox);
    lua_setallocf(L, FuzzAlloc, &memory);
    g_instructions_left = kInstructionBudget;
    lua_sethook(L, CountInstructions, LUA_MASKCOUNT, kHookStep);
    manager->RunScriptString(root, main_text.c_str());
    for (int steps = 0; steps < kMaxSteps && !in.Done(); ++steps) Step(platform, manager, script, in);
    platform.tasks.Run(0);
    manager->HandleEvent(TEvent{kEventPaint, 0, 0, 0, 0});
  }
  delete manager;
  platform.window_manager = nullptr;
  TGameState::Destroy();
  ClearVirtualFiles();
  platform.quit_codes.clear();
  return 0;
}
