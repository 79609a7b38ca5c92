#pragma once
// The window system's keys (SDL key codes) as the engine's virtual keys,
// with the extended-key bit: set for right Ctrl and right Alt, the editing
// keys (Insert, Delete, Home, End, Page Up, Page Down), the arrows, and the
// keypad's Enter and Divide. Keys not in the table are not reported.
#include <cstdint>
#include <vector>

struct TSdlKeyRow {
  int32_t sdl_keycode;
  uint16_t virtual_key;
  bool extended;
};

// Every row, one per key.
const std::vector<TSdlKeyRow>& SdlKeyTable();

// False when the key has no row.
bool LookUpSdlKey(int32_t sdl_keycode, uint16_t* virtual_key, bool* extended);
