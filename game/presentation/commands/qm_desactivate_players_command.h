#pragma once
// The presenter of the players who leave the game.
#include <cstdint>

#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/turn_order_commands.h"

class QMGameController;

// The panels and tokens of the players who left go, once the turns run
// (players out before the opening roll is over keep theirs).
class QMDesactivatePlayersCommand : public DesactivatePlayersCommand {
 public:
  QMDesactivatePlayersCommand(QMGameController* controller, uint32_t player_mask);
  ~QMDesactivatePlayersCommand() override;

  bool UpdateHuman() override;

 private:
  PresenterFrame frame_;
};
