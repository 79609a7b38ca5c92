/*
 * Runs one sprite through three states: Start makes and plays it, and Tick watches for its end,
 * hides it and calls the listener one tick later, so that even a failed load is reported from Tick
 * and not from inside Start.
 */
#include "game/presentation/board_animation.h"

#include "engine/render/animated_sprite.h"
#include "game/presentation/animated_sprites.h"

BoardAnimation::BoardAnimation() = default;
BoardAnimation::~BoardAnimation() = default;

void BoardAnimation::Start(const TString& animation, const TVec2& point) {
  point_ = point;
  sprite_ = MakeAnimationSprite(animation, point);
  if (!sprite_) {
    state_ = kFinished;
    return;
  }
  sprite_->SetVisible(true);
  sprite_->Play(kFunction);
  state_ = kPlaying;
}

void BoardAnimation::Tick() {
  if (state_ == kPlaying) {
    if (sprite_ && !HasFinishedPlaying(*sprite_)) return;
    if (sprite_) sprite_->SetVisible(false);
    state_ = kFinished;
  } else if (state_ == kFinished) {
    // Idle before the listener hears: it may start the next animation.
    state_ = kIdle;
    if (listener_) listener_->OnBoardAnimationDone();
  }
}

void BoardAnimation::Draw() { DrawAtIdentity(sprite_); }
