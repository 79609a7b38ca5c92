#pragma once
// Base of the 37 model commands. Its phases answer at once; Begin, Update and
// End pick the computer-player variant when the current player has a
// computer player and the command has computer phases, otherwise the human
// variant, testing again at every call.
#include "game/rules/command.h"

class GameModel;
class KestraneController;
class Player;

class GameCommand : public Command {
 public:
  GameCommand(KestraneController* controller, bool recordable);
  ~GameCommand() override;

  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  bool BeginAI() override;
  bool UpdateAI() override;
  bool EndAI() override;
  bool Begin() override;
  bool Update() override;
  bool End() override;
  bool HasAIPhases() const override;

  KestraneController* GetGameController() const { return game_controller_; }
  // The controller's model and its current player (nullptr when none).
  GameModel* GetModel() const;
  Player* GetCurrentPlayer() const;

 private:
  bool UseComputerPhases() const;

  KestraneController* game_controller_;
};
