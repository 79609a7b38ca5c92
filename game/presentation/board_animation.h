#pragma once
// BoardAnimation: plays a one-shot character animation ("DoAnim") at a
// screen point (a steal, a purchase, a tax or rent dodge, a railroad ride)
// and tells its listener when it has ended. The game screen owns four and
// ticks them; presenters start one and set themselves as the listener.
//
// States: 0 idle, 1 playing, 2 finished (the listener hears of it at the
// next tick). An animation that cannot be loaded finishes at once, so a
// presenter waiting for it never hangs.
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "game/base/tick_listener.h"

class TAnimatedSprite;

class BoardAnimationListener {
 public:
  virtual ~BoardAnimationListener() = default;
  virtual void OnBoardAnimationDone() = 0;
};

class BoardAnimation : public TickListener {
 public:
  static constexpr int kIdle = 0;
  static constexpr int kPlaying = 1;
  static constexpr int kFinished = 2;
  static constexpr const char* kFunction = "DoAnim";

  BoardAnimation();
  ~BoardAnimation() override;
  BoardAnimation(const BoardAnimation&) = delete;
  BoardAnimation& operator=(const BoardAnimation&) = delete;

  // A new sprite of the named animation plays "DoAnim" at the point.
  void Start(const TString& animation, const TVec2& point);
  void Tick() override;
  // The sprite, placed at its point (identity parent, alpha 1).
  void Draw();

  // Not owned; may be null. A listener clears itself when it goes.
  void SetListener(BoardAnimationListener* listener) { listener_ = listener; }
  BoardAnimationListener* GetListener() const { return listener_; }
  int GetState() const { return state_; }
  const TVec2& GetPoint() const { return point_; }
  const std::shared_ptr<TAnimatedSprite>& GetSprite() const { return sprite_; }

 private:
  int state_ = kIdle;
  std::shared_ptr<TAnimatedSprite> sprite_;
  TVec2 point_;
  BoardAnimationListener* listener_ = nullptr;
};
