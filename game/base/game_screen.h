#pragma once
// GameScreen: what the in-game windows may ask of the game screen they live
// on, so that they need not know the screen's class: its input listeners,
// the pop-ups' button buffer, its rent pop-up, the board, the action bar
// and the advisor.
// The game screen implements it; a window finds it among its parents, the
// views the screen builds are handed it.
//
// Main thread only.
#include <memory>

#include "game/base/button_buffer.h"
#include "game/base/input_listener.h"

class ActionBarViewInterface;
class BoardViewInterface;
class BoardZoom;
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
  // The board and its zoom, or null while the screen has no board.
  virtual BoardViewInterface* GetBoard() const { return nullptr; }
  virtual BoardZoom* GetZoomControl() { return nullptr; }
  // The action bar, or null while the screen has none.
  virtual ActionBarViewInterface* GetActionBar() const { return nullptr; }
  // The advisor panel's portrait (0 normal, 1 deal) and message list.
  virtual void SetAdvisorPortrait(int kind) { (void)kind; }
  virtual void ClearAdvisorMessages() {}
};
