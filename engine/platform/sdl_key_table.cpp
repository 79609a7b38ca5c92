/*
 * Pairs SDL key codes with the engine's virtual keys and answers lookups by key code. BuildTable
 * makes the rows, SdlKeyTable keeps them in build order, and LookUpSdlKey searches its own copy
 * sorted by key code. Table and copy are made on first use and not changed afterwards.
 */
#include "engine/platform/sdl_key_table.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/virtual_keys.h"

namespace {

std::vector<TSdlKeyRow> BuildTable() {
  // Several keys may share a virtual key. The extended bit tells keypad Enter from Return and
  // right Ctrl from left, but both Shift keys give the same result, so their side is lost.
  std::vector<TSdlKeyRow> rows = {
      {SDLK_BACKSPACE, kVkBack, false},
      {SDLK_TAB, kVkTab, false},
      {SDLK_RETURN, kVkReturn, false},
      {SDLK_KP_ENTER, kVkReturn, true},
      {SDLK_LSHIFT, kVkShift, false},
      {SDLK_RSHIFT, kVkShift, false},
      {SDLK_LCTRL, kVkControl, false},
      {SDLK_RCTRL, kVkControl, true},
      {SDLK_LALT, kVkMenu, false},
      {SDLK_RALT, kVkMenu, true},
      {SDLK_PAUSE, kVkPause, false},
      {SDLK_CAPSLOCK, kVkCapital, false},
      {SDLK_ESCAPE, kVkEscape, false},
      {SDLK_SPACE, kVkSpace, false},
      {SDLK_PAGEUP, kVkPrior, true},
      {SDLK_PAGEDOWN, kVkNext, true},
      {SDLK_END, kVkEnd, true},
      {SDLK_HOME, kVkHome, true},
      {SDLK_LEFT, kVkLeft, true},
      {SDLK_UP, kVkUp, true},
      {SDLK_RIGHT, kVkRight, true},
      {SDLK_DOWN, kVkDown, true},
      {SDLK_PRINTSCREEN, kVkSnapshot, false},
      {SDLK_INSERT, kVkInsert, true},
      {SDLK_DELETE, kVkDelete, true},
      {SDLK_LGUI, kVkLeftSystem, false},
      {SDLK_RGUI, kVkRightSystem, false},
      {SDLK_APPLICATION, kVkApps, false},
      {SDLK_KP_MULTIPLY, kVkMultiply, false},
      {SDLK_KP_PLUS, kVkAdd, false},
      {SDLK_KP_COMMA, kVkSeparator, false},
      {SDLK_KP_MINUS, kVkSubtract, false},
      {SDLK_KP_PERIOD, kVkDecimal, false},
      {SDLK_KP_DIVIDE, kVkDivide, true},
      {SDLK_NUMLOCKCLEAR, kVkNumLock, false},
      {SDLK_SCROLLLOCK, kVkScroll, false},
      {SDLK_SEMICOLON, kVkOem1, false},
      {SDLK_EQUALS, kVkOemPlus, false},
      {SDLK_COMMA, kVkOemComma, false},
      {SDLK_MINUS, kVkOemMinus, false},
      {SDLK_PERIOD, kVkOemPeriod, false},
      {SDLK_SLASH, kVkOem2, false},
      {SDLK_BACKQUOTE, kVkOem3, false},
      {SDLK_LEFTBRACKET, kVkOem4, false},
      {SDLK_BACKSLASH, kVkOem5, false},
      {SDLK_RIGHTBRACKET, kVkOem6, false},
      {SDLK_QUOTE, kVkOem7, false},
  };
  for (int i = 0; i < 10; ++i) {
    rows.push_back({SDLK_0 + i, static_cast<uint16_t>(kVk0 + i), false});
  }
  // SDL numbers keypad 0 after keypad 9, so counting up from SDLK_KP_0 would give wrong keys; the
  // list restores the digit order.
  static const SDL_Keycode kKeypadDigits[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                                SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
  for (int i = 0; i < 10; ++i) {
    rows.push_back({kKeypadDigits[i], static_cast<uint16_t>(kVkNumpad0 + i), false});
  }
  for (int i = 0; i < 26; ++i) {
    rows.push_back({SDLK_a + i, static_cast<uint16_t>(kVkA + i), false});
  }
  // Listed one by one because SDL's codes for F13 to F24 do not follow on from F12.
  static const SDL_Keycode kFunctionKeys[24] = {
      SDLK_F1,  SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,  SDLK_F6,  SDLK_F7,  SDLK_F8,
      SDLK_F9,  SDLK_F10, SDLK_F11, SDLK_F12, SDLK_F13, SDLK_F14, SDLK_F15, SDLK_F16,
      SDLK_F17, SDLK_F18, SDLK_F19, SDLK_F20, SDLK_F21, SDLK_F22, SDLK_F23, SDLK_F24};
  for (int i = 0; i < 24; ++i) {
    rows.push_back({kFunctionKeys[i], static_cast<uint16_t>(kVkF1 + i), false});
  }
  return rows;
}

// A sorted copy, since the binary search needs key code order while callers of SdlKeyTable see
// build order.
struct SortedTable {
  std::vector<TSdlKeyRow> rows;
  SortedTable() : rows(SdlKeyTable()) {
    std::sort(rows.begin(), rows.end(),
              [](const TSdlKeyRow& a, const TSdlKeyRow& b) { return a.sdl_keycode < b.sdl_keycode; });
  }
};

}  // namespace

const std::vector<TSdlKeyRow>& SdlKeyTable() {
  static const std::vector<TSdlKeyRow> table = BuildTable();
  return table;
}

bool LookUpSdlKey(int32_t sdl_keycode, uint16_t* virtual_key, bool* extended) {
  static const SortedTable sorted;
  // The search stops at the first row not below the key, which may be another key's. Code 123 has
  // no row and lands on Delete (127); the comparison below then rejects it. A code above the last
  // row gives end(), which must be tested before the row is read. Both outputs stay untouched on
  // false.
  auto it = std::lower_bound(sorted.rows.begin(), sorted.rows.end(), sdl_keycode,
                             [](const TSdlKeyRow& row, int32_t key) { return row.sdl_keycode < key; });
  if (it == sorted.rows.end() || it->sdl_keycode != sdl_keycode) return false;
  *virtual_key = it->virtual_key;
  *extended = it->extended;
  return true;
}
