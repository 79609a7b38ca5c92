#pragma once
// PlayerView2Interface: what the presentation calls on a player panel
// (PlayerView2). The in-game windows implement it; tests fake it.
#include <cstdint>

class PlayerView2Interface {
 public:
  virtual ~PlayerView2Interface() = default;

  // The bound player's money, in thousands.
  virtual int32_t GetCash() const = 0;
  // Shows the amount (thousands) as the panel's cash.
  virtual void SetCash(int32_t amount) = 0;
};
