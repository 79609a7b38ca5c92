#pragma once
// What to do about jail: kinds 0 to 3 follow the jail command being shown
// (1 into jail, 2 out of jail, 3 one more turn inside; 0 a visit), kind 4 is
// the in-jail choice at the start of a turn: pay the bail (1), throw for
// doubles (2) or use the get-out-of-jail card (4).
#include <cstdint>

#include "game/ai/decision.h"

class JailDecision : public Decision {
 public:
  static constexpr int kThinkDelayMs = 1000;
  static constexpr int kPayBail = 1;
  static constexpr int kThrowDoubles = 2;
  static constexpr int kUseCard = 4;
  static constexpr int kGoOn = 8;
  static constexpr int kInJailChoice = 4;  // the kind of the in-jail choice

  void Reset() override { think_delay_ms_ = kThinkDelayMs; }
  // Kinds 0 and 1 answer 8 once the think time is used up and 0 before;
  // kind 2 answers 8 at once; kind 4 answers at once; others 0.
  int Decide(int elapsed_ms) override;
  int DecideInJail();

  void SetQuestion(int kind, int choices) {
    kind_ = kind;
    choices_ = choices;
  }
  void SetThinkDelay(int32_t delay_ms) { think_delay_ms_ = delay_ms; }
  int kind() const { return kind_; }
  int choices() const { return choices_; }
  int32_t think_delay_ms() const { return think_delay_ms_; }

 private:
  int choices_ = 0;  // flag 4: the player holds a get-out-of-jail card
  int kind_ = 0;
  int32_t think_delay_ms_ = kThinkDelayMs;
};
