#pragma once
// Draws the next chance card nobody holds; it becomes the model's current
// chance card.
#include "game/rules/game_command.h"

class ChanceCard;

class DrawChanceCommand : public GameCommand {
 public:
  explicit DrawChanceCommand(KestraneController* controller);
  ~DrawChanceCommand() override;

  // nullptr before Apply (and when every card of the deck is held).
  ChanceCard* GetCard() const { return card_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  ChanceCard* card_ = nullptr;
};
