#pragma once
// The presenters of the passing of turns: the switch to the next player
// (turn sound, log lines, the glow of the player panels, a computer
// player's pause), a new cycle of turns (the glow moves to the current
// player) and a direct change of the current player. The model has
// already changed when they run.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/choice_policy.h"
#include "game/rules/turn_order_commands.h"

class QMSwitchNextPlayerCommand : public SwitchNextPlayerCommand {
 public:
  static constexpr int kTurnSound = 48;

  explicit QMSwitchNextPlayerCommand(QMGameController* controller);

  bool HasAIPhases() const override { return true; }
  // The switch as the screen shows it; Update and End end at once.
  bool BeginHuman() override;
  // The screen fades in and the switch is shown; then the game holds for
  // the computer player's turn-switch wait.
  bool BeginAI() override;
  bool UpdateAI() override;

 private:
  PresenterFrame frame_;
  ChoicePoll poll_;
};

class QMNewTurnCommand : public NewTurnCommand {
 public:
  explicit QMNewTurnCommand(QMGameController* controller);
  bool BeginHuman() override;

 private:
  PresenterFrame frame_;
};

class QMSetCurrentPlayerCommand : public SetCurrentPlayerCommand {
 public:
  explicit QMSetCurrentPlayerCommand(QMGameController* controller);
  bool BeginHuman() override;

 private:
  PresenterFrame frame_;
};
