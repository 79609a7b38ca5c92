/*
 * Runs the mixer on demand under the same mutex that LockMixer takes, until Close turns Render and
 * Skip into no-ops.
 */
#include "engine/platform/fake_audio_device.h"

void TFakeAudioDevice::Render(uint32_t frames) {
  std::lock_guard<std::mutex> hold(lock_);
  if (closed_) return;
  const size_t start = output_.size();
  // The data pointer is taken after this resize, which may move the buffer; 512 stereo frames add
  // 1024 samples.
  output_.resize(start + size_t{frames} * kMixChannels);
  RenderLocked(output_.data() + start, frames);
}

void TFakeAudioDevice::Skip(uint32_t frames) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!closed_) SkipLocked(frames);
}

std::vector<int16_t> TFakeAudioDevice::Output() {
  std::lock_guard<std::mutex> hold(lock_);
  return output_;
}

size_t TFakeAudioDevice::OutputFrames() {
  std::lock_guard<std::mutex> hold(lock_);
  return output_.size() / kMixChannels;
}

void TFakeAudioDevice::Close() {
  std::lock_guard<std::mutex> hold(lock_);
  closed_ = true;
}

bool TFakeAudioDevice::IsClosed() {
  std::lock_guard<std::mutex> hold(lock_);
  return closed_;
}
