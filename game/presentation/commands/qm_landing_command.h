#pragma once
// QMLandingCommand: the token has come to rest on a space. It shows the
// game window's event spinner over the token (waiting while an earlier
// spinner still runs), writes the landing lines of the game log, plays the
// landing sound, offers the space's first-time hints to a human and makes
// the token cheer or sulk. No computer phases: a computer player's landing
// shows the same, without the hints.
#include "game/presentation/commands/presenter_frame.h"
#include "game/presentation/spinner_animation.h"
#include "game/rules/move_command.h"

class QMLandingCommand : public LandingCommand, public SpinnerAnimationListener {
 public:
  // Space types.
  enum Kind : int {
    kDistrict = 0,
    kPlanningPermission = 1,
    kChance = 2,
    kGoToJail = 3,
    kAuction = 4,
    kGo = 5,
    kIndustryTax = 6,
    kJail = 7,
    kFreeParking = 8,
  };
  // Wait states.
  static constexpr int kNotStarted = 0;
  static constexpr int kWaitingForSpinner = 1;
  static constexpr int kSpinnerRunning = 2;
  static constexpr int kLanded = 3;
  // A human who has passed Go this often unlocks it at a spinner's start.
  static constexpr int kPassGoAchievement = 6;
  static constexpr int kPassGoAchievementCount = 10;

  QMLandingCommand(QMGameController* controller, int kind);
  // Leaves the spinner's listener slot.
  ~QMLandingCommand() override;

  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  void OnSpinnerDone() override { wait_state_ = kLanded; }

  int GetLandingKind() const { return kind_; }
  int GetWaitState() const { return wait_state_; }

 private:
  void OfferDistrictHint(const Player& player) const;
  void StartSpinner();
  void ShowLanding(Player* player) const;
  SpinnerAnimation* Spinner() const;
  void LeaveSpinner() const;

  PresenterFrame frame_;
  int kind_;
  int wait_state_ = kNotStarted;
};
