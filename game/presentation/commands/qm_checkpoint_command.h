#pragma once
// The checkpoint presenter: the running game saved to "~SAVE" at the
// points the rules name.
#include <cstdint>

#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/policy_driven.h"

class QMGameController;

// Saves where the controller says (its quick-save file), as the headless
// checkpoint does; a human short of money is offered the mortgage hints
// first. A checkpoint that cannot be written shows the screen's save
// notice.
class QMCheckpointCommand : public PolicyCheckpointCommand {
 public:
  static constexpr int32_t kMortgageHintBelow = 10000;

  QMCheckpointCommand(QMGameController* controller, int checkpoint);
  ~QMCheckpointCommand() override;

  bool BeginHuman() override;

 private:
  PresenterFrame frame_;
};
