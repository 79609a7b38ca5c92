/*
 * The human update waits for no input: whatever actions the base class was given, it resets title
 * and choice and returns true at once.
 */
#include "game/presentation/commands/qm_choose_action_command.h"

#include "game/presentation/qm_game_controller.h"

QMChooseActionCommand::QMChooseActionCommand(QMGameController* controller,
                                             const std::map<std::string, std::string>& actions)
    : ChooseActionCommand(controller, actions) {}

QMChooseActionCommand::~QMChooseActionCommand() = default;

bool QMChooseActionCommand::UpdateHuman() {
  SetTitle("");
  SetChosen("");
  return true;
}
