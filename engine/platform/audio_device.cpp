/*
 * Keeps sound voices that a mixer reads while other code creates, fills, starts and stops them.
 * Two lists run in step: voices_ owns the samples and handles, mix_ holds what the mixer needs,
 * and one index serves both. The voice calls take the mixer lock through Hold, while RenderLocked
 * and SkipLocked take none and rely on their caller for it. A handle that is not found makes a
 * call fail without changing anything.
 */
#include "engine/platform/audio_device.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

// Holds the mixer lock for a scope, early returns included. A copy would unlock twice, so copying
// is deleted.
class TAudioDevice::Hold {
 public:
  explicit Hold(TAudioDevice* device) : device_(device) { device_->LockMixer(); }
  ~Hold() { device_->UnlockMixer(); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  TAudioDevice* device_;
};

// The index is good only while the lock is held, because destroying a voice shifts those after it.
int TAudioDevice::Find(TVoiceHandle voice) const {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].handle == voice) return static_cast<int>(i);
  return -1;
}

uint32_t TAudioDevice::LeadBytes(const TMixVoice& mix, const Voice& voice) const {
  // One device period of output, in the voice's own frames, rounded up.
  const uint64_t frames = (uint64_t{period_frames_} * static_cast<uint64_t>(mix.rate) + kMixRate - 1) / kMixRate;
  return static_cast<uint32_t>(frames * voice.block_align);
}

TVoiceHandle TAudioDevice::CreateVoice(int32_t rate, int32_t channels, uint32_t bytes) {
  if ((channels != 1 && channels != 2) || rate <= 0) return 0;
  const uint32_t block_align = static_cast<uint32_t>(channels) * 2;
  // Bytes that do not fill a frame are dropped: 7 bytes of stereo, at 4 per frame, give one frame.
  const uint32_t frames = bytes / block_align;
  if (frames == 0) return 0;
  // Zeroed: a voice played before it is written is silent.
  std::unique_ptr<int16_t[]> samples(new (std::nothrow) int16_t[size_t{frames} * channels]());
  if (!samples) return 0;
  TMixVoice mix;
  // This pointer stays valid when voices_ grows or shifts, since only the owner moves and not the
  // array.
  mix.samples = samples.get();
  mix.frames = frames;
  mix.channels = channels;
  mix.rate = rate;
  Hold hold(this);
  const TVoiceHandle handle = next_handle_++;
  // 0 means failure, so the counter skips it on wrapping round.
  if (next_handle_ == 0) next_handle_ = 1;
  voices_.push_back(Voice{handle, std::move(samples), frames * block_align, block_align});
  mix_.push_back(mix);
  return handle;
}

void TAudioDevice::DestroyVoice(TVoiceHandle voice) {
  std::unique_ptr<int16_t[]> samples;
  {
    Hold hold(this);
    const int i = Find(voice);
    if (i < 0) return;
    samples = std::move(voices_[i].samples);
    voices_.erase(voices_.begin() + i);
    mix_.erase(mix_.begin() + i);
  }
  // Freed outside the lock, once the mix can no longer reach it.
}

bool TAudioDevice::WriteVoice(TVoiceHandle voice, uint32_t offset, const void* data, uint32_t count) {
  Hold hold(this);
  const int i = Find(voice);
  // The offset is checked first so that the subtraction cannot wrap. With 100 bytes and offset 90,
  // a count of 20 exceeds the 10 left and is refused.
  if (i < 0 || offset > voices_[i].bytes || count > voices_[i].bytes - offset) return false;
  std::memcpy(reinterpret_cast<uint8_t*>(voices_[i].samples.get()) + offset, data, count);
  return true;
}

bool TAudioDevice::PlayVoice(TVoiceHandle voice, bool looping) {
  Hold hold(this);
  const int i = Find(voice);
  if (i < 0) return false;
  mix_[i].looping = looping;
  // The position is left alone, so a stopped voice goes on from where it was.
  mix_[i].playing = true;
  return true;
}

bool TAudioDevice::StopVoice(TVoiceHandle voice) {
  Hold hold(this);
  const int i = Find(voice);
  if (i < 0) return false;
  mix_[i].playing = false;
  return true;
}

bool TAudioDevice::GetVoiceCursors(TVoiceHandle voice, uint32_t* play, uint32_t* write) {
  Hold hold(this);
  const int i = Find(voice);
  if (i < 0) return false;
  const TMixVoice& mix = mix_[i];
  const Voice& v = voices_[i];
  // The upper 32 bits of the position count whole frames; the fraction below them is dropped.
  const uint32_t frame = static_cast<uint32_t>(mix.position >> 32);
  const uint32_t play_bytes = frame * v.block_align;
  uint32_t write_bytes;
  if (frame >= mix.frames) {
    write_bytes = play_bytes;  // a one-shot voice that has played out
  } else if (mix.looping) {
    // The write cursor wraps in a loop and stops at the end otherwise: with 1000 bytes, play at
    // 900 and a lead of 200, it is 100 here and 1000 below.
    write_bytes = static_cast<uint32_t>((uint64_t{play_bytes} + LeadBytes(mix, v)) % v.bytes);
  } else {
    write_bytes = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{play_bytes} + LeadBytes(mix, v), v.bytes));
  }
  if (play) *play = play_bytes;
  if (write) *write = write_bytes;
  return true;
}

bool TAudioDevice::SetVoiceVolume(TVoiceHandle voice, int32_t hundredths_db) {
  Hold hold(this);
  const int i = Find(voice);
  if (i < 0) return false;
  mix_[i].gain = GainOfHundredthsDb(hundredths_db);
  return true;
}

bool TAudioDevice::IsVoicePlaying(TVoiceHandle voice) {
  Hold hold(this);
  const int i = Find(voice);
  return i >= 0 && mix_[i].playing;
}

uint64_t TAudioDevice::RenderedFrames() {
  Hold hold(this);
  return rendered_frames_;
}

void TAudioDevice::RenderLocked(int16_t* out, uint32_t frames) {
  MixVoices(mix_.data(), mix_.size(), frames, out);
  rendered_frames_ += frames;
}

// Moves the voices on without producing output, and counts the frames as if they had been
// rendered.
void TAudioDevice::SkipLocked(uint32_t frames) {
  AdvanceVoices(mix_.data(), mix_.size(), frames);
  rendered_frames_ += frames;
}
