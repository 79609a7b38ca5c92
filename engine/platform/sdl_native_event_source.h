#pragma once
// The native events of the SDL window system (SDL_PollEvent), as plain
// TNativeEvents:
//   focus gained / lost            kActivateApp (button_held: a button was
//                                  down as the focus came)
//   minimised / restored           kMinimized / kRestored
//   exposed                        kExpose
//   window close, SDL_QUIT         kClose (the game decides; never a quit;
//                                  the quit signals are not SDL's, quit_signals.h)
//   pointer left the window        kMouseLeave
//   motion, buttons, vertical wheel
//   keys in the key table          kKeyDown / kKeyUp; other keys are dropped
//   text input                     one kText per code point
// Needs the video subsystem (the main window brings it up).
#include <deque>

#include "engine/platform/native_event.h"

union SDL_Event;

class TSdlNativeEventSource : public TNativeEventSource {
 public:
  bool Poll(TNativeEvent& event) override;
  bool Wait(uint32_t milliseconds) override;

 private:
  // Appends what one SDL event means (nothing, one event, or several for a
  // text of several characters).
  void Translate(const SDL_Event& sdl_event);

  std::deque<TNativeEvent> pending_;
};
