#pragma once
// The jail presenters. QMJailChoiceCommand: a jailed player pays the bail,
// tries for doubles or uses a get-out-of-jail card, in the jail view or by
// the computer player's jail decision. QMJailCommand: the visit and the
// going in with their pop-ups and sounds, the line of every player who goes
// in (written here, once no taxi has taken the player away), the prison
// icon of the player panel and the taxi button while visiting (the dice
// roll's line tells a failed attempt, the payment the bail). A computer
// player's answers come from the controller's policy, exactly as in the
// simulator; its jail command ends in its first update.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/choice_commands.h"
#include "game/rules/choice_policy.h"
#include "game/rules/jail_command.h"

class NoticeDialogInterface;

class QMJailChoiceCommand : public JailChoiceCommand {
 public:
  // Turns a player may spend in jail.
  static constexpr int kJailTurns = 3;

  QMJailChoiceCommand(QMGameController* controller, int offered);
  // Closes the jail view when the game is left mid-choice.
  ~QMJailChoiceCommand() override;

  bool HasAIPhases() const override { return true; }
  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool UpdateAI() override;

 private:
  // The line of the answer: the card's (the bail's payment and the throw
  // tell the others).
  void WriteAnswerLine(int answer) const;

  PresenterFrame frame_;
  ChoicePoll poll_;
  bool open_ = false;
};

class QMJailCommand : public JailCommand {
 public:
  static constexpr int kGoToJailSound = 35;
  static constexpr int kReleasedSound = 57;

  explicit QMJailCommand(QMGameController* controller);
  // Takes the pop-up down when the game is left with it open.
  ~QMJailCommand() override;

  bool HasAIPhases() const override { return true; }
  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  bool BeginAI() override;
  bool UpdateAI() override;
  bool EndAI() override { return EndHuman(); }

 private:
  void WriteLine() const;
  void HidePopup();

  PresenterFrame frame_;
  ChoicePoll poll_;
  NoticeDialogInterface* popup_ = nullptr;
};
