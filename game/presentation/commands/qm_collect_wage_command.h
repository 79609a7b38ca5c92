#pragma once
// The wage presenter: the log line of the wage collected.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/collect_wage_command.h"

class QMGameController;

class QMCollectWageCommand : public CollectWageCommand {
 public:
  static constexpr int kLogWage = 13;
  // The line always states the base wage, whatever the payment that
  // follows.
  static constexpr int kWageShown = 2000;

  explicit QMCollectWageCommand(QMGameController* controller);
  ~QMCollectWageCommand() override;

  bool BeginHuman() override;

 private:
  PresenterFrame frame_;
};
