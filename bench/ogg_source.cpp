// Decoding a 60-s stereo track held compressed in memory: through
// TOggDataSource::Read in 1-s halves, as a stream's refills read it, against
// a plain ov_read loop over the same bytes, both timed in the same loop.
// Counters: milliseconds per pass of each side and their ratio (the aim is at
// most 1.1). The track is the sound tests' fixture, made by the build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/foundation/virtual_paths.h"
#include "engine/platform/program_path.h"
#include "engine/sound/ogg_callbacks.h"
#include "engine/sound/ogg_data_source.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kHalf = 176400;  // a second of 44100 Hz stereo

std::string TrackPath() { return ProgramFolder() + "/../sound_fixtures/track_60s.ogg"; }

int64_t ReadInHalves(TSoundDataSource& source, std::vector<uint8_t>& half) {
  int64_t bytes = 0;
  for (int64_t position = 0; position < source.GetLength(); position += kHalf)
    bytes += source.Read(half.data(), position, kHalf);
  benchmark::DoNotOptimize(half.data());
  return bytes;
}

int64_t PlainOvReadLoop(OggVorbis_File& vf, std::vector<char>& buffer) {
  int64_t bytes = 0;
  int link = 0;
  ov_pcm_seek(&vf, 0);
  for (long got; (got = ov_read(&vf, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &link)) != 0;)
    if (got > 0) bytes += got;
  benchmark::DoNotOptimize(buffer.data());
  return bytes;
}

void BM_OggSourceAgainstOvRead(benchmark::State& state) {
  RegisterOggBuilder();
  RegisterVirtualFile("bench_track.ogg", TrackPath().c_str());
  auto source = CreateSoundDataSource("bench_track.ogg", false);
  if (!source) {
    state.SkipWithError("the track is missing: build kestrane_sounds");
    return;
  }
  SoundFileImage image;
  std::ifstream in(TrackPath(), std::ios::binary);
  image.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  OggVorbis_File vf;
  if (ov_open_callbacks(&image, &vf, nullptr, 0, OggMemoryCallbacks()) != 0) {
    state.SkipWithError("vorbisfile cannot open the track");
    return;
  }
  std::vector<uint8_t> half(kHalf);
  std::vector<char> buffer(4096);
  double source_ms = 0;
  double ov_read_ms = 0;
  int64_t source_bytes = 0;
  int64_t ov_read_bytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    source_bytes += ReadInHalves(*source, half);
    const auto t1 = Clock::now();
    ov_read_bytes += PlainOvReadLoop(vf, buffer);
    const auto t2 = Clock::now();
    source_ms += std::chrono::duration<double, std::milli>(t1 - t0).count();
    ov_read_ms += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  ov_clear(&vf);
  if (source_bytes != ov_read_bytes) state.SkipWithError("the two sides decoded different amounts");
  const double n = static_cast<double>(state.iterations());
  state.counters["source_ms"] = source_ms / n;
  state.counters["ov_read_ms"] = ov_read_ms / n;
  state.counters["ratio"] = ov_read_ms > 0 ? source_ms / ov_read_ms : 0.0;
  state.SetLabel("ratio = source / ov_read, aim <= 1.1");
}
BENCHMARK(BM_OggSourceAgainstOvRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
