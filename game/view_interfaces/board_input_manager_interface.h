#pragma once
// BoardInputManagerInterface: the board's picking. The game screen feeds it
// the mouse as one of its input listeners; it tells the district and space
// listeners registered with it what lies under the mouse.
#include <cstdint>

#include "game/base/input_listener.h"
#include "game/view_interfaces/selector_listeners.h"

// Which districts (bits 0..21) or spaces (bits 0..39 in two words) may be
// picked, and how they are lit. Write the mask, then set the mode: 1 lights
// the selectable ones (mask 0 with mode 1 resets every level), 0 leaves
// them unlit; the one under the mouse is lit higher either way.
inline constexpr int kSelectorUnlit = 0;
inline constexpr int kSelectorLit = 1;

class DistrictSelectorInterface {
 public:
  virtual ~DistrictSelectorInterface() = default;
  virtual void SetMask(uint32_t mask) = 0;
  virtual void SetMode(int mode) = 0;
};

class SpaceSelectorInterface {
 public:
  virtual ~SpaceSelectorInterface() = default;
  virtual void SetMask(uint32_t low, uint32_t high) = 0;
  virtual void SetMode(int mode) = 0;
};

class BoardInputManagerInterface : public InputListener {
 public:
  // Pick modes: 0 districts, 1 spaces, any other both.
  static constexpr int kPickDistricts = 0;
  static constexpr int kPickSpaces = 1;
  static constexpr int kPickBoth = 2;

  virtual void SetPickMode(int mode) { (void)mode; }
  // Null when the board has none.
  virtual DistrictSelectorInterface* GetDistrictSelector() { return nullptr; }
  virtual SpaceSelectorInterface* GetSpaceSelector() { return nullptr; }
  // Not owned.
  virtual void AddDistrictListener(DistrictSelectorListener* listener) = 0;
  virtual void RemoveDistrictListener(DistrictSelectorListener* listener) = 0;
  virtual void AddSpaceListener(SpaceSelectorListener* listener) = 0;
  virtual void RemoveSpaceListener(SpaceSelectorListener* listener) = 0;
};
