#pragma once
// The plain events the platform's window reports, in the shape the engine's
// event pump consumes: what happened to the main window, the mouse and the
// keyboard, with nothing of the pump's own state. Positions are window pixels;
// the pump asks the display for game pixels.
#include <cstdint>

enum class TNativeEventKind : uint8_t {
  kActivateApp,      // active: the window gained (true) or lost (false) the input focus
  kMinimized,        // the window was minimised
  kRestored,         // the window was restored from the task bar
  kExpose,           // part of the window must be drawn again
  kClose,            // the close box or the window manager's close
  kMouseMove,        // x, y
  kMouseButtonDown,  // button, x, y, modifiers
  kMouseButtonUp,    // button, x, y, modifiers
  kMouseWheel,       // wheel_delta (positive: forward, away from the user), modifiers
  kMouseLeave,       // the pointer left the window
  kKeyDown,          // virtual_key, extended, modifiers (repeats included)
  kKeyUp,            // virtual_key, extended, modifiers
  kText,             // code_point, modifiers: one typed character
};
inline constexpr int kNativeEventKindCount = static_cast<int>(TNativeEventKind::kText) + 1;

enum class TNativeButton : uint8_t { kLeft, kRight, kMiddle, kExtra1, kExtra2 };

// Bits of TNativeEvent::modifiers: the keyboard's state when the event came.
inline constexpr uint8_t kNativeShift = 1;
inline constexpr uint8_t kNativeCtrl = 2;
inline constexpr uint8_t kNativeAlt = 4;

struct TNativeEvent {
  TNativeEventKind kind = TNativeEventKind::kExpose;
  bool active = false;       // kActivateApp
  bool button_held = false;  // kActivateApp: a mouse button was down as the focus came (a click activated the window)
  TNativeButton button = TNativeButton::kLeft;
  int32_t x = 0;
  int32_t y = 0;
  int32_t wheel_delta = 0;
  uint16_t virtual_key = 0;  // see virtual_keys.h
  bool extended = false;     // the key is one of the keyboard's extended keys (right Ctrl, arrows, ...)
  uint8_t modifiers = 0;
  uint32_t code_point = 0;   // kText
};

// Where the platform's window reports its events.
class TNativeEventSource {
 public:
  virtual ~TNativeEventSource() = default;
  // Takes the oldest waiting event; false when none waits. Never blocks.
  virtual bool Poll(TNativeEvent& event) = 0;
  // Waits up to the milliseconds given for an event to arrive (returning
  // sooner when one waits already); false when this source cannot wait, and
  // the caller sleeps instead.
  virtual bool Wait(uint32_t milliseconds) {
    (void)milliseconds;
    return false;
  }
};
