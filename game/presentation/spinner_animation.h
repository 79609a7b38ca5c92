#pragma once
// SpinnerAnimation: the event spinner of a board space. A round frame spins
// in, gives way to the space's own animation, which shows for a second of
// the game clock, and the frame spins out again; then the listener hears
// that the spinner has ended. The game screen owns one and ticks it; the
// landing and move presenters start it.
//
// States, one step per tick:
//   1 the frame spins in ("Show")        -> the space's sprite plays "Show"
//   2 the space's sprite shows itself    -> hold 1000 ms
//   3 holding                            -> the space's sprite plays "Hide"
//   4 the space's sprite hides itself    -> the frame plays "Hide"
//   5 the frame spins out                -> 6
//   6 both sprites hide                  -> 7
//   7 the listener is told               -> 0 idle
// Districts (0), chance (2) and kinds outside 0..8 have no spinner, and
// neither does a space whose animations cannot be loaded: they go to 7 and
// end at the next tick without showing anything.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/foundation/vector.h"
#include "game/base/tick_listener.h"

class TAnimatedSprite;

class SpinnerAnimationListener {
 public:
  virtual ~SpinnerAnimationListener() = default;
  virtual void OnSpinnerDone() = 0;
};

class SpinnerAnimation : public TickListener {
 public:
  static constexpr int kIdle = 0;
  static constexpr int kFrameShowing = 1;
  static constexpr int kKindShowing = 2;
  static constexpr int kHolding = 3;
  static constexpr int kKindHiding = 4;
  static constexpr int kFrameHiding = 5;
  static constexpr int kHidden = 6;
  static constexpr int kDone = 7;
  static constexpr int32_t kHoldMs = 1000;
  static constexpr const char* kFrameAnimation = "characters/generic_spinner/spinner";

  // The spinner animation of a board space type; null for types without one.
  static const char* KindAnimation(int kind);

  SpinnerAnimation();
  ~SpinnerAnimation() override;
  SpinnerAnimation(const SpinnerAnimation&) = delete;
  SpinnerAnimation& operator=(const SpinnerAnimation&) = delete;

  // The spinner of the space type (0..8) at the screen point.
  void Start(int kind, const TVec2& point);
  // Steps by the game clock's last frame time (KVTimeContext).
  void Tick() override;
  // The frame and the space's sprite where they stand (hidden ones draw
  // nothing).
  void Draw();

  // Not owned; may be null. A listener clears itself when it goes.
  void SetListener(SpinnerAnimationListener* listener) { listener_ = listener; }
  SpinnerAnimationListener* GetListener() const { return listener_; }
  int GetState() const { return state_; }
  int GetKind() const { return kind_; }
  int32_t GetHoldTimer() const { return hold_ms_; }
  const TVec2& GetPoint() const { return point_; }
  const std::shared_ptr<TAnimatedSprite>& GetFrameSprite() const { return frame_; }
  const std::shared_ptr<TAnimatedSprite>& GetKindSprite() const { return kind_sprite_; }

 private:
  static constexpr int kKindCount = 9;

  // The kept sprite, made on first use, hidden and stopped at the point.
  static std::shared_ptr<TAnimatedSprite> Reuse(std::shared_ptr<TAnimatedSprite>& kept, const char* animation,
                                                const TVec2& point);

  int kind_ = 0;
  int state_ = kIdle;
  std::shared_ptr<TAnimatedSprite> frame_;
  std::shared_ptr<TAnimatedSprite> kind_sprite_;
  // The sprites made so far, played again by later starts.
  std::shared_ptr<TAnimatedSprite> frame_kept_;
  std::array<std::shared_ptr<TAnimatedSprite>, kKindCount> kind_sprites_;
  int32_t hold_ms_ = 0;
  TVec2 point_;
  SpinnerAnimationListener* listener_ = nullptr;
};
