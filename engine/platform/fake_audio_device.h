#pragma once
// A stand-in for the sound card: the test's hand is the clock. Render mixes
// a number of output frames and keeps them, so tests read exactly what would
// have been heard.
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/platform/audio_device.h"

class TFakeAudioDevice : public TAudioDevice {
 public:
  explicit TFakeAudioDevice(uint32_t period_frames = 1024) : TAudioDevice(period_frames) {}

  // Mixes frames more output frames and appends them to the output.
  void Render(uint32_t frames);
  // Plays frames more output frames muted: the voices move on as if heard,
  // nothing is mixed or kept (long runs whose sound nobody reads).
  void Skip(uint32_t frames);
  // Every sample rendered so far (44100 Hz stereo, interleaved).
  std::vector<int16_t> Output();
  size_t OutputFrames();

  void Close() override;
  bool IsClosed();

 protected:
  void LockMixer() override { lock_.lock(); }
  void UnlockMixer() override { lock_.unlock(); }

 private:
  std::mutex lock_;
  std::vector<int16_t> output_;
  bool closed_ = false;
};
