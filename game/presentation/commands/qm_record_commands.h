#pragma once
// The presenters with one short phase, the same for every player: the
// checkpoint (the running game saved to "~SAVE"), the wage line, the
// action menu and the players who leave the game.
#include <cstdint>
#include <map>
#include <string>

#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/choice_commands.h"
#include "game/rules/collect_wage_command.h"
#include "game/rules/policy_driven.h"
#include "game/rules/turn_order_commands.h"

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

class QMChooseActionCommand : public ChooseActionCommand {
 public:
  QMChooseActionCommand(QMGameController* controller, const std::map<std::string, std::string>& actions);
  ~QMChooseActionCommand() override;

  bool UpdateHuman() override;
};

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
