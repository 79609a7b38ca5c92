#pragma once
// The next action of a computer player wherever a human would press an
// action button (its own turn, a negative balance, the end of an
// intervention): one ViewActionCode bit of the allowed mask.
#include <cstdint>

#include "game/ai/decision.h"

class DefaultDecision : public Decision {
 public:
  static constexpr int kThinkDelayMs = 1000;

  void Reset() override { think_delay_ms_ = kThinkDelayMs; }

  // The action, or 0 while the think time runs (none in an intervention).
  int Decide(int elapsed_ms) override;
  // The answer in an intervention, given at once.
  virtual int DecideIntervention();
  // 128 when pressing the build button is worth it, else 0.
  int DecideBuild();
  // 8 (and the unmortgage direction) while unmortgaging is still tried this
  // turn, else 0.
  int DecideUnmortgage();

  void SetQuestion(bool intervention, uint32_t allowed_mask) {
    intervention_ = intervention;
    allowed_mask_ = allowed_mask;
  }
  uint32_t allowed_mask() const { return allowed_mask_; }
  bool intervention() const { return intervention_; }
  int32_t think_delay_ms() const { return think_delay_ms_; }

 private:
  int DecideNegativeBalance();
  bool Allowed(uint32_t action) const { return (allowed_mask_ & action) != 0; }

  uint32_t allowed_mask_ = 0;
  int32_t think_delay_ms_ = kThinkDelayMs;
  bool intervention_ = false;
};
