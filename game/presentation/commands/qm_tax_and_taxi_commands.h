#pragma once
// QMIndustryTaxCommand: on an industry-tax space the player pays, uses a
// tax-dodge card (shown by the tax-dodge animation) or calls a taxi from
// the player panel. QMTaxiCommand: while the notice of the space landed on
// is open a human may call a taxi from the panel. A computer player's
// answers come from the controller's policy, exactly as in the simulator.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/choice_commands.h"
#include "game/rules/choice_policy.h"
#include "game/rules/taxi_command.h"

class ChanceViewInterface;
class NoticeDialogInterface;

class QMIndustryTaxCommand : public IndustryTaxCommand {
 public:
  static constexpr const char* kTaxDodgeAnimation = "characters/taxdodge/taxdodge";
  static constexpr int kTaxDodgeAnimationSlot = 3;

  QMIndustryTaxCommand(QMGameController* controller, int offered);
  // Closes the view when the game is left mid-choice.
  ~QMIndustryTaxCommand() override;

  bool HasAIPhases() const override { return true; }
  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  bool UpdateAI() override;

 private:
  // The tax-dodge animation and line of a dodge answer.
  void ShowAnswer(int answer) const;
  void Hide();

  PresenterFrame frame_;
  ChoicePoll poll_;
  bool shown_ = false;
};

class QMTaxiCommand : public TaxiCommand {
 public:
  explicit QMTaxiCommand(QMGameController* controller);
  // Takes the notice down when the game is left with it open.
  ~QMTaxiCommand() override;

  bool HasAIPhases() const override { return true; }
  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  // The policy answers at once.
  bool BeginAI() override;

 private:
  bool PopupClicked() const;
  void HidePopup();

  PresenterFrame frame_;
  ChoicePoll poll_;
  // The notice of the kind, or the chance view for a chance space; none for
  // the kinds that have no notice.
  NoticeDialogInterface* notice_ = nullptr;
  ChanceViewInterface* chance_ = nullptr;
};
