/*
 * Drives a command through its phases. The phase reached is stored in the command, so each call of
 * Step resumes where the last one stopped.
 */
#include "game/rules/command.h"

Command::Command(Controller* controller, bool recordable)
    : controller_(controller), recordable_(recordable) {}

Command::~Command() = default;

std::string Command::ToString() const { return "UNKNOWN_COMMAND"; }

Controller* Command::GetController() const { return controller_; }

bool Command::HasAIPhases() const { return false; }

int Command::Step(Command* command) {
  // Each case falls through to the next once its phase is done, so several
  // phases can pass in one step.
  switch (command->phase_) {
    case kPhaseNew:
      command->phase_ = kPhaseApply;
      [[fallthrough]];
    case kPhaseApply:
      command->Apply();
      // Moved on before Begin is asked, so a Begin that returns false is asked again without a
      // second Apply.
      command->phase_ = kPhaseBegin;
      [[fallthrough]];
    case kPhaseBegin:
      if (!command->Begin()) return command->phase_;
      command->phase_ = kPhaseUpdate;
      [[fallthrough]];
    case kPhaseUpdate:
      // If Begin is done but Update is not, a new command's first step returns 3, and the next
      // step starts here.
      if (!command->Update()) return command->phase_;
      command->phase_ = kPhaseEnd;
      [[fallthrough]];
    case kPhaseEnd:
      if (!command->End()) return command->phase_;
      command->phase_ = kPhaseDone;
      [[fallthrough]];
    // A finished command lands here, so stepping it again does nothing.
    default:
      return command->phase_;
  }
}
