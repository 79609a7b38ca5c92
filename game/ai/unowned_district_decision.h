#pragma once
// Buy the unowned district the player landed on, or send it to auction.
#include "game/ai/decision.h"

class District;

class UnownedDistrictDecision : public Decision {
 public:
  static constexpr int kBuy = 0;
  static constexpr int kAuction = 1;

  void Reset() override {}
  // Answers at once; never "no answer yet".
  int Decide(int elapsed_ms) override;

  void SetDistrict(District* district) { district_ = district; }
  District* district() const { return district_; }

 private:
  District* district_ = nullptr;
};
