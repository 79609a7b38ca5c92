#pragma once
// DiceView: the two dice rolling across the game screen when a player
// throws. Not a window: the game screen builds it, lists it among its input
// listeners (a press on the screen can be the throw) and draws it above its
// windows. The rules throw the dice; the view only animates the faces it is
// given, through the dice animation's "Do1".."Do6" (each ends on its face)
// and "DoIdle".
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "engine/foundation/vector.h"
#include "game/base/input_listener.h"
#include "game/view_interfaces/dice_view_interface.h"

class AnimatedEntity;

class DiceView : public DiceViewInterface, public InputListener {
 public:
  enum Phase : int32_t {
    kIdle = 0,
    kWaitingForThrow = 1,
    kRollRequested = 2,
    kDie1Rolling = 3,
    kBothRolling = 4,
    kRollFinished = 5,
  };
  static constexpr const char* kAnimation = "characters/dice/dice.anm";
  static constexpr uint32_t kDie2DelayMs = 100;
  static constexpr uint32_t kRollSoundMs = 500;
  static constexpr uint32_t kDoubleSoundMs = 2000;
  static constexpr uint32_t kRollEndMs = 2500;
  static constexpr int kFirstRollSound = 28;
  static constexpr int kDoubleSound = 33;

  DiceView();
  ~DiceView() override;

  // DiceViewInterface.
  void WaitForThrow() override;
  bool IsClicked() const override { return clicked_; }
  bool Roll(uint32_t face1, uint32_t face2) override;
  void Update(uint32_t elapsed_ms) override;
  bool IsRollDone() override;

  // InputListener: the first press after WaitForThrow, before the roll
  // starts, is the throw.
  bool OnMouseDown(TPoint point) override;

  void Draw();

  int32_t GetPhase() const { return phase_; }
  // Where die 2 starts for the faces (some pairs would overlap die 1).
  static TVec2 Die2Start(int32_t face1, int32_t face2);
  const std::shared_ptr<AnimatedEntity>& GetDie(int index) const { return index == 0 ? die1_ : die2_; }

 private:
  void StartDie(const std::shared_ptr<AnimatedEntity>& die, const TVec2& position, int32_t face);
  void StepBothRolling(uint32_t elapsed_ms);

  bool clicked_ = false;
  bool roll_sound_played_ = false;
  bool double_sound_played_ = false;
  std::shared_ptr<AnimatedEntity> die1_;
  std::shared_ptr<AnimatedEntity> die2_;
  int32_t phase_ = kIdle;
  uint32_t phase_time_ = 0;
  int32_t face1_ = 0;
  int32_t face2_ = 0;
};
