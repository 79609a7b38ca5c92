/*
 * Passes the controller on to the rules' wage command and adds no state of its own.
 */
#include "game/presentation/commands/qm_collect_wage_command.h"

#include "game/presentation/qm_game_controller.h"

QMCollectWageCommand::QMCollectWageCommand(QMGameController* controller) : CollectWageCommand(controller) {}

QMCollectWageCommand::~QMCollectWageCommand() = default;
