#pragma once
// The wage presenter. It writes no line: the payment that follows writes
// the wage line with what was paid, which a stadium owner finds above the
// base wage.
#include "game/rules/collect_wage_command.h"

class QMGameController;

class QMCollectWageCommand : public CollectWageCommand {
 public:
  explicit QMCollectWageCommand(QMGameController* controller);
  ~QMCollectWageCommand() override;

  bool BeginHuman() override { return true; }
};
