/*
 * Hands each event to the listeners through LiveList, in list order. A press stops at the first
 * listener that answers true. Other events reach every live entry, and only a custom message
 * collects the answers.
 */
#include "game/base/input_listeners.h"

void InputListeners::MouseMove(TPoint point) {
  list_.Walk([point](InputListener* listener) { listener->OnMouseMove(point); });
}

void InputListeners::MouseUp(TPoint point) {
  list_.Walk([point](InputListener* listener) { listener->OnMouseUp(point); });
}

void InputListeners::OtherMouseButton(TPoint point, int code) {
  list_.Walk([point, code](InputListener* listener) { listener->OnOtherMouseButton(point, code); });
}

void InputListeners::KeyDown(int8_t key, int modifiers) {
  list_.Walk([key, modifiers](InputListener* listener) { listener->OnKeyDown(key, modifiers); });
}

void InputListeners::KeyUp(int8_t key) {
  list_.Walk([key](InputListener* listener) { listener->OnKeyUp(key); });
}

bool InputListeners::MouseDown(TPoint point) {
  return list_.WalkUntil([point](InputListener* listener) { return listener->OnMouseDown(point); });
}

bool InputListeners::CustomMessage(const TString& message) {
  bool taken = false;
  // The listener is called before `taken` is looked at; the other way round, the first true would
  // keep the message from the rest.
  list_.Walk([&message, &taken](InputListener* listener) { taken = listener->OnCustomMessage(message) || taken; });
  return taken;
}
