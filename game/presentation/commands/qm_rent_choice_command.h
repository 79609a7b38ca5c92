#pragma once
// QMRentChoiceCommand: the current player stands on another player's
// district and answers the rent. A human sees the rent pop-up beside the
// district card and answers with its pay, deal or rent-dodge button, or
// calls a taxi from the player panel; a computer player's answer comes
// from the controller's policy (the taxi decision first, then the
// owned-district decision). A dodged rent shows its animation and line; a
// paid rent's line is the payment's, which says what was paid.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/choice_commands.h"
#include "game/rules/choice_policy.h"

class QMRentChoiceCommand : public RentChoiceCommand {
 public:
  static constexpr const char* kRentDodgeAnimation = "characters/rentdodge/rentdodge";
  static constexpr int kTaxiSound = 70;
  static constexpr int kRentDodgeSound = 100;
  // A human paying at least these rents through the pop-up.
  static constexpr int kBigRent = 12000;
  static constexpr int kBigRentAchievement = 16;
  static constexpr int kHugeRent = 40000;
  static constexpr int kHugeRentAchievement = 18;

  QMRentChoiceCommand(QMGameController* controller, int offered);
  // Takes the pop-up down when the game is left mid-choice.
  ~QMRentChoiceCommand() override;

  bool HasAIPhases() const override { return true; }
  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  bool UpdateAI() override;

 private:
  // The rent quoted to the player.
  int Rent() const;
  void UnlockRentAchievements() const;
  void ShowRentDodge() const;
  void Hide();

  PresenterFrame frame_;
  ChoicePoll poll_;
  bool shown_ = false;
};
