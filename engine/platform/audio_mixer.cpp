#include "engine/platform/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Frames mixed per pass through the accumulator; it lives on the stack so
// that mixing never allocates (it runs in the device's callback).
constexpr uint32_t kChunkFrames = 256;
constexpr float kFractionScale = 1.0f / 2147483648.0f;

// The fraction of a 32.32 cursor as a float; through a signed 31-bit value,
// which converts in one instruction.
inline float Fraction(uint64_t position) {
  return static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(position) >> 1)) * kFractionScale;
}

// count frames from position, every one with a neighbour inside the data.
template <int Channels>
void Interpolate(const int16_t* samples, uint64_t position, uint64_t step, uint32_t count, float gain, float* acc) {
  for (float* const end = acc + 2 * size_t{count}; acc != end; acc += 2, position += step) {
    const int16_t* frame = samples + Channels * static_cast<size_t>(position >> 32);
    const float f = Fraction(position);
    if constexpr (Channels == 1) {
      const float s0 = frame[0];
      const float s = (s0 + (frame[1] - s0) * f) * gain;
      acc[0] += s;
      acc[1] += s;
    } else {
      const float l0 = frame[0];
      const float r0 = frame[1];
      acc[0] += (l0 + (frame[2] - l0) * f) * gain;
      acc[1] += (r0 + (frame[3] - r0) * f) * gain;
    }
  }
}

// One frame on the data's last frame, whose neighbour is the first frame of
// a loop or the last frame itself.
void InterpolateLast(const TMixVoice& voice, float* acc) {
  const uint32_t last = voice.frames - 1;
  const uint32_t next = voice.looping ? 0 : last;
  const float f = Fraction(voice.position);
  for (int ch = 0; ch < 2; ++ch) {
    const int c = voice.channels == 2 ? ch : 0;
    const float s0 = voice.samples[voice.channels * last + c];
    acc[ch] += (s0 + (voice.samples[voice.channels * next + c] - s0) * f) * voice.gain;
  }
}

// A cursor at or past the end wraps on a looping voice; a one-shot voice
// stops there. False when the voice stopped.
bool Settle(TMixVoice& voice) {
  const uint64_t end = uint64_t{voice.frames} << 32;
  if (voice.position < end) return true;
  if (voice.looping) {
    voice.position %= end;
    return true;
  }
  voice.playing = false;
  voice.position = end;
  return false;
}

// A voice with nothing to play: a one-shot voice is over at once, a
// looping one stays silent. False when there is nothing to play.
bool HasMixableData(TMixVoice& voice) {
  if (voice.frames == 0 || !voice.samples || (voice.channels != 1 && voice.channels != 2) || voice.rate <= 0) {
    if (!voice.looping) voice.playing = false;
    return false;
  }
  return true;
}

// Moves the voice count output frames on without mixing it.
void AdvanceUnmixed(TMixVoice& voice, uint32_t count) {
  voice.position += MixStep(voice.rate) * count;
  Settle(voice);
}

// Adds up to count output frames of the voice to acc.
void Accumulate(TMixVoice& voice, float* acc, uint32_t count) {
  const uint64_t last = uint64_t{voice.frames - 1} << 32;
  const uint64_t step = MixStep(voice.rate);
  uint32_t done = 0;
  while (done < count) {
    if (!Settle(voice)) return;
    if (voice.position >= last) {
      InterpolateLast(voice, acc + 2 * done);
      voice.position += step;
      ++done;
      continue;
    }
    // Frames until the cursor reaches the last frame: a run with no test.
    const uint64_t run64 = (last - voice.position + step - 1) / step;
    const uint32_t run = static_cast<uint32_t>(std::min<uint64_t>(run64, count - done));
    if (voice.channels == 1)
      Interpolate<1>(voice.samples, voice.position, step, run, voice.gain, acc + 2 * done);
    else
      Interpolate<2>(voice.samples, voice.position, step, run, voice.gain, acc + 2 * done);
    voice.position += step * run;
    done += run;
  }
  Settle(voice);
}

int16_t Saturate(float x) {
  x = std::clamp(x, -32768.0f, 32767.0f);
  return static_cast<int16_t>(x + (x >= 0.0f ? 0.5f : -0.5f));
}

}  // namespace

float GainOfHundredthsDb(int32_t hundredths_db) {
  if (hundredths_db <= kSilentHundredthsDb) return 0.0f;
  if (hundredths_db >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}

uint64_t MixStep(int32_t rate) { return (static_cast<uint64_t>(rate) << 32) / kMixRate; }

void MixVoices(TMixVoice* voices, size_t count, uint32_t frames, int16_t* out) {
  float acc[kChunkFrames * kMixChannels];
  for (uint32_t start = 0; start < frames; start += kChunkFrames) {
    const uint32_t chunk = std::min(kChunkFrames, frames - start);
    std::fill(acc, acc + chunk * kMixChannels, 0.0f);
    for (size_t v = 0; v < count; ++v) {
      TMixVoice& voice = voices[v];
      if (!voice.playing || !HasMixableData(voice)) continue;
      if (voice.gain == 0.0f) {
        // Silent voices still move: the cursors keep time for the streams.
        AdvanceUnmixed(voice, chunk);
        continue;
      }
      Accumulate(voice, acc, chunk);
    }
    int16_t* dst = out + start * kMixChannels;
    for (uint32_t i = 0; i < chunk * kMixChannels; ++i) dst[i] = Saturate(acc[i]);
  }
}

void AdvanceVoices(TMixVoice* voices, size_t count, uint32_t frames) {
  // In the mixer's chunks, so that every cursor ends where a silent mix
  // would leave it.
  for (uint32_t start = 0; start < frames; start += kChunkFrames) {
    const uint32_t chunk = std::min(kChunkFrames, frames - start);
    for (size_t v = 0; v < count; ++v) {
      if (voices[v].playing && HasMixableData(voices[v])) AdvanceUnmixed(voices[v], chunk);
    }
  }
}
