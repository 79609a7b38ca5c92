#pragma once
// Installs a hand-stepped engine time for the length of a test. Atomic:
// threads of the code under test (the sound streaming thread) read it too.
#include <atomic>
#include <cstdint>

#include "engine/foundation/engine_timer.h"

class FakeEngineTime {
 public:
  explicit FakeEngineTime(uint32_t start = 100000) {
    now_ = start;
    SetEngineTimer(&Now);
  }
  ~FakeEngineTime() { SetEngineTimer(nullptr); }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t ms) { now_ = ms; }
  static uint32_t Now() { return now_; }

 private:
  static inline std::atomic<uint32_t> now_{0};
};
