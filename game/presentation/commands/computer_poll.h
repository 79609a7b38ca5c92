#pragma once
// A computer player's question as a presenter asks it: the controller's
// ComputerChoicePolicy runs the computer phase (begins the AI's decision on
// the first poll, polls it with the frame's game time) and writes the
// answer into the command, exactly as the simulator plays it.
#include "game/presentation/qm_game_controller.h"
#include "game/rules/choice_policy.h"

// True once the policy has answered; false to be asked again next frame.
template <class Command>
bool AskComputerPolicy(QMGameController* controller, Command& command, ChoicePoll& poll) {
  if (controller == nullptr) return true;
  poll.computer = true;
  poll.elapsed_ms = controller->GetLastDelta();
  const bool done = controller->GetComputerPolicy().Answer(command, poll);
  poll.first = false;
  return done;
}
