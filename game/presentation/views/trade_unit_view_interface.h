#pragma once
// TradeUnitViewInterface: the trade-unit animation that flies a unit to its
// target on the screen.
#include "engine/foundation/rect.h"

class TradeUnitViewInterface {
 public:
  virtual ~TradeUnitViewInterface() = default;
  virtual void SetTarget(const TPoint& target) = 0;
  virtual void Start() = 0;
  // True once the animation has ended (then it is hidden).
  virtual bool Finish() = 0;
};
