/*
 * Keeps a list of bare window pointers, which it does not own, and passes quit and release calls
 * on to them. NotifyAll arms a counter, and RequestQuit advances it until it runs the quit script
 * and disarms. ReleaseAll tells the windows before it resets the contexts, so OnRelease still runs
 * ahead of that reset. A window has to unregister before it is destroyed.
 */
#include "entity/layer_window_manager.h"

#include <algorithm>

#include "engine/script/script_binding.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "entity/collision_context.h"
#include "entity/mouse_context.h"
#include "entity/time_context.h"

namespace core {

namespace {
WindowManager* g_window_manager = nullptr;
}  // namespace

WindowManager::WindowManager() {
  TWindowManager* manager = GetWindowManager();
  // The function is bound only here, so the engine's window manager and script have to exist
  // before the first Instance() call.
  if (TWindowScript* script = manager ? manager->GetScript() : nullptr) {
    BindScriptFunction(script->GetState(), "WriteOnDebugConsole", &WindowManager::WriteOnDebugConsole);
  }
}

WindowManager* WindowManager::Instance() {
  if (!g_window_manager) g_window_manager = new WindowManager();
  return g_window_manager;
}

void WindowManager::ResetForTests() {
  delete g_window_manager;
  g_window_manager = nullptr;
}

ManagedWindow* WindowManager::FindTopWindow() {
  return g_window_manager ? g_window_manager->GetTopWindow() : nullptr;
}

void WindowManager::RegisterWindow(ManagedWindow* window) {
  if (!g_window_manager || !window) return;
  std::vector<ManagedWindow*>& windows = g_window_manager->windows_;
  if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
}

void WindowManager::UnregisterWindow(ManagedWindow* window) {
  if (!g_window_manager) return;
  std::erase(g_window_manager->windows_, window);
}

void WindowManager::NotifyAll() {
  quit_armed_ = 1;
  quit_count_ = 0;
  const std::vector<ManagedWindow*> windows = windows_;
  for (ManagedWindow* window : windows) {
    // One told earlier may have unregistered (and destroyed) this one.
    if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) window->OnQuitRequest();
  }
}

void WindowManager::RequestQuit() {
  if (quit_armed_ != 1) return;
  // Calls 1 to 50 after NotifyAll return here; the 51st goes on to run the script.
  if (++quit_count_ <= kQuitLimit) return;
  // Disarming comes before the script runs, so a RequestQuit made meanwhile returns at once unless
  // NotifyAll has armed the counter again.
  quit_armed_ = 0;
  TWindowManager* manager = GetWindowManager();
  if (TWindowScript* script = manager ? manager->GetScript() : nullptr) script->RunFile(kQuitScript);
}

void WindowManager::ReleaseAll() {
  const std::vector<ManagedWindow*> windows = windows_;
  for (ManagedWindow* window : windows) {
    if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) window->OnRelease();
  }
  KVCollisionContext::Reset();
  KVMouseContext::Reset();
  KVTimeContext::Reset();
}

void WindowManager::WriteOnDebugConsole(const TString& /*text*/) {}

}  // namespace core
