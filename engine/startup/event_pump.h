#pragma once
// The event pump: turns the main window's native events into one TEvent per
// call, for the game's main loop.
//
// It plays both halves of the engine's window handling. The window-procedure
// half (Dispatch) reacts to a native event: focus, minimising, close and
// mouse-leave set flags; a paint asks for a redraw; a move tells the display.
// The pump half (GetEvent) reports those flags, one per call in a fixed
// order, and otherwise turns the next waiting message into an event. Focus,
// minimise/restore and close are handled as they are taken from the window
// (as a window system delivers them straight to the window procedure), so
// taking one does not use up a call.
//
// Beyond the window's own events the pump keeps a few it makes itself:
// characters the window system does not type (Backspace, Tab, Enter, Escape,
// Ctrl+A-Z give 1-26; none with Alt), which follow their key-down; a hover
// after the pointer rests 400 ms within 2 pixels each way of where the rest
// began (one per rest, the next move arms it again); a leave at (0, 0) when
// the focus goes while the mouse is captured; the host's frames; and the quit
// message. Every call first writes on what was posted to the host and is
// still waiting for it to read.
//
// With nothing waiting it runs the idle pass and then waits for input until
// the next frame, a task, the cursor's redraw, a hover or the check for
// raise requests is due (at most 100 ms); a source that cannot wait sleeps
// 1 ms. The software cursor has no thread of its own: the pump redraws it
// through the display when due, 16 ms after a redraw that found the pointer
// moved, else 250 ms.
#include <cstdint>
#include <deque>

#include "engine/foundation/event.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/native_event.h"
#include "engine/platform/native_window.h"
#include "engine/platform/single_instance.h"
#include "engine/startup/pump_hooks.h"

struct TEventPumpOptions {
  bool utf8_mode = true;      // characters as code points (event 14), else bytes (event 13)
  bool embedded = false;      // "-wnd=" or "--axtest"
  bool host_page = false;     // "-pq=": full screen is the host page's to decide
  bool quit_on_host_loss = false;  // the Quindo portal mode or "-pq="
};

// What the pump reaches; null members use the defaults of pump_hooks.h (and
// no window, no host, no raise requests).
struct TEventPumpHooks {
  TNativeWindow* window = nullptr;
  THostChannel* host = nullptr;
  TRaiseRequests* raise_requests = nullptr;
  TPumpDisplay* display = nullptr;
  TPumpEngine* engine = nullptr;
  TPumpGameState* game_state = nullptr;
  TPumpClock* clock = nullptr;
};

class TEventPump {
 public:
  static constexpr uint32_t kClickActivationMs = 400;
  static constexpr uint32_t kHoverMs = 400;
  static constexpr int32_t kHoverSlop = 2;  // a rest stays within this of where it began, each way
  static constexpr uint32_t kFirstCallSleepMs = 500;
  static constexpr uint32_t kIdleWaitMs = 1;
  // The longest idle wait for input when nothing is due sooner: the sound's
  // end notices and a full-screen window's raise wait for the idle pass.
  static constexpr uint32_t kLongestIdleWaitMs = 100;
  static constexpr uint32_t kCursorFastMs = 16;
  static constexpr uint32_t kCursorSlowMs = 250;
  static constexpr uint32_t kRaiseCheckMs = 100;

  explicit TEventPump(TNativeEventSource& source, const TEventPumpOptions& options = TEventPumpOptions());

  TEventPumpOptions& Options() { return options_; }
  TEventPumpHooks& Hooks() { return hooks_; }

  // Fills every field of the event.
  void GetEvent(TEvent& event);

  // The quit message: taken once nothing else waits (the code is not used).
  void PostQuitMessage(int code);
  // Lets the mouse go (a movie that takes input starts).
  void ReleaseMouseCapture();
  // The display changed its mode (reported as event 17).
  void NoteDisplayChanged() { display_changed_ = true; }
  // A click has just activated the window: presses within 400 ms are
  // swallowed.
  void NoteMouseActivate();

  bool IsWindowActive() const { return window_active_; }
  bool IsApplicationActive() const { return app_active_; }
  bool IsMinimized() const { return minimized_; }

 private:
  struct Message {
    enum Kind { kNative, kCharacter, kCaptureChanged, kHostFrame, kHover, kQuit } kind = kNative;
    TNativeEvent native;
    uint32_t character = 0;
    uint8_t modifiers = 0;  // kCharacter: of the key that made it
    bool extended = false;
    THostFrame frame;
  };

  TPumpDisplay& Display();
  TPumpEngine& Engine();
  TPumpGameState& GameState();
  TPumpClock& Clock();

  bool TakeMessage(Message& message);
  // The window procedure's half for the events taken straight away.
  void HandleWindowEvent(const TNativeEvent& native);
  // The window procedure's half for a taken message, and the characters a
  // key-down types.
  void Dispatch(const Message& message);
  void Translate(const Message& message);
  void ToEvent(const Message& message, TEvent& event);
  void KeyDownEvent(const TNativeEvent& native, TEvent& event);
  void ButtonDownEvent(const TNativeEvent& native, TEvent& event);
  void ButtonUpEvent(const TNativeEvent& native, TEvent& event);
  void CharacterEvent(uint32_t character, uint8_t modifiers, bool extended, TEvent& event);
  bool SwallowedByClickActivation(bool release);

  void SetWindowActive(bool active);
  void SetApplicationActive(bool active);
  void RefreshCursorIfDue();
  // Writes the host commands that wait for a host slow to read.
  void FlushHostCommands();
  void Idle(TEvent& event);
  // Waits after the idle pass, from the pump's time now.
  void WaitIdle(uint32_t now);

  TNativeEventSource& source_;
  TEventPumpOptions options_;
  TEventPumpHooks hooks_;

  // Flags of the window procedure, reported by GetEvent.
  bool display_changed_ = false;
  bool window_active_ = true;
  bool activation_pending_ = false;
  bool close_requested_ = false;
  bool app_active_ = true;
  bool app_activation_pending_ = false;
  bool minimized_ = false;
  bool paint_pending_ = false;
  bool leave_pending_ = false;
  bool hover_armed_ = false;
  bool leave_armed_ = false;
  bool click_activated_ = false;
  uint32_t click_activation_time_ = 0;

  bool first_call_done_ = false;
  bool quit_posted_ = false;
  bool host_loss_noted_ = false;
  bool captured_ = false;
  uint32_t high_surrogate_ = 0;
  int32_t hover_x_ = 0;
  int32_t hover_y_ = 0;
  uint32_t hover_since_ = 0;
  uint32_t cursor_due_ = 0;
  bool cursor_due_set_ = false;
  // Where the last redraw found the pointer: one that stands still is
  // looked for at the slow pace.
  bool cursor_seen_ = false;
  TMousePosition cursor_seen_at_;
  uint32_t raise_due_ = 0;
  // Messages the pump made itself, taken before the window's next event.
  std::deque<Message> posted_;
};

// The character a key-down types that the window system's text input does
// not: Backspace 8, Tab 9, Enter 13, Escape 27, and with Ctrl the letters as
// 1 to 26. 0 for none (and for every key with Alt).
uint32_t SynthesizedCharacter(uint16_t virtual_key, uint8_t native_modifiers);
