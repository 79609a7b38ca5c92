#pragma once
// Whether a computer player interrupts another player's turn: it never does.
#include "game/ai/decision.h"

class InterventionDecision : public Decision {
 public:
  void Reset() override {}
  bool WantsToIntervene() const { return false; }
};
