#pragma once
// In-memory stand-ins for the main window and its event source: tests and
// benchmarks queue native events by hand and read back what the engine asked
// of the window.
#include <deque>
#include <string>
#include <vector>

#include "engine/platform/native_event.h"
#include "engine/platform/native_window.h"

class TFakeNativeEventSource : public TNativeEventSource {
 public:
  bool Poll(TNativeEvent& event) override {
    if (queue.empty()) return false;
    event = queue.front();
    queue.pop_front();
    return true;
  }
  void Push(const TNativeEvent& event) { queue.push_back(event); }

  std::deque<TNativeEvent> queue;
};

class TFakeNativeWindow : public TNativeWindow {
 public:
  void Show() override { calls.push_back("Show"); }
  void Raise() override { calls.push_back("Raise"); }
  void BringToFront() override { calls.push_back("BringToFront"); }
  void Minimize() override { calls.push_back("Minimize"); }
  void SetTitle(const std::string& utf8_title) override { calls.push_back("SetTitle " + utf8_title); }
  void CaptureMouse(bool on) override {
    captured = on;
    calls.push_back(on ? "Capture" : "ReleaseCapture");
  }
  void TakeFocus() override { calls.push_back("TakeFocus"); }
  void ShowArrowCursor() override { calls.push_back("ShowArrowCursor"); }
  bool HasInputFocus() override { return focused; }
  uint32_t Id() const override { return id; }

  std::vector<std::string> calls;
  bool captured = false;
  bool focused = true;
  uint32_t id = 1;
};
