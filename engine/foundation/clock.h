#pragma once
// TClock: a pausable millisecond clock over the engine time. It starts paused
// and never started; the first Start starts it at 0. Modal windows and
// scripts run their timed tasks on clocks of their own so that pausing the
// clock pauses the tasks.
#include <cstdint>

class TClock {
 public:
  TClock() = default;
  virtual ~TClock() = default;

  // While paused, the frozen value; otherwise the time since the last
  // SetTime, less the time spent paused since.
  uint32_t GetTime() const;
  // The clock now reads ms; the paused total starts again at 0.
  void SetTime(uint32_t ms);
  // Runs the clock. 0 when it was running or on the first start (which sets
  // the time to 0); on a resume, the span it was paused.
  uint32_t Start();
  // Freezes the time; true when the clock was paused already.
  bool Pause();
  // Time 0, paused.
  void Stop();

  bool IsPaused() const { return paused_; }
  bool IsStarted() const { return started_; }

 private:
  uint32_t RunningTime() const;

  bool paused_ = true;
  bool started_ = false;
  uint32_t base_ = 0;
  uint32_t start_value_ = 0;
  uint32_t frozen_ = 0;
  uint32_t total_paused_ = 0;
};
