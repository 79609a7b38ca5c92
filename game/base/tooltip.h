#pragma once
// Tooltip: what can be shown, hidden, given a text and a position, and
// faded in: the game buttons' shared hint window and the card pop-ups.
// `alpha` is the fade value a TooltipController writes; implementations
// draw with it.
#include "engine/foundation/tstring.h"

class Tooltip {
 public:
  virtual ~Tooltip() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
  // text: a label of the string table.
  virtual void SetText(const TString& text) = 0;
  virtual void SetPosition(int x, int y) = 0;

  float alpha = 1.0f;
};
