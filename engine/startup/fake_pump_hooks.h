#pragma once
// Recording stand-ins for what the event pump reaches, for tests, fuzz
// targets and benchmarks: each call is appended to one shared log (when one
// is given) in the order the pump made it, and the answers are plain fields.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/fake_desktop.h"
#include "engine/platform/fake_host_channel.h"
#include "engine/platform/fake_native_event_source.h"
#include "engine/startup/event_pump.h"
#include "engine/startup/pump_hooks.h"
#include "engine/startup/recording_log.h"

class TFakePumpDisplay : public TPumpDisplay {
 public:
  explicit TFakePumpDisplay(TRecordingLog* log = nullptr) : log_(log) {}
  bool IsDeviceValid() override { return device_valid; }
  bool IsActive() override { return active; }
  void Restore() override { Note("Restore"); }
  void WindowDeactivated() override { Note("WindowDeactivated"); }
  bool IsFullscreen() override { return fullscreen; }
  bool SetFullscreen(bool on) override {
    Note(on ? "SetFullscreen 1" : "SetFullscreen 0");
    if (refuses_fullscreen) return false;
    fullscreen = on;
    return true;
  }
  TMousePosition GetMousePosition() override { return position; }
  // Game pixels are window pixels here.
  void MouseMoved(int32_t x, int32_t y) override { position = {x, y}; }
  void MouseLeft() override { Note("MouseLeft"); }
  int32_t UpdateMouse(int32_t x, int32_t y) override {
    Note("UpdateMouse " + std::to_string(x) + "," + std::to_string(y));
    return pointer_inside ? position.x : -1;
  }

  bool device_valid = true;
  bool active = false;
  bool fullscreen = false;
  bool refuses_fullscreen = false;
  bool pointer_inside = true;
  TMousePosition position;

 private:
  void Note(const std::string& line) {
    if (log_) log_->Add(line);
  }
  TRecordingLog* log_;
};

class TFakePumpEngine : public TPumpEngine {
 public:
  explicit TFakePumpEngine(TRecordingLog* log = nullptr) : log_(log) {}
  void UpdateSound() override { Note("UpdateSound"); }
  void PauseSound(bool active) override { Note(active ? "PauseSound 1" : "PauseSound 0"); }
  void RunPlatformTasks(int pass) override { Note("RunPlatformTasks " + std::to_string(pass)); }
  bool HasWindowManager() override { return window_manager; }
  bool IsMoviePlaying() override { return movie_playing; }
  bool IsMouseBlocked() override { return mouse_blocked; }
  void Invalidate() override { Note("Invalidate"); }
  void AbortMovie() override { Note("AbortMovie"); }
  void ToggleRendererStatistics() override { Note("ToggleRendererStatistics"); }
  uint32_t IdleWaitMs(uint32_t longest) override { return longest < frame_due_ms ? longest : frame_due_ms; }
  bool IsPlatformFullScreen() override { return platform_fullscreen; }
  bool SetPlatformFullScreen(bool on) override {
    Note(on ? "SetPlatformFullScreen 1" : "SetPlatformFullScreen 0");
    platform_fullscreen = on;
    return true;
  }
  bool QuitSignalWaiting() override { return quit_signal_waiting; }

  bool window_manager = true;
  bool quit_signal_waiting = false;
  // When the window manager's next frame is due, from now.
  uint32_t frame_due_ms = 1;
  bool movie_playing = false;
  bool mouse_blocked = false;
  bool platform_fullscreen = false;

 private:
  void Note(const std::string& line) {
    if (log_) log_->Add(line);
  }
  TRecordingLog* log_;
};

class TFakePumpGameState : public TPumpGameState {
 public:
  explicit TFakePumpGameState(TRecordingLog* log = nullptr) : log_(log) {}
  void SetStateInt(const char* key, int32_t value) override {
    if (log_) log_->Add(std::string("SetStateInt ") + key + " " + std::to_string(value));
  }
  // Answers true for the next pause_answers questions.
  bool QueryPause() override {
    if (pause_answers <= 0) return false;
    --pause_answers;
    return true;
  }
  int pause_answers = 0;

 private:
  TRecordingLog* log_;
};

// Time moves only when the pump sleeps or the test says so.
class TFakePumpClock : public TPumpClock {
 public:
  explicit TFakePumpClock(TRecordingLog* log = nullptr) : log_(log) {}
  uint32_t Now() override { return now; }
  void Sleep(uint32_t milliseconds) override {
    if (log_) log_->Add("Sleep " + std::to_string(milliseconds));
    now += milliseconds;
  }
  uint32_t now = 100000;

 private:
  TRecordingLog* log_;
};

// Every stand-in the pump reaches, made and installed together.
struct TFakePumpWorld {
  explicit TFakePumpWorld(TRecordingLog* log = nullptr) : display(log), engine(log), game_state(log), clock(log) {}
  // The host and the raise requests are installed only when asked for.
  void Install(TEventPump& pump, bool with_host = false, bool with_raise_requests = false) {
    TEventPumpHooks& hooks = pump.Hooks();
    hooks.window = &window;
    hooks.host = with_host ? &host : nullptr;
    hooks.raise_requests = with_raise_requests ? &raise_requests : nullptr;
    hooks.display = &display;
    hooks.engine = &engine;
    hooks.game_state = &game_state;
    hooks.clock = &clock;
  }

  TFakeNativeWindow window;
  TFakeHostChannel host;
  TFakeRaiseRequests raise_requests;
  TFakePumpDisplay display;
  TFakePumpEngine engine;
  TFakePumpGameState game_state;
  TFakePumpClock clock;
};
