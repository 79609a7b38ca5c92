#pragma once
// GameScreen: what the in-game windows may ask of the game screen they live
// on, so that they need not know the screen's class: its input listeners,
// the pop-ups' button buffer and its rent pop-up. The game screen
// implements it; a window finds it among its parents, the views the screen
// builds are handed it.
//
// Main thread only.
#include <memory>

#include "game/presentation/base/button_buffer.h"
#include "game/presentation/base/input_listener.h"

class RentView;

class GameScreen {
 public:
  virtual ~GameScreen() = default;

  // Appends (a listener may be listed twice).
  virtual void AddInputListener(InputListener* listener) = 0;
  // Every occurrence.
  virtual void RemoveInputListener(InputListener* listener) = 0;
  virtual const std::shared_ptr<ButtonBuffer>& GetButtonBuffer() const = 0;
  // The screen's rent pop-up, or null while it has none.
  virtual RentView* GetRentView() const = 0;
};
