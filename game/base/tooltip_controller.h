#pragma once
// TooltipController: pops a tooltip up after the pointer rests: idle (0) →
// waiting (1) on the first hover, when it has a target and a text →
// shown and fading in (2) after `delay` ms without a further hover → fully
// shown (3) after `delay` + `fadeTime`. Reset returns to idle from any
// state. The owner ticks it once per game tick and resets it when the
// pointer leaves or the view changes.
#include <cstdint>

#include "engine/foundation/tstring.h"

class Tooltip;

class TooltipController {
 public:
  enum State : int32_t { kIdle = 0, kWaiting = 1, kFading = 2, kShown = 3 };

  // Not owned.
  void SetTarget(Tooltip* target) { target_ = target; }
  void SetText(const TString& text) { text_ = text; }
  // Taken only before the tooltip shows, so that it does not follow the
  // pointer.
  void SetPosition(int32_t x, int32_t y);
  // Starts the wait (with the hover sound) or, while waiting, restarts it.
  void OnHover();
  // Advances by the game clock's last tick.
  void Tick();
  void Reset();

  int32_t GetState() const { return state_; }
  uint32_t GetElapsed() const { return elapsed_; }
  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }

  uint32_t delay = 500;
  uint32_t fade_time = 500;

 private:
  int32_t state_ = kIdle;
  TString text_;
  int32_t x_ = 0;
  int32_t y_ = 0;
  Tooltip* target_ = nullptr;
  uint32_t elapsed_ = 0;
};
