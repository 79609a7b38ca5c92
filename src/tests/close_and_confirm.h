#pragma once
// The player closes the window and answers the quit question: after the
// close request, Return presses its default button "yes" (Escape, "no").
#include "engine/platform/native_event.h"
#include "engine/platform/virtual_keys.h"
#include "engine/startup/tests/engine/engine_test_support.h"

namespace engine_test {

inline void PushKey(TFakeNativeLayer& native, uint16_t key) {
  TNativeEvent event;
  event.virtual_key = key;
  event.kind = TNativeEventKind::kKeyDown;
  native.events.Push(event);
  event.kind = TNativeEventKind::kKeyUp;
  native.events.Push(event);
}

inline void PushCloseAndAnswer(TFakeNativeLayer& native, bool yes = true) {
  TNativeEvent close;
  close.kind = TNativeEventKind::kClose;
  native.events.Push(close);
  PushKey(native, yes ? kVkReturn : kVkEscape);
}

}  // namespace engine_test
