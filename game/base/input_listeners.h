#pragma once
// InputListeners: the game screen's ordered list of input listeners and the
// order in which an event reaches them. Listeners may add and remove
// listeners while an event is delivered: an appended one gets the same
// event, a removed one gets nothing more (it may already be deleted).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "game/base/input_listener.h"
#include "game/base/live_list.h"

class InputListeners {
 public:
  // Appends (a listener may be listed twice).
  void Add(InputListener* listener) { list_.Append(listener); }
  // Removes every occurrence.
  void Remove(InputListener* listener) { list_.RemoveEvery(listener); }
  void Clear() { list_.Clear(); }
  std::vector<InputListener*> Get() const { return list_.Entries(); }

  // Every listener, in order.
  void MouseMove(TPoint point);
  void MouseUp(TPoint point);
  void OtherMouseButton(TPoint point, int code);
  void KeyDown(int8_t key, int modifiers);
  void KeyUp(int8_t key);
  // In order until one answers true, which consumes the press: answers
  // whether one did.
  bool MouseDown(TPoint point);
  // Every listener; answers whether any took the message.
  bool CustomMessage(const TString& message);

 private:
  LiveList<InputListener> list_;
};
