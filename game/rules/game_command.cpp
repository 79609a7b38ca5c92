/*
 * Gives commands a short path to the model and the current player through their controller, and
 * sends each phase to a human or a computer handler. The choice rests on UseComputerPhases, which
 * is asked afresh per phase, so a command that changes the current player midway can begin on one
 * variant and end on the other.
 */
#include "game/rules/game_command.h"

#include "game/rules/game_model.h"
#include "game/rules/kestrane_controller.h"
#include "game/rules/player.h"

GameCommand::GameCommand(KestraneController* controller, bool recordable)
    : Command(controller, recordable), game_controller_(controller) {}

GameCommand::~GameCommand() = default;

bool GameCommand::BeginHuman() { return true; }
bool GameCommand::UpdateHuman() { return true; }
bool GameCommand::EndHuman() { return true; }
bool GameCommand::BeginAI() { return true; }
bool GameCommand::UpdateAI() { return true; }
bool GameCommand::EndAI() { return true; }
bool GameCommand::HasAIPhases() const { return false; }

GameModel* GameCommand::GetModel() const {
  return game_controller_ ? game_controller_->GetModel() : nullptr;
}

Player* GameCommand::GetCurrentPlayer() const {
  GameModel* model = GetModel();
  return model ? model->GetCurrentPlayer() : nullptr;
}

// Without a controller, a model or a current player GetCurrentPlayer gives nullptr, and the human
// phases run.
bool GameCommand::UseComputerPhases() const {
  if (!HasAIPhases()) return false;
  const Player* player = GetCurrentPlayer();
  return player != nullptr && player->IsComputer();
}

bool GameCommand::Begin() { return UseComputerPhases() ? BeginAI() : BeginHuman(); }
bool GameCommand::Update() { return UseComputerPhases() ? UpdateAI() : UpdateHuman(); }
bool GameCommand::End() { return UseComputerPhases() ? EndAI() : EndHuman(); }
