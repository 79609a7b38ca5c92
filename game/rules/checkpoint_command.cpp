/*
 * Writes the number given to SetCheckpoint into the model's data when the command is applied.
 */
#include "game/rules/checkpoint_command.h"

#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "gen_src/GameModelData.pb.h"

CheckpointCommand::CheckpointCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
CheckpointCommand::~CheckpointCommand() = default;

std::string CheckpointCommand::ToString() const { return "CHECKPOINT_COMMAND"; }

void CheckpointCommand::Apply() {
  GameModel* model = GetModel();
  if (model == nullptr) return;
  // Checked before the cast because the setter takes any int; a number outside the enum is logged
  // and the old checkpoint stays.
  if (!GameModelData::Checkpoint_IsValid(checkpoint_)) {
    Log(kLogError, "CheckpointCommand: no checkpoint %d", checkpoint_);
    return;
  }
  model->GetData()->set_checkpoint(static_cast<GameModelData::Checkpoint>(checkpoint_));
}
