#pragma once
// QMDiceRollCommand: one throw of the current player's turn on the screen.
// The rules have stored the dice when the phases run: the screen dims, a
// human clicks the dice button (or the dice; a computer player, and a throw
// after a double, go on without a click), the dice roll to the stored faces
// and the log says what the throw means.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/dice_roll_command.h"

class QMGameController;

class QMDiceRollCommand : public DiceRollCommand {
 public:
  // Steps inside the Update phase, in the order 1, 3, 4, 2.
  static constexpr int kShowButton = 1;
  static constexpr int kWaitForRoll = 2;
  static constexpr int kWaitForClick = 3;
  static constexpr int kStartRoll = 4;
  // The dice button and its code.
  static constexpr int kDiceButton = 6;
  static constexpr int kDiceShakeSound = 32;
  static constexpr int kDiceCursor = 3;
  // Log messages.
  static constexpr int kLogRoll = 3;
  static constexpr int kLogDouble = 4;
  static constexpr int kLogDoubleJail = 5;
  static constexpr int kLogInJailDouble = 6;
  static constexpr int kLogInJailNoDouble = 7;
  static constexpr int kLogInJailNoDoubleBail = 9;
  // The prompt's colour (177, 178, 189).
  static inline const TVec4 kPromptColor{177.0f / 255.0f, 178.0f / 255.0f, 189.0f / 255.0f, 1.0f};

  QMDiceRollCommand(QMGameController* controller, int die1, int die2);
  ~QMDiceRollCommand() override;

  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;

  int GetStep() const { return step_; }

 private:
  // A throw after a double of the same turn rolls on its own.
  bool IsFollowUpThrow() const;
  // A human's first throw of the turn waits for a click; others do not.
  bool WaitsForClick() const;

  PresenterFrame frame_;
  int step_ = kShowButton;
};
