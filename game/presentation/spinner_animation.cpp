/*
 * Plays a round frame and a sprite chosen by the space's kind, one after the other, through a
 * chain of states. Start picks both sprites, puts them back to their beginning and sets the first
 * state; Tick handles one state per call and waits there until an animation or the hold has run
 * out; Draw only reads the sprites. Outside Start the two are either both set or both null, and
 * the states that use them are entered only when both are set, so Tick needs no null checks.
 */
#include "game/presentation/spinner_animation.h"

#include "engine/render/animated_sprite.h"
#include "entity/time_context.h"
#include "game/presentation/animated_sprites.h"
#include "game/presentation/game_window.h"

const char* SpinnerAnimation::KindAnimation(int kind) {
  switch (kind) {
    case 1: return "characters/buildpermission_spinner/spinner";
    case 3: return "characters/go2jail_spinner/spinner";
    case 4: return "characters/auction_spinner/spinner";
    case 5: return "characters/passgo_spinner/spinner";
    case 6: return "characters/industrytax_spinner/spinner";
    case 7: return "characters/prisonvisiting_spinner/spinner";
    case 8: return "characters/freeparking_spinner/spinner";
    default: return nullptr;
  }
}

SpinnerAnimation::SpinnerAnimation() = default;
SpinnerAnimation::~SpinnerAnimation() = default;

// A sprite made once and played again: building a sprite's script state
// costs far more than a run of the animation. The scripts of these
// animations keep nothing between runs, so a sprite played again shows
// what a new one would.
std::shared_ptr<TAnimatedSprite> SpinnerAnimation::Reuse(std::shared_ptr<TAnimatedSprite>& kept, const char* animation,
                                                          const TVec2& point) {
  // While nothing is kept, each call tries to make the sprite again, so a failed attempt is not
  // remembered.
  if (!kept) {
    kept = MakeAnimationSprite(animation, point);
    return kept;
  }
  if (GameWindow* screen = GameWindow::GetCurrent()) screen->KeepLoaded(kept->GetAnimatedTexture());
  kept->Stop();
  kept->SetVisible(false);
  kept->SetCurrentFrame(0);
  kept->GetDrawParams().matrix.row[2] = TVec3(point, 1.0f);
  return kept;
}

void SpinnerAnimation::Start(int kind, const TVec2& point) {
  kind_ = kind;
  point_ = point;
  const char* animation = KindAnimation(kind);
  // Only kinds with an animation, 1 and 3 to 8, are used as an index, so a negative or too large
  // kind never reaches the nine entries.
  kind_sprite_ = animation ? Reuse(kind_sprites_[static_cast<size_t>(kind)], animation, point) : nullptr;
  frame_ = kind_sprite_ ? Reuse(frame_kept_, kFrameAnimation, point) : nullptr;
  // The frame is fetched only when the kind has a sprite, so this one test covers both.
  if (!frame_) {
    kind_sprite_.reset();
    state_ = kDone;
    return;
  }
  frame_->SetVisible(true);
  frame_->Play("Show");
  state_ = kFrameShowing;
}

void SpinnerAnimation::Tick() {
  switch (state_) {
    case kFrameShowing:
      if (!HasFinishedPlaying(*frame_)) return;
      frame_->SetVisible(false);
      kind_sprite_->SetVisible(true);
      kind_sprite_->Play("Show");
      state_ = kKindShowing;
      return;
    case kKindShowing:
      if (!HasFinishedPlaying(*kind_sprite_)) return;
      state_ = kHolding;
      hold_ms_ = kHoldMs;
      return;
    case kHolding:
      hold_ms_ -= KVTimeContext::Instance()->GetLastElapsed();
      // With frames of 16 ms, 8 ms are left after 62 ticks and the 63rd, at -8, ends the hold.
      if (hold_ms_ >= 1) return;
      kind_sprite_->Play("Hide");
      state_ = kKindHiding;
      return;
    case kKindHiding:
      if (!HasFinishedPlaying(*kind_sprite_)) return;
      frame_->SetVisible(true);
      kind_sprite_->SetVisible(false);
      frame_->Play("Hide");
      state_ = kFrameHiding;
      return;
    case kFrameHiding:
      if (HasFinishedPlaying(*frame_)) state_ = kHidden;
      return;
    case kHidden:
      frame_->SetVisible(false);
      kind_sprite_->SetVisible(false);
      state_ = kDone;
      return;
    case kDone:
      // Idle before the listener hears: it may start the next spinner.
      state_ = kIdle;
      if (listener_) listener_->OnSpinnerDone();
      return;
    default:
      return;
  }
}

void SpinnerAnimation::Draw() {
  DrawAtIdentity(frame_);
  DrawAtIdentity(kind_sprite_);
}
