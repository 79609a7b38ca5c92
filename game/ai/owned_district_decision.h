#pragma once
// How to meet the rent on another player's district: pay (1), ask for a
// clear-rent deal (2) or use the rent-dodge card (4).
#include "game/ai/decision.h"

class District;

class OwnedDistrictDecision : public Decision {
 public:
  static constexpr int kPayRent = 1;
  static constexpr int kClearRentDeal = 2;
  static constexpr int kUseRentDodge = 4;

  void Reset() override {}
  // Answers at once. The only lasting effect is the clear-rent deal request.
  int Decide(int elapsed_ms) override;

  void SetQuestion(District* district, int choices) {
    district_ = district;
    choices_ = choices;
  }
  District* district() const { return district_; }
  int choices() const { return choices_; }

 private:
  District* district_ = nullptr;
  int choices_ = 0;  // flag 4: the player holds a rent-dodge card
};
