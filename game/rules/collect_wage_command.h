#pragma once
// Counts a wage in the player's statistics. The money itself moves by a
// separate payment, whatever the wage paid.
#include "game/rules/game_command.h"

// What the statistics count for every wage.
inline constexpr int kWageStatistic = 2000;

class CollectWageCommand : public GameCommand {
 public:
  explicit CollectWageCommand(KestraneController* controller);
  ~CollectWageCommand() override;
  std::string ToString() const override;
  void Apply() override;
};
