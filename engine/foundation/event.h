#pragma once
// One platform event, as the event pump hands it to the main loop and the
// main loop to the window manager. Every field is filled on every event.
#include <cstdint>

enum TEventType : int32_t {
  kEventIdle = 1,
  kEventNone = 2,            // nothing to report
  kEventClose = 3,           // the window's close box or Alt+F4
  kEventQuit = 4,
  kEventLeftButtonDown = 5,
  kEventOtherButton = 6,     // param: a TMouseButtonCode
  kEventLeftButtonUp = 7,
  kEventMouseMove = 8,
  kEventMouseLeave = 9,
  kEventMouseHover = 10,
  kEventKeyDown = 11,        // param: engine key code
  kEventKeyUp = 12,
  kEventChar = 13,           // param: the character byte (single-byte mode)
  kEventUnicodeChar = 14,    // param: the code point (utf8mode)
  kEventPaint = 15,
  kEventDisplayChanged = 17,
  kEventActivate = 18,       // param: 1 active, 0 inactive
  kEventFullScreen = 19,     // param: 1 full screen now, 0 windowed
};

// The param of kEventOtherButton.
enum TMouseButtonCode : int32_t {
  kRightButtonUp = 0,
  kRightButtonDown = 1,
  kMiddleButtonUp = 2,
  kMiddleButtonDown = 3,
  kExtraButton1Down = 4,
  kExtraButton2Down = 5,
  kWheelForward = 6,
  kWheelBack = 7,
};

// Bits of TEvent::modifiers.
enum TEventModifier : int32_t {
  kModifierShift = 1,
  kModifierCtrl = 2,
  kModifierAlt = 4,
  kModifierExtended = 8,
};

// Engine key codes that differ from the virtual-key code. They are carried
// in param as signed bytes (kKeyArrowUp is -128), as the windows compare them.
enum TEngineKey : int32_t {
  kKeyArrowUp = -128,        // 0x80
  kKeyArrowDown = -127,      // 0x81
  kKeyArrowLeft = -126,      // 0x82
  kKeyArrowRight = -125,     // 0x83
  kKeyInsert = -124,    // 0x84
  kKeyPageUp = -123,    // 0x85
  kKeyPageDown = -122,  // 0x86
  kKeyDelete = -1,      // 0xFF
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyF1 = 0x70,
};

struct TEvent {
  int32_t type = kEventNone;
  int32_t param = 0;
  int32_t x = 0;  // game pixels: a 16-bit value, sign-extended
  int32_t y = 0;
  int32_t modifiers = 0;
};
