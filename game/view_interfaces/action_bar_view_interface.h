#pragma once
// ActionBarViewInterface: what the presenters call on the action bar. The
// in-game windows implement it on the bar of the game screen; tests fake it.
// Button numbers are the bit numbers of the ViewActionCode bits (1 bankrupt
// ... 12 end of intervention); 0, 9 and 11 have no button.
#include <cstdint>

#include "engine/foundation/rect.h"

class ActionBarViewInterface {
 public:
  virtual ~ActionBarViewInterface() = default;

  virtual void ShowButton(int button) = 0;
  virtual void HideButton(int button) = 0;
  virtual void HideAllButtons() = 0;
  // The pressed ViewActionCode (0: none), cleared by the reading.
  virtual uint32_t TakePressedAction() = 0;
  // 0 the plain build button, 1..4 the trade-unit variants.
  virtual void SetBuildLevel(int level) = 0;
  virtual void ShowRailroadDisabled(bool shown) { (void)shown; }
  // Another control stands in the button's slot (the undo of a choice the
  // button started): the button's greyed look is not drawn around it.
  virtual void CoverSlot(int button, bool covered) {
    (void)button;
    (void)covered;
  }
  virtual TPoint GetButtonPosition(int button) const {
    (void)button;
    return TPoint();
  }
  // The bar's top strip, hidden while the deal screen is open.
  virtual void HideTopBar() {}
  virtual void ShowTopBar() {}
  // The whole bar (the game child window's own show).
  virtual void Show() {}
};
