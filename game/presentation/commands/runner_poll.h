#pragma once
// One frame of the auction's or the deal's runner, which the controller's
// ComputerChoicePolicy keeps for the command, exactly as the simulator
// polls it. The presenter is the runner's seat for the humans: the runner
// takes its seat when it is made, at the first poll, so the policy's seat
// is the presenter for that moment only and never outlives it.
#include "game/ai/ai.h"
#include "game/ai/computer_choice_policy.h"
#include "game/ai/human_seat.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/choice_policy.h"

// True once the runner has written the command's result.
template <class ModelCommand>
bool PollRunner(QMGameController& controller, ModelCommand& command, ChoicePoll& poll, HumanSeat& seat) {
  ComputerChoicePolicy& policy = controller.GetComputerPolicy();
  HumanSeat* previous = policy.GetHumanSeat();
  if (poll.first) {
    policy.SetHumanSeat(&seat);
    poll.computer = ComputerPlayerOf(command.GetCurrentPlayer()) != nullptr;
  }
  poll.elapsed_ms = controller.GetLastDelta();
  const bool done = policy.Answer(command, poll);
  policy.SetHumanSeat(previous);
  poll.first = false;
  return done;
}
