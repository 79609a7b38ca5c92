#pragma once
// DiceViewInterface: the two dice drawn above the game screen. The dice-roll
// presenter makes them wait for a click, rolls them to the model's faces and
// waits for the roll to end.
#include <cstdint>

class DiceViewInterface {
 public:
  virtual ~DiceViewInterface() = default;

  // The dice wait for a throw; the click flag is cleared.
  virtual void WaitForThrow() = 0;
  // The player clicked the dice since WaitForThrow.
  virtual bool IsClicked() const = 0;
  // Starts the roll to the faces; false (nothing rolls) unless both lie in
  // 1..6.
  virtual bool Roll(uint32_t face1, uint32_t face2) = 0;
  virtual void Update(uint32_t elapsed_ms) = 0;
  // True exactly once when a roll has ended.
  virtual bool IsRollDone() = 0;
};
