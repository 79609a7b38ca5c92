#pragma once
// Timer: a millisecond counter driven by the game's tick controller: up in
// mode 1, down in mode 2 (past zero, without stopping), still in mode 0.
// Its owner reads and writes `value` and `target`. It leaves the tick
// controller when stopped or destroyed.
#include <cstdint>

#include "game/base/tick_listener.h"

class Timer : public TickListener {
 public:
  enum Mode : int32_t { kStopped = 0, kCountingUp = 1, kCountingDown = 2 };

  Timer() = default;
  ~Timer() override;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Joins the live tick controller (none: the timer stays still).
  void Start(bool count_down);
  void Stop();
  void SetTarget(int32_t target_ms) { target = target_ms; }
  // Adds or subtracts the game clock's last tick.
  void Tick() override;

  int32_t mode = kStopped;
  int32_t value = 0;
  int32_t target = 0;
};
