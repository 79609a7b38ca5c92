#pragma once
// Pay the industry tax (1) or use the tax-dodge card (2).
#include "game/ai/decision.h"

class IndustryTaxDecision : public Decision {
 public:
  static constexpr int kPay = 1;
  static constexpr int kUseTaxDodge = 2;

  void Reset() override {}
  // The card whenever it is held; otherwise paying, when offered.
  int Decide(int elapsed_ms) override;

  void SetChoices(int choices) { choices_ = choices; }
  int choices() const { return choices_; }

 private:
  int choices_ = 0;  // flag 1 paying is offered, flag 2 the card is held
};
