#pragma once
// TAnimTask: a task with a due time and an interval on a TClock (none = the
// engine time). Derived classes put their timed work in Animate; its answer
// keeps the task running (true) or finishes it (false).
#include <cstdint>

#include "engine/foundation/task.h"

class TClock;

class TAnimTask : public TTask {
 public:
  static constexpr int32_t kStopped = -1;
  // A task later than this does not replay what it missed.
  static constexpr int32_t kMaxLateMs = 1000;

  // Due at once on the clock (not owned; null = engine time).
  explicit TAnimTask(TClock* clock = nullptr);
  ~TAnimTask() override = default;

  bool Ready(int pass) override;
  // Until the due time; longest when stopped or on a paused clock, 0 (every
  // pass) for a one-shot that stays due.
  uint32_t MsUntilReady(uint32_t longest) const override;
  bool DoTask() override;
  virtual bool Animate() = 0;

  // Due after delay ms, counted from now when relative or stopped, else from
  // the previous due time; repeats every delay ms when repeat is set. With
  // catch_up, a late absolute task replays the intervals it missed (up to a
  // second's worth) in one pass.
  void Start(int32_t delay, bool repeat, bool relative, bool catch_up);
  // Never due again until started, and off the per-frame pass.
  void Stop();
  void SetPerFrame(bool per_frame) { per_frame_ = per_frame; }
  // Now minus the due time; -1 when stopped.
  int32_t TimeSinceDue() const;
  // Moves the task to another clock keeping the time left to (or past) its
  // due time.
  void SetClock(TClock* clock);
  // The clock's time, or the engine time without a clock.
  uint32_t GetTime() const;

  bool IsStopped() const { return due_ == kStopped; }
  bool IsPerFrame() const { return per_frame_; }
  int32_t GetDueTime() const { return due_; }
  int32_t GetInterval() const { return interval_; }
  TClock* GetClock() const { return clock_; }

 private:
  bool per_frame_ = false;
  int32_t due_ = 0;
  int32_t interval_ = 0;
  bool relative_ = false;
  bool catch_up_ = false;
  TClock* clock_ = nullptr;
};
