#pragma once
// Marks where a saved game resumes. Its presentation saves the running game,
// so the checkpoint written here is the one the controller resumes from.
#include "game/rules/game_command.h"

class CheckpointCommand : public GameCommand {
 public:
  explicit CheckpointCommand(KestraneController* controller);
  ~CheckpointCommand() override;

  // A GameModelData::Checkpoint value.
  void SetCheckpoint(int checkpoint) { checkpoint_ = checkpoint; }
  int GetCheckpoint() const { return checkpoint_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int checkpoint_ = 0;
};
