#pragma once
// QMDefaultChoiceCommand: what a player does next in the turn. A human sees
// the allowed actions on the action bar (or, interrupting another's turn,
// the intervention dialog; in debt, the negative-balance dialog as well)
// and may explore the board meanwhile; bankruptcy asks for confirmation. A
// computer player's turn decision answers through the controller's policy,
// which also lets the other computer players ask for an intervention.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/choice_commands.h"
#include "game/rules/choice_policy.h"

class QMGameController;

class QMDefaultChoiceCommand : public DefaultChoiceCommand {
 public:
  static constexpr int kLogResign = 74;
  // Every district and space may be explored.
  static constexpr uint32_t kAllDistricts = 0xFFFFFFFFu;
  static constexpr uint32_t kAllSpaces = 0xFFFFFFFFu;
  // The build button's number, and the pieces of the railroad pool.
  static constexpr int kBuildButton = 7;
  static constexpr int kRailroadPieces = 8;

  QMDefaultChoiceCommand(QMGameController* controller, uint32_t allowed_actions);
  ~QMDefaultChoiceCommand() override;

  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  bool BeginAI() override;
  bool UpdateAI() override;
  bool EndAI() override;
  bool HasAIPhases() const override { return true; }

  // The player interrupts another's turn: only the intervention dialog.
  bool IsInterventionMode() const;

 private:
  void ShowActions();
  void OfferTurnHints();
  void SelectorsOff();

  PresenterFrame frame_;
  // The policy answers a computer player and, every turn, lets the other
  // computer players ask for an intervention.
  ChoicePoll poll_;
};
