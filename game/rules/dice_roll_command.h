#pragma once
// Stores a throw of the dice for the current player. Every throw ends the
// build allowance of the previous one.
#include "game/rules/game_command.h"

class DiceRollCommand : public GameCommand {
 public:
  explicit DiceRollCommand(KestraneController* controller);
  ~DiceRollCommand() override;

  void SetDice(int die1, int die2);
  int GetDie1() const { return die1_; }
  int GetDie2() const { return die2_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int die1_ = 0;
  int die2_ = 0;
};
