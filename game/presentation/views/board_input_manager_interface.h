#pragma once
// BoardInputManagerInterface: the board's picking. The game screen feeds it
// the mouse as one of its input listeners; it tells the district and space
// listeners registered with it what lies under the mouse.
#include "game/presentation/base/input_listener.h"
#include "game/presentation/views/selector_listeners.h"

class BoardInputManagerInterface : public InputListener {
 public:
  // Not owned.
  virtual void AddDistrictListener(DistrictSelectorListener* listener) = 0;
  virtual void RemoveDistrictListener(DistrictSelectorListener* listener) = 0;
  virtual void AddSpaceListener(SpaceSelectorListener* listener) = 0;
  virtual void RemoveSpaceListener(SpaceSelectorListener* listener) = 0;
};
