// The software mixer: 32 looping voices at mixed rates and channel counts,
// mixed one second of 44100 Hz stereo per iteration. "realtime" is seconds of
// sound mixed per second on one core (goal: at least 200).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/platform/audio_mixer.h"

namespace {

constexpr int kVoices = 32;
constexpr int32_t kRates[] = {44100, 22050, 48000, 32000, 11025, 96000, 16000, 8000};

void BM_Mix32LoopingVoices(benchmark::State& state) {
  std::vector<std::vector<int16_t>> buffers(kVoices);
  std::vector<TMixVoice> voices(kVoices);
  uint32_t seed = 12345;
  for (int v = 0; v < kVoices; ++v) {
    TMixVoice& voice = voices[v];
    voice.rate = kRates[v % 8];
    voice.channels = v % 3 == 0 ? 2 : 1;
    voice.frames = static_cast<uint32_t>(voice.rate) * 2;  // a stream's 2-s buffer
    buffers[v].resize(size_t{voice.frames} * voice.channels);
    for (int16_t& s : buffers[v]) {
      seed = seed * 1664525u + 1013904223u;
      s = static_cast<int16_t>(seed >> 20) - 2048;
    }
    voice.samples = buffers[v].data();
    voice.gain = 0.05f + 0.9f * v / kVoices;
    voice.looping = true;
    voice.playing = true;
  }
  std::vector<int16_t> out(kMixRate * kMixChannels);
  for (auto _ : state) {
    MixVoices(voices.data(), voices.size(), kMixRate, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix32LoopingVoices)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
