#pragma once
// QMAddRailroadCommand: a railroad laid on a district: its icon beside the
// district's space, sound 10 and the game-log line. The same for every
// player, within the frame.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/add_railroad_command.h"

class QMAddRailroadCommand : public AddRailroadCommand {
 public:
  static constexpr int kRailroadSound = 10;
  static constexpr int kRailroadLogLine = 43;

  QMAddRailroadCommand(QMGameController* controller, int district_id, bool free);

  bool UpdateHuman() override;

 private:
  PresenterFrame frame_;
};
