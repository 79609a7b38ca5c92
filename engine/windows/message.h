#pragma once
// TMessage: a window message: a type, a name and an optional target window.
//
// A message belongs to whoever holds it in transit: the window manager's
// queue, then its deliverer, which deletes it once a window handled it; a
// message no window takes goes to the window script, whose collector then
// owns it.
//
// Every live message is known, so that when a window is destroyed each
// message still aiming at it (queued, in delivery or held by a script)
// loses its target instead of reaching freed memory.
#include <cstdint>

#include "engine/foundation/tstring.h"

class TWindow;

// Message types; the window library's script constants have the same
// numbers.
enum TMessageType : int32_t {
  kGeneric = 0,
  kCloseWindow = 1,      // name: the id string of the modal window to close
  kDefaultAction = 2,    // Enter or Escape in a modal window
  kButtonPress = 3,      // name: the button's name
  kPressAnyKey = 4,      // "mouse:up" or "raw:" and the key
  kQuitNow = 5,          // delivering it ends the application
  kModalClosed = 6,      // name: the id string of the destroyed modal window
  kTextEditChanged = 7,  // name: the edit's name
  kCommandOnly = 8,      // a script button action, or a bare command
  kSliderValChanged = 9,
  kSliderMouseUp = 10,
  kSliderPageUp = 11,
  kSliderPageDown = 12,
  kUserMessageBase = 1000,  // the game's own types start here
};

// A class identity: the address of a per-class tag.
using TMessageClassId = const void*;

class TMessage {
 public:
  TMessage(int32_t type, const TString& name, TWindow* target = nullptr);
  virtual ~TMessage();
  TMessage(const TMessage&) = delete;
  TMessage& operator=(const TMessage&) = delete;

  static TMessageClassId ClassId();
  virtual const char* GetClassName() const { return "TMessage"; }
  virtual bool IsKindOf(TMessageClassId id) const { return id == ClassId(); }

  int32_t type;
  TString name;
  TWindow* target;

  // Clears the target of every live message that aims at the window.
  static void ForgetTarget(const TWindow* window);

 private:
  // The live messages, linked through themselves.
  TMessage* previous_live_ = nullptr;
  TMessage* next_live_ = nullptr;
};
