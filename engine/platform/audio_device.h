#pragma once
// TAudioDevice: the sound output the engine's streams play through, in the
// shape of a primary buffer with virtual secondary buffers ("voices").
//
// A voice has its own bytes of 16-bit PCM in its own format, plays them
// looping or once, and reports a play cursor and a write cursor one device
// period ahead of it (the bytes between them are committed to be heard); its
// volume is in hundredths of a decibel. A one-shot voice stops at its end
// with both cursors on the end.
//
// Every voice operation takes the mixer's short lock, which the back end
// also holds while it mixes, so a voice never changes half-way through a
// mix; callers do their slow work (decoding) before they commit bytes. The
// back end's output (SDL's callback, or a test's hand) calls Render.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/audio_mixer.h"

// 0 is no voice.
using TVoiceHandle = uint32_t;

class TAudioDevice {
 public:
  virtual ~TAudioDevice() = default;
  TAudioDevice(const TAudioDevice&) = delete;
  TAudioDevice& operator=(const TAudioDevice&) = delete;

  // A silent, stopped voice of bytes (cut to whole frames); 0 when the
  // format is not 1 or 2 channels at a positive rate or bytes holds no frame.
  TVoiceHandle CreateVoice(int32_t rate, int32_t channels, uint32_t bytes);
  // Takes the voice out of the mix, then frees its bytes.
  void DestroyVoice(TVoiceHandle voice);
  // Copies count bytes to offset; false when they do not fit.
  bool WriteVoice(TVoiceHandle voice, uint32_t offset, const void* data, uint32_t count);
  // Plays from the play cursor.
  bool PlayVoice(TVoiceHandle voice, bool looping);
  bool StopVoice(TVoiceHandle voice);
  bool GetVoiceCursors(TVoiceHandle voice, uint32_t* play, uint32_t* write);
  bool SetVoiceVolume(TVoiceHandle voice, int32_t hundredths_db);
  bool IsVoicePlaying(TVoiceHandle voice);

  // Ends the output: nothing is mixed any more. Voices stay until destroyed.
  virtual void Close() = 0;

  // Output frames mixed so far.
  uint64_t RenderedFrames();

 protected:
  explicit TAudioDevice(uint32_t period_frames) : period_frames_(period_frames) {}

  // The mixer's lock: held by the back end while it renders and by every
  // voice operation.
  virtual void LockMixer() = 0;
  virtual void UnlockMixer() = 0;

  // Mixes frames of 44100 Hz stereo into out; the caller holds the lock.
  void RenderLocked(int16_t* out, uint32_t frames);
  // Plays frames as RenderLocked does with every voice muted, mixing
  // nothing; the caller holds the lock.
  void SkipLocked(uint32_t frames);

 private:
  class Hold;
  struct Voice {
    TVoiceHandle handle;
    std::unique_ptr<int16_t[]> samples;
    uint32_t bytes;
    uint32_t block_align;
  };
  // The index of the voice, or -1.
  int Find(TVoiceHandle voice) const;
  uint32_t LeadBytes(const TMixVoice& mix, const Voice& voice) const;

  const uint32_t period_frames_;
  TVoiceHandle next_handle_ = 1;
  // Parallel, in creation order, so that the mix sums voices in one order
  // on every run.
  std::vector<Voice> voices_;
  std::vector<TMixVoice> mix_;
  uint64_t rendered_frames_ = 0;
};

// Opens the system's audio output; null with the reason in error when it
// cannot be opened. The sound manager is given one, so that tests can hand it
// a fake.
using TAudioDeviceOpener = std::function<std::unique_ptr<TAudioDevice>(std::string* error)>;
