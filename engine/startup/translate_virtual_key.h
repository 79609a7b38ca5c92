#pragma once
// The engine key code of a virtual key: the arrows, Insert, the page keys
// and Delete become the engine's own codes (signed bytes, kKeyArrowUp ...),
// the keypad and punctuation keys their characters, the keypad separator a
// line feed; every other key keeps its virtual-key code.
#include <cstdint>

int32_t TranslateVirtualKey(uint16_t virtual_key);
