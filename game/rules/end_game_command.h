#pragma once
// Closes a game's statistics: the winner (the one active player left, if
// any), wins, losses or ties, games played and the biggest investor.
#include "game/rules/game_command.h"

class EndGameCommand : public GameCommand {
 public:
  explicit EndGameCommand(KestraneController* controller);
  ~EndGameCommand() override;

  // nullptr when there is no single winner.
  Player* GetWinner() const { return winner_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  Player* winner_ = nullptr;
};
