#pragma once
// core::WindowManager: the entity layer's list of live game windows. It
// tells them about a close request and about shut-down, runs the quit
// confirmation script once more when a close request stays unanswered for
// kQuitLimit events, and offers scripts "WriteOnDebugConsole".
//
// One instance, made on first use and kept until the process ends. Main
// thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/tstring.h"
#include "entity/managed_window.h"

namespace core {

class WindowManager {
 public:
  // Events counted after a close request before the quit script runs again.
  static constexpr int32_t kQuitLimit = 50;
  static constexpr const char* kQuitScript = "scripts/quitverify.lua";

  // Made on first use; making it binds "WriteOnDebugConsole" in the engine
  // window manager's script when there is one.
  static WindowManager* Instance();
  // Tests only: forgets the instance and its windows.
  static void ResetForTests();

  // Both do nothing before the instance exists. A window is listed once.
  static void RegisterWindow(ManagedWindow* window);
  static void UnregisterWindow(ManagedWindow* window);

  virtual ~WindowManager() = default;
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // The window registered last, or null.
  ManagedWindow* GetTopWindow() const { return windows_.empty() ? nullptr : windows_.back(); }
  // The same without making the instance: null before it exists.
  static ManagedWindow* FindTopWindow();
  // Arms the quit counter at 0 and tells every window. Walks a copy of the
  // list: a window may unregister while it is told.
  void NotifyAll();
  // After every event: counts it while armed, and past kQuitLimit runs the
  // quit script once and disarms.
  void RequestQuit();
  // Tells every window (a copy of the list), then resets the collision,
  // mouse and time contexts.
  void ReleaseAll();

  // The script function: ignores its text.
  static void WriteOnDebugConsole(const TString& text);

  const std::vector<ManagedWindow*>& GetWindows() const { return windows_; }
  bool IsQuitArmed() const { return quit_armed_ == 1; }
  int32_t GetQuitCount() const { return quit_count_; }

 private:
  WindowManager();

  std::vector<ManagedWindow*> windows_;
  int32_t quit_armed_ = 0;
  int32_t quit_count_ = 0;
};

}  // namespace core
