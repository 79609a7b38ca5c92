/*
 * Plays a payment as notes flying from one point to another while both players' cash figures are
 * adjusted. Start arms the state, Tick moves the notes, lands those that are done and sends the
 * next, and Draw paints those in flight. The steps are linked by remaining_, the part not yet
 * sent, from which both cash updates are computed.
 */
#include "game/presentation/money_animation_emitter.h"

#include "engine/render/animated_sprite.h"
#include "entity/time_context.h"
#include "game/presentation/animated_sprites.h"
#include "game/presentation/animation_rand.h"
#include "game/view_interfaces/player_view2_interface.h"

namespace {

// A note fades and grows in over the first fifth of its flight and out over
// the last.
constexpr float kFadeInEnd = 0.2f;
constexpr float kFadeOutStart = 0.8f;

}  // namespace

MoneyAnimationEmitter::MoneyAnimationEmitter() = default;
MoneyAnimationEmitter::~MoneyAnimationEmitter() = default;

// Source and target are used until the last note lands, so they must live that long; either may be
// null. The zero countdown lets the first running tick send a note without waiting an interval.
void MoneyAnimationEmitter::Start(PlayerView2Interface* source, PlayerView2Interface* target, int32_t amount,
                                  int32_t interval_ms, const TVec2& from, const TVec2& to, int32_t speed,
                                  int32_t mode) {
  source_ = source;
  target_ = target;
  total_ = remaining_ = amount;
  interval_ = interval_ms;
  from_ = from;
  to_ = to;
  speed_ = speed;
  mode_ = mode;
  countdown_ = 0;
  current_arc_ = 0;
  state_ = kRunning;
}

void MoneyAnimationEmitter::Tick() {
  if (state_ == kFinished) {
    // Idle before the listener hears: it may start the next payment.
    state_ = kIdle;
    if (listener_) listener_->OnNotesDone();
    return;
  }
  if (state_ != kRunning) return;
  const int32_t elapsed = KVTimeContext::Instance()->GetLastElapsed();

  // A landed note leaves the list before anyone hears of it.
  for (size_t i = 0; i < notes_.size();) {
    if (!notes_[i].Update(elapsed)) {
      ++i;
      continue;
    }
    // The sprite is copied because the erase removes its list entry; i stays put, as the next note
    // moves into its place.
    const TSpritePtr note = notes_[i].GetSprite();
    notes_.erase(notes_.begin() + static_cast<std::ptrdiff_t>(i));
    Land(note);
  }

  countdown_ -= elapsed;
  if (countdown_ < 1) {
    // Below 2 the random part would be rand() % 0.
    const int32_t spread = interval_ / 2;
    // An interval of 100 gives a spread of 50, so the next wait is 100 to 149 ms.
    countdown_ = interval_ + (spread > 0 ? AnimationRand() % spread : 0);
    if (remaining_ >= 1) EmitNote(elapsed);
  }
  // The finish is only recorded here; OnNotesDone follows on the next tick.
  if (state_ == kRunning && notes_.empty() && remaining_ < 1) state_ = kFinished;
}

void MoneyAnimationEmitter::EmitNote(int32_t elapsed_ms) {
  const NoteKind* kind = nullptr;
  // The first kind that fits is taken, so the table's order decides which notes a payment is split
  // into.
  for (const NoteKind& k : kNoteKinds) {
    if (k.value <= remaining_) {
      kind = &k;
      break;
    }
  }
  remaining_ = kind ? remaining_ - kind->value : 0;
  if (remaining_ < kSmallestNote) remaining_ = 0;
  // With 300 still to send, the source is set to GetCash() plus 300; at zero it is set to
  // GetCash() itself.
  if (source_ && mode_ != kModeKeepSourceCash) source_->SetCash(source_->GetCash() + remaining_);
  if (!kind) return;

  // Without the note animation the note is a bare sprite that lands at once.
  std::shared_ptr<TAnimatedSprite> sprite = MakeAnimationSprite(kNoteAnimation, from_);
  if (!sprite) sprite = TAnimatedSprite::Create(0);
  sprite->GetDrawParams().matrix.row[2] = TVec3(from_, 1.0f);
  sprite->SetVisible(true);
  sprite->Play(TString("Play") + kind->name);

  AnimationController flight;
  flight.SetSprite(sprite);
  flight.MoveTo(to_);
  flight.SetAlphaIn(kFadeInEnd);
  flight.SetAlphaOut(kFadeOutStart);
  flight.SetScaleIn(kFadeInEnd);
  flight.SetScaleOut(kFadeOutStart);
  // The speed is passed as the flight's duration, so a larger value makes a slower note.
  flight.SetDuration(static_cast<float>(speed_));
  current_arc_ = 0;
  if (arc_range_ > 0) {
    // A minimum of 20 and a range of 30 give 20 to 49, negated about half the time.
    current_arc_ = arc_minimum_ + AnimationRand() % arc_range_;
    if (AnimationRand() % 2 == 1) current_arc_ = -current_arc_;
  }
  flight.SetArc(current_arc_);
  // The landing loop has already run in this tick, so the new note takes its first step here.
  flight.Update(elapsed_ms);

  const bool drawn = sprite->GetAnimatedTexture() != nullptr;
  if (drawn) notes_.push_back(flight);
  // The listener hears of the note before its landing, even when it lands at once.
  if (listener_) listener_->OnNoteEmitted(sprite);
  if (!drawn) Land(sprite);
}

void MoneyAnimationEmitter::Land(const TSpritePtr& note) {
  if (note) note->SetVisible(false);
  if (target_) target_->SetCash(target_->GetCash() - remaining_);
  if (listener_) listener_->OnNoteArrived(note);
}

void MoneyAnimationEmitter::Draw() {
  for (const AnimationController& note : notes_) DrawAtIdentity(note.GetSprite());
}
