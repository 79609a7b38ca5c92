#include "game/presentation/commands/qm_collect_wage_command.h"

#include "game/presentation/qm_game_controller.h"

QMCollectWageCommand::QMCollectWageCommand(QMGameController* controller)
    : CollectWageCommand(controller), frame_(controller) {}

QMCollectWageCommand::~QMCollectWageCommand() = default;

bool QMCollectWageCommand::BeginHuman() {
  frame_.WriteLogLine(kLogWage, GetCurrentPlayer(), {kWageShown});
  return true;
}
