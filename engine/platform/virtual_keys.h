#pragma once
// Virtual-key codes: the keyboard's keys numbered as the engine has always
// numbered them. The platform's key table maps the window system's keys to
// these; the event pump turns them into engine key codes. Letters and digits
// are their upper-case characters ('A', '7').
#include <cstdint>

enum TVirtualKey : uint16_t {
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkReturn = 0x0D,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkMenu = 0x12,  // Alt
  kVkPause = 0x13,
  kVkCapital = 0x14,
  kVkEscape = 0x1B,
  kVkSpace = 0x20,
  kVkPrior = 0x21,  // page up
  kVkNext = 0x22,   // page down
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkSnapshot = 0x2C,  // print screen
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVk0 = 0x30,
  kVkA = 0x41,
  kVkZ = 0x5A,
  kVkLeftSystem = 0x5B,
  kVkRightSystem = 0x5C,
  kVkApps = 0x5D,
  kVkNumpad0 = 0x60,
  kVkNumpad9 = 0x69,
  kVkMultiply = 0x6A,
  kVkAdd = 0x6B,
  kVkSeparator = 0x6C,
  kVkSubtract = 0x6D,
  kVkDecimal = 0x6E,
  kVkDivide = 0x6F,
  kVkF1 = 0x70,
  kVkF4 = 0x73,
  kVkF24 = 0x87,
  kVkNumLock = 0x90,
  kVkScroll = 0x91,
  kVkOem1 = 0xBA,       // ;
  kVkOemPlus = 0xBB,    // =
  kVkOemComma = 0xBC,   // ,
  kVkOemMinus = 0xBD,   // -
  kVkOemPeriod = 0xBE,  // .
  kVkOem2 = 0xBF,       // /
  kVkOem3 = 0xC0,       // `
  kVkOem4 = 0xDB,       // [
  kVkOem5 = 0xDC,       // backslash
  kVkOem6 = 0xDD,       // ]
  kVkOem7 = 0xDE,       // '
};
