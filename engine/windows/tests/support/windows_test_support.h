#pragma once
// Shared by the window-system tests: a fake platform holding a window
// manager, a hand-stepped engine time, the trace log in a temporary folder,
// the real renderer on a recording fake display, and windows that record
// what reaches them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/script/lua_table.h"
#include "engine/script/script.h"
#include "engine/windows/game_state.h"
#include "engine/windows/message.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_style.h"

// A window that records each handler call as "name:handler" and answers
// true for the handlers named in `handles`.
class ProbeWindow : public TWindow {
 public:
  explicit ProbeWindow(std::vector<std::string>* log, const std::string& name = "", std::string handles = "")
      : log_(log), handles_(std::move(handles)) {
    SetName(name.c_str());
  }
  bool OnMouseDown(TPoint p) override { return Note("down", At(p)); }
  bool OnMouseButton(TPoint p, int code) override { return Note("button", std::to_string(code) + At(p)); }
  bool OnMouseUp(TPoint p) override { return Note("up", At(p)); }
  bool OnMouseMove(TPoint p) override { return Note("move", At(p)); }
  bool OnMouseHover(TPoint p) override { return Note("hover", At(p)); }
  bool OnMouseLeave() override { return Note("leave"); }
  bool OnKeyDown(int8_t key, int modifiers) override {
    return Note("keydown", std::to_string(key) + "/" + std::to_string(modifiers));
  }
  bool OnKeyUp(int8_t key) override { return Note("keyup", std::to_string(key)); }
  bool OnChar(char c) override { return Note("char", std::to_string(static_cast<unsigned char>(c))); }
  bool OnText(TString text) override { return Note("text", text.CStr()); }
  void OnFocus(TWindow*) override { Note("focus"); }
  bool OnMessage(TMessage* m) override { return Note("message", std::to_string(m->type) + ":" + m->name.CStr()); }
  void Draw() override { Note("draw"); }
  bool Update() override { return Note("update"); }
  void OnModalClosed() override { Note("closed"); }

  // Handlers named here answer true ("down", "move", "message", ...).
  void SetHandles(const std::string& handles) { handles_ = handles; }

 private:
  static std::string At(TPoint p) { return "@" + std::to_string(p.x) + "," + std::to_string(p.y); }
  // Logs "name:handler detail" and answers whether the handler handles.
  bool Note(const std::string& handler, const std::string& detail = "") {
    if (log_) log_->push_back(std::string(GetName().CStr()) + ":" + handler + detail);
    return (" " + handles_ + " ").find(" " + handler + " ") != std::string::npos;
  }

  std::vector<std::string>* log_;
  std::string handles_;
};

// A modal window that records like ProbeWindow's drawing and closing.
class ProbeModal : public TModalWindow {
 public:
  ProbeModal(std::vector<std::string>* log, const std::string& name) : log_(log) { SetName(name.c_str()); }
  void Draw() override {
    if (log_) log_->push_back(std::string(GetName().CStr()) + ":draw");
  }

 private:
  std::vector<std::string>* log_;
};

class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    SetLogFile(folder_.Path().c_str());
    display_ = std::make_unique<RecordingDisplay>();
    manager_ = new TWindowManager();
    platform_.window_manager = manager_;
  }
  void TearDown() override {
    DeleteManager();
    display_.reset();
    TGameState::Destroy();
    ClearVirtualFiles();
    ClearConfig();
    SetLogFile(nullptr);
  }
  void DeleteManager() {
    delete manager_;
    manager_ = nullptr;
    platform_.window_manager = nullptr;
  }

  std::string LogText() const {
    std::ifstream in(folder_.Path() + "/logfile.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool LogContains(const std::string& text) const { return LogText().find(text) != std::string::npos; }

  // What the probe windows recorded since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(log_);
    return taken;
  }
  // Attaches the child (without activation) at the rectangle.
  template <class W>
  W* Add(TWindow* parent, W* child, TRect rect) {
    parent->AddChild(child, false);
    child->SetPosition(rect.left, rect.top);
    child->SetSize(rect.right - rect.left, rect.bottom - rect.top);
    return child;
  }

  // A root window of the display's size with a name, pushed as the root.
  TModalWindow* MakeRoot(const std::string& name = "root") {
    auto* root = new ProbeModal(&log_, name);
    manager_->SetRootWindow(root);
    return root;
  }

  static TEvent Event(int32_t type, int32_t x = 0, int32_t y = 0, int32_t param = 0, int32_t modifiers = 0) {
    TEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.param = param;
    e.modifiers = modifiers;
    return e;
  }

  TempFolder folder_;
  FakeEngineTime time_{100000};
  FakePlatform platform_;
  TWindowManager* manager_ = nullptr;
  std::unique_ptr<RecordingDisplay> display_;
  std::vector<std::string> log_;
};

// Script tables for styles: evaluates "return <expression>" in a state of
// its own and pins the result.
class TableMaker {
 public:
  TableMaker() : script_(std::make_unique<TScript>()) {}
  ~TableMaker() {
    tables_.clear();
    script_.reset();
  }
  // Runs statements in the state (globals such as gCurrentDefaultStyle).
  void Run(const std::string& text) { EXPECT_TRUE(script_->DoLuaString(text.c_str())) << text; }
  TLuaTable* Make(const std::string& expression) {
    lua_State* L = script_->GetState();
    const std::string text = "return " + expression;
    EXPECT_TRUE(script_->DoLuaString(text.c_str(), -1, 1)) << expression;
    tables_.push_back(std::make_unique<TLuaTable>(L));
    return tables_.back().get();
  }
  lua_State* State() const { return script_->GetState(); }

 private:
  std::unique_ptr<TScript> script_;
  std::vector<std::unique_ptr<TLuaTable>> tables_;
};
