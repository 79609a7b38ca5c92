#pragma once
// BoardHUDControllerInterface: how the game screen's HUD reacts to the
// board: hovering a district fills the district card, clicking one zooms to
// it. It is an input listener of the screen and a district and space
// listener of the board's picking, switched on and off by the screen.
//
// The board's library makes it: it installs the factory with which the game
// screen creates one per game. Without a factory the screen has no HUD.
#include <memory>

#include "game/base/input_listener.h"
#include "game/view_interfaces/selector_listeners.h"

class TWindow;

class BoardHUDControllerInterface : public InputListener,
                                    public DistrictSelectorListener,
                                    public SpaceSelectorListener {
 public:
  virtual void SetActive(bool active) = 0;
  // Places the district card beside the last clicked point.
  virtual void PlaceDistrictCard() = 0;
  // Closes the district card when hovering opened it (or is opening it); a
  // card opened by a click stays.
  virtual void CloseHoverCard() = 0;
  // Zooms the board back out and restores the arrow cursor.
  virtual void ZoomBack() = 0;

  // The HUD of the game screen over its district card (null when the
  // screen has none).
  using Factory = std::shared_ptr<BoardHUDControllerInterface> (*)(TWindow* game_window, TWindow* district_card);
  // Null removes the factory.
  static void SetFactory(Factory factory);
  // Empty without a factory.
  static std::shared_ptr<BoardHUDControllerInterface> Create(TWindow* game_window, TWindow* district_card);
};
