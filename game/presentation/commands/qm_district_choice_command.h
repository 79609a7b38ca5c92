#pragma once
// QMDistrictChoiceCommand: the current player picks a district (for a
// mortgage, a set of them) out of a mask. A human picks on the board: the
// candidates are lit by the district selector, the upper text says what to
// pick, hovering tells the cost of removing a bonus or a hazard, and some
// kinds ask for confirmation in the generic dialog; the mortgage kind
// toggles banners and sums the mortgage view's value. A computer player's
// answer comes from the controller's policy (the taxi first for some
// kinds). The chosen ids stay in the result list; a cancel or a taxi in the
// command's flags. A stolen district shows the steal animation.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/building.h"
#include "game/rules/choice_policy.h"
#include "game/rules/district_choice_command.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/view_interfaces/selector_listeners.h"

class QMDistrictChoiceCommand : public DistrictChoiceCommand,
                                public DistrictSelectorListener,
                                public GenericDialogListener {
 public:
  static constexpr int kChoosing = 1;
  static constexpr int kFinished = 2;
  static constexpr const char* kStealAnimation = "characters/steal/steal";
  // A hazard's removal cost is its factor times this (thousands).
  static constexpr int kHazardRemovalUnit = Building::kHazardRemovalUnit;
  static constexpr int kBannerDownSound = 58;
  static constexpr int kBannerUpSound = 72;
  // The mortgage view's answers.
  static constexpr int kMortgageAccepted = 2;
  static constexpr int kMortgageCancelled = 3;

  QMDistrictChoiceCommand(QMGameController* controller, uint32_t candidate_mask, int kind);
  // Leaves the selector, the dialog and the screen as they were.
  ~QMDistrictChoiceCommand() override;

  bool HasAIPhases() const override { return true; }
  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  bool UpdateAI() override;
  bool EndAI() override;

  bool OnDistrictClicked(int district_id) override;
  bool OnDistrictHovered(int district_id) override;
  bool OnDistrictLeft(int district_id) override;
  void OnDialogResult(int button) override;

  int GetChoicePhase() const { return phase_; }
  // The cancel button's place for the kind; 0 for none.
  static int CancelPlacement(int kind);
  // The upper text of the kind.
  static const char* UpperTextKey(int kind);

 private:
  District* FindDistrict(int district_id) const;
  int HazardRemovalCost(const District& district) const;
  void ApplyChoice(int district_id);
  void ToggleMortgage(District& district);
  void ShowMortgageValue() const;
  void RestoreBanners() const;
  // Phase 2's tidying of the board and the texts.
  void EndChoosing() const;
  // Lets go of the selector, the dialog and the panels.
  void Release();
  void PlaySteal() const;

  PresenterFrame frame_;
  ChoicePoll poll_;
  int phase_ = kChoosing;
  int last_clicked_ = -1;
  // The dialog up is the spending confirmation that follows the price of a
  // hazard's clearing, not the price itself.
  bool spending_asked_ = false;
  bool joined_ = false;
  // The chance card's instruction the lower banner held as the choice
  // began, which then stands for the choice's own.
  TString asked_;
};
