#pragma once
// Whether a computer player holding the taxi card rides now, and where to:
// the card moves the token up to two spaces back or forward.
//
// Asked through its own operations, not Decide; every call reads the model
// afresh, so the destination is recomputed on every poll.
#include <vector>

#include "game/ai/decision.h"

class District;

class TaxiDecision : public Decision {
 public:
  static constexpr int kUseTaxi = 1;
  static constexpr int kDoNotUseTaxi = 2;

  void Reset() override {}

  // 1 use the taxi card now, 2 do not.
  int DecideUseTaxi();
  // The board position to ride to. Never negative: when no rule applies,
  // the first reachable space in position order is taken, so a ride that
  // was chosen always ends somewhere.
  int ChooseDestination();
  // The first district of the list worth riding to, or nullptr.
  District* ChooseTargetDistrict(const std::vector<District*>& districts);
};
