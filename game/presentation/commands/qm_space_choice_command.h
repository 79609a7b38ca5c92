#pragma once
// QMSpaceChoiceCommand: the current player picks a board space out of a
// mask, the taxi's destination. A human clicks a lit space on the board or
// cancels with the select-cancel button; a computer player's destination
// comes from the controller's policy (its taxi decision, or a cancel when
// no destination can be reached). The chosen position is the result.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/choice_policy.h"
#include "game/rules/space_choice_command.h"
#include "game/view_interfaces/selector_listeners.h"

class QMSpaceChoiceCommand : public SpaceChoiceCommand, public SpaceSelectorListener {
 public:
  static constexpr int kChoosing = 1;
  static constexpr int kFinished = 2;

  QMSpaceChoiceCommand(QMGameController* controller, uint32_t candidates_low, uint32_t candidates_high, int kind);
  // Leaves the selector and the screen as they were.
  ~QMSpaceChoiceCommand() override;

  bool HasAIPhases() const override { return true; }
  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  bool UpdateAI() override;

  // A click on a space outside the mask, or after the choice, is not used.
  bool OnSpaceClicked(int position) override;

  int GetChoicePhase() const { return phase_; }

 private:
  // Lets go of the selector, the cancel button and the upper text.
  void Release();

  PresenterFrame frame_;
  ChoicePoll poll_;
  int phase_ = kChoosing;
  bool joined_ = false;
};
