#pragma once
// The action-menu presenter: on the screen it clears the title and the
// choice.
#include <map>
#include <string>

#include "game/rules/choice_commands.h"

class QMGameController;

class QMChooseActionCommand : public ChooseActionCommand {
 public:
  QMChooseActionCommand(QMGameController* controller, const std::map<std::string, std::string>& actions);
  ~QMChooseActionCommand() override;

  bool UpdateHuman() override;
};
