/*
 * Turns a virtual key into an engine key code: a switch settles the keys with a fixed answer, a
 * range check then handles the keypad digits, and what is left passes through unchanged.
 */
#include "engine/startup/translate_virtual_key.h"

#include "engine/foundation/event.h"
#include "engine/platform/virtual_keys.h"

int32_t TranslateVirtualKey(uint16_t virtual_key) {
  switch (virtual_key) {
    case kVkUp: return kKeyArrowUp;
    case kVkDown: return kKeyArrowDown;
    case kVkLeft: return kKeyArrowLeft;
    case kVkRight: return kKeyArrowRight;
    case kVkInsert: return kKeyInsert;
    case kVkPrior: return kKeyPageUp;
    case kVkNext: return kKeyPageDown;
    case kVkDelete: return kKeyDelete;
    case kVkMultiply: return '*';
    case kVkAdd: return '+';
    case kVkSubtract: return '-';
    case kVkDecimal: return '.';
    case kVkDivide: return '/';
    case kVkSeparator: return '\n';
    case kVkOem1: return ';';
    // The same answer as kVkAdd, so callers cannot tell the two plus keys apart.
    case kVkOemPlus: return '+';
    case kVkOemComma: return ',';
    case kVkOemMinus: return '-';
    case kVkOemPeriod: return '.';
    case kVkOem2: return '/';
    case kVkOem3: return '`';
    case kVkOem4: return '[';
    case kVkOem5: return '\\';
    case kVkOem6: return ']';
    case kVkOem7: return '\'';
    default: break;
  }
  // The digit is the distance from kVkNumpad0: three keys past it gives '0' + 3, which is '3'.
  if (virtual_key >= kVkNumpad0 && virtual_key <= kVkNumpad9) return '0' + (virtual_key - kVkNumpad0);
  return virtual_key;
}
