#pragma once
// QMMoveCommand: after the model has put the current player on the
// destination, it moves the player's token across the board: a walk space
// by space, a glide, or a jump that lifts the token off and drops it on the
// target; a taxi ride first plays the taxi, a railroad ride the train.
// Forward moves over Go show the Go spinner and its log line. A leg whose
// destination is not the final target (the way to Go before an advance
// card's target) lands nowhere and keeps the target highlighted; the last
// leg clears it. No computer phases.
#include <memory>

#include "engine/foundation/vector.h"
#include "engine/render/sprite.h"
#include "game/presentation/animation_controller.h"
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/move_command.h"

class TAnimatedSprite;

class QMMoveCommand : public MoveCommand {
 public:
  enum SubState : int { kTaxiRide = 1, kLiftOff = 2, kStepping = 3, kLanding = 4, kMoveDone = 5 };
  enum Motion : int { kWalk = 0, kJump = 1, kGlide = 2 };

  static constexpr float kWalkSecondsPerSpace = 0.24f;
  static constexpr float kGlideSpacesPerSecond = 15.0f;
  // In space-grid cells; the board turns them into screen offsets.
  static inline const TVec2 kGlideOffset{4.0f, 4.0f};
  static inline const TVec2 kJumpOffset{-1.0f, -1.0f};
  static constexpr const char* kTaxiAnimation = "characters/call_taxi/taxi";
  static constexpr const char* kTrainAnimation = "characters/takintrain/takintrain";
  static constexpr int kTaxiSound = 70;
  // Step sounds, one drawn at random per walked space.
  static constexpr int kStepSounds[8] = {59, 61, 62, 63, 64, 65, 66, 67};
  // Mover animation kinds.
  static constexpr int kMoverIdle = 1;
  static constexpr int kMoverMove = 2;
  static constexpr int kMoverHappy = 3;
  // The Go spinner's kind.
  static constexpr int kGoSpinner = 5;

  explicit QMMoveCommand(QMGameController* controller);
  // Takes its taxi off the screen.
  ~QMMoveCommand() override;

  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;

  int GetSubState() const { return sub_state_; }
  int GetMotion() const { return motion_; }
  int GetWalkPosition() const { return walk_position_; }
  int GetStepsLeft() const { return steps_left_; }

 private:
  bool Backwards() const { return (GetFlags() & kMoveFlagBackward) != 0; }
  bool Lifted() const { return (GetFlags() & kMoveFlagFirstLeg) != 0; }
  int CurrentSeat() const;
  TSpritePtr MoverSprite() const;
  // The screen offset of a cell offset, or none without a board.
  TVec2 ScreenOffset(const TVec2& cells) const;

  void WriteMoveLine(int steps) const;
  void WriteAdvanceLine(const Player& player) const;
  void StartTaxi();
  void DropTaxi();
  void StartLiftOff();
  void StartStep();
  void Step(int32_t elapsed_ms);
  void StepsComplete();
  void StartLanding();
  // True when the tween has finished (or there is none).
  bool AdvanceTween(int32_t elapsed_ms);

  PresenterFrame frame_;
  int sub_state_ = kMoveDone;
  int walk_position_ = 0;
  int steps_left_ = 0;
  int direction_ = 1;
  float step_progress_ = 0.0f;
  TVec2 step_start_;
  TVec2 step_end_;
  TVec2 step_delta_;
  std::shared_ptr<TAnimatedSprite> taxi_;
  AnimationController tween_;
  bool tween_running_ = false;
  int motion_ = kWalk;
};
