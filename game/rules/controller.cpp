#include "game/rules/controller.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "game/rules/command.h"
#include "game/rules/command_listener.h"
#include "game/rules/debug_log.h"

Controller::Controller() = default;

Controller::~Controller() {
  // DisposeCommand is out of reach in a base destructor; commands have
  // virtual destructors, so deleting them here frees them just as well.
  for (Command* command : pending_) delete command;
  pending_.clear();
  finished_.clear();
}

void Controller::Start() {
  run_state_ = kRunRunning;
  stop_flag_ = false;
}

Command* Controller::PostCommand(Command* command) {
  if (command == nullptr) return nullptr;
  // The line is made only for a history entry or a log that writes it: a
  // post is a presenter start, and the formatting cost more than the rest.
  const bool traced = GetDebugLogStream() != nullptr && (GetDebugLogLevelMask() & kLogTrace) != 0;
  const bool recorded = command->IsRecordable();
  const std::string text = traced || recorded ? command->ToString() : std::string();
  if (recorded) history_.push_back(text);
  pending_.push_back(command);
  command->post_number_ = posted_count_++;
  if (!traced) return command;
  char address[2 * sizeof(uintptr_t) + 1];
  std::snprintf(address, sizeof address, "%" PRIxPTR, reinterpret_cast<uintptr_t>(command));
  const std::string line = "> " + text + " (" + address + ") \n";
  Log(kLogTrace, "%s", line.c_str());
  return command;
}

int Controller::ProcessCommands() {
  if (run_state_ != kRunRunning) return run_state_;
  const uint32_t stops_before = stop_count_;
  finished_.clear();
  // Only the commands pending now are stepped; anything posted meanwhile
  // waits for the next call.
  const size_t count = pending_.size();
  for (size_t i = 0; i < count; ++i) {
    Command* command = pending_[i];
    OnCommandStepping(command);
    const int phase = Command::Step(command);
    // A command that stopped the game was disposed with the pending list.
    if (stop_count_ != stops_before) return run_state_;
    OnCommandStepped(command);
    if (phase == kPhaseDone) finished_.push_back(command);
  }
  // A listener may post new commands: they are appended to pending and are
  // first stepped at the next call.
  std::vector<Command*> done;
  done.swap(finished_);
  for (Command* command : done) {
    ++finished_count_;
    if (ICommandListener* listener = command->GetListener()) {
      listener->OnCommandDone(command);
      // The listener stopped the queue: the command and the rest of this
      // batch were disposed with the pending list.
      if (stop_count_ != stops_before) return run_state_;
    }
    pending_.erase(std::remove(pending_.begin(), pending_.end(), command), pending_.end());
    DisposeCommand(command);
  }
  return run_state_;
}

void Controller::OnCommandStepping(Command*) {}
void Controller::OnCommandStepped(Command*) {}

void Controller::Stop() {
  stop_flag_ = true;
  ++stop_count_;
  std::vector<Command*> dropped;
  dropped.swap(pending_);
  finished_.clear();
  for (Command* command : dropped) DisposeCommand(command);
}
