#pragma once
// A computer player's question as a presenter asks it: the controller's
// ComputerChoicePolicy runs the computer phase (begins the AI's decision on
// the first poll, polls it with the frame's game time) and writes the
// answer into the command, exactly as the simulator plays it.
#include "game/presentation/qm_game_controller.h"
#include "game/rules/choice_policy.h"

// One poll of the controller's policy, for a computer seat or a human's
// headless one: true once the policy has answered; false to be asked again
// next frame.
template <class Command>
bool AskPolicy(QMGameController& controller, Command& command, ChoicePoll& poll, bool computer) {
  poll.computer = computer;
  poll.elapsed_ms = controller.GetLastDelta();
  const bool done = controller.GetComputerPolicy().Answer(command, poll);
  poll.first = false;
  return done;
}

// A computer seat's poll; answered at once without a controller.
template <class Command>
bool AskComputerPolicy(QMGameController* controller, Command& command, ChoicePoll& poll) {
  return controller == nullptr || AskPolicy(*controller, command, poll, true);
}
