#pragma once
// MoneyAnimationEmitter: shows a payment as a stream of bank notes flying
// from one screen point to another, the amount split into note values,
// while the payer's panel counts its cash down and the payee's counts up as
// the notes leave and arrive. The game screen owns one and ticks it; the
// payment presenter starts it and waits through MoneyAnimationListener.
//
// States: 0 idle, 1 running, 2 finished (the listener hears of it at the
// next tick). Amounts are in thousands; the smallest note is 10, and a
// remainder below it is dropped rather than left to keep the emitter
// running. The notes' arcs and spacing draw from the engine's generator,
// never the game's.
//
// Announcements come last in each step, after the panels are set, so a
// listener may start the next payment from any of them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/vector.h"
#include "engine/render/sprite.h"
#include "game/base/tick_listener.h"
#include "game/presentation/animation_controller.h"

class PlayerView2Interface;

class MoneyAnimationListener {
 public:
  virtual ~MoneyAnimationListener() = default;
  virtual void OnNoteEmitted(const TSpritePtr& note) = 0;
  virtual void OnNoteArrived(const TSpritePtr& note) = 0;
  virtual void OnNotesDone() = 0;
};

class MoneyAnimationEmitter : public TickListener {
 public:
  static constexpr int kIdle = 0;
  static constexpr int kRunning = 1;
  static constexpr int kFinished = 2;
  // Mode 1 leaves the payer's shown cash alone.
  static constexpr int32_t kModeKeepSourceCash = 1;
  static constexpr const char* kNoteAnimation = "characters/bills/bill";

  struct NoteKind {
    int32_t value;     // thousands
    const char* name;  // the animation plays "Play" + name
  };
  // Largest first.
  static constexpr NoteKind kNoteKinds[] = {{5000, "5M"}, {1000, "1M"}, {500, "500K"}, {200, "200K"},
                                            {100, "100K"}, {50, "50K"},  {10, "10K"}};
  static constexpr int32_t kSmallestNote = 10;

  MoneyAnimationEmitter();
  ~MoneyAnimationEmitter() override;
  MoneyAnimationEmitter(const MoneyAnimationEmitter&) = delete;
  MoneyAnimationEmitter& operator=(const MoneyAnimationEmitter&) = delete;

  // Panels may be null (the bank). Notes leave every interval to one and a
  // half intervals and fly at speed pixels per second.
  void Start(PlayerView2Interface* source, PlayerView2Interface* target, int32_t amount, int32_t interval_ms,
             const TVec2& from, const TVec2& to, int32_t speed, int32_t mode);
  // Steps by the game clock's last frame time (KVTimeContext).
  void Tick() override;
  // Every note in flight where it stands.
  void Draw();

  // The curve of the notes: each one arcs by minimum + a random part below
  // range, up or down at random; a range of 0 flies straight.
  void SetArc(int32_t minimum, int32_t range) {
    arc_minimum_ = minimum;
    arc_range_ = range;
  }
  int32_t GetArcMinimum() const { return arc_minimum_; }
  int32_t GetArcRange() const { return arc_range_; }
  int32_t GetCurrentArc() const { return current_arc_; }

  // Not owned; may be null. A listener clears itself when it goes.
  void SetListener(MoneyAnimationListener* listener) { listener_ = listener; }
  MoneyAnimationListener* GetListener() const { return listener_; }

  int GetState() const { return state_; }
  int32_t GetTotal() const { return total_; }
  int32_t GetRemaining() const { return remaining_; }
  int32_t GetCountdown() const { return countdown_; }
  const std::vector<AnimationController>& GetNotesInFlight() const { return notes_; }

 private:
  void EmitNote(int32_t elapsed_ms);
  // The note has reached the target: it hides and the payee's panel counts.
  void Land(const TSpritePtr& note);

  std::vector<AnimationController> notes_;
  int32_t countdown_ = 0;
  int32_t total_ = 0;
  int32_t remaining_ = 0;
  int32_t interval_ = 0;
  int32_t speed_ = 0;
  int32_t arc_minimum_ = 0;
  int32_t arc_range_ = 0;
  MoneyAnimationListener* listener_ = nullptr;
  TVec2 from_;
  TVec2 to_;
  int state_ = kIdle;
  PlayerView2Interface* source_ = nullptr;
  PlayerView2Interface* target_ = nullptr;
  int32_t current_arc_ = 0;
  int32_t mode_ = 0;
};
