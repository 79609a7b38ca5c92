#pragma once
// The software mixer behind the audio device: voices of 16-bit PCM (one or
// two channels, any rate) summed into 44100 Hz stereo.
//
// Mixing is a pure function of the voices and a frame count: it writes the
// samples and moves each voice's cursor, touching nothing else, so tests run
// it with a clock counted in frames and the device back ends only decide
// when it runs.
#include <cstddef>
#include <cstdint>

inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;
// Hundredths of a decibel at and below which a voice is silent.
inline constexpr int32_t kSilentHundredthsDb = -10000;

struct TMixVoice {
  const int16_t* samples = nullptr;  // frames × channels, interleaved
  uint32_t frames = 0;
  int32_t channels = 1;  // 1 or 2
  int32_t rate = kMixRate;
  float gain = 1.0f;
  bool looping = false;
  bool playing = false;
  // In source frames, 32.32 fixed point. A one-shot voice that has played
  // out stops with its cursor on frames (the end).
  uint64_t position = 0;
};

// Linear gain of a volume in hundredths of a decibel: 10^(v/2000), with
// everything at or below kSilentHundredthsDb silent and nothing above 1.
float GainOfHundredthsDb(int32_t hundredths_db);

// Cursor step per output frame for a source rate, 32.32 fixed point.
uint64_t MixStep(int32_t rate);

// Mixes the playing voices into frames × 2 interleaved samples (out),
// resampled linearly, scaled by their gains, summed and saturated to int16;
// advances every playing voice by frames output frames, wrapping looping
// voices and stopping one-shot voices at their end.
void MixVoices(TMixVoice* voices, size_t count, uint32_t frames, int16_t* out);
// Advances every playing voice as MixVoices does a silent one, mixing
// nothing: the cursors keep time for output nobody hears.
void AdvanceVoices(TMixVoice* voices, size_t count, uint32_t frames);
