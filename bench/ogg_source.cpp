// Decoding a 60-s stereo track held compressed in memory: through
// TOggDataSource::Read in 1-s halves, as a stream's refills read it, against
// a plain ov_read loop over the same bytes (goal: at most 1.1 times its
// time). The track is the sound tests' fixture, made by the build.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/foundation/virtual_paths.h"
#include "engine/platform/program_path.h"
#include "engine/sound/ogg_callbacks.h"
#include "engine/sound/ogg_data_source.h"

namespace {

constexpr uint32_t kHalf = 176400;  // a second of 44100 Hz stereo

std::string TrackPath() { return ProgramFolder() + "/../sound_fixtures/track_60s.ogg"; }

void BM_OggDataSourceReadInHalves(benchmark::State& state) {
  RegisterOggBuilder();
  RegisterVirtualFile("bench_track.ogg", TrackPath().c_str());
  auto source = CreateSoundDataSource("bench_track.ogg", false);
  if (!source) {
    state.SkipWithError("the track is missing: build kestrane_sounds");
    return;
  }
  std::vector<uint8_t> half(kHalf);
  int64_t bytes = 0;
  for (auto _ : state) {
    for (int64_t position = 0; position < source->GetLength(); position += kHalf)
      bytes += source->Read(half.data(), position, kHalf);
    benchmark::DoNotOptimize(half.data());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_OggDataSourceReadInHalves)->Unit(benchmark::kMillisecond);

void BM_PlainOvReadLoop(benchmark::State& state) {
  SoundFileImage image;
  std::ifstream in(TrackPath(), std::ios::binary);
  image.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  OggVorbis_File vf;
  if (ov_open_callbacks(&image, &vf, nullptr, 0, OggMemoryCallbacks()) != 0) {
    state.SkipWithError("the track is missing: build kestrane_sounds");
    return;
  }
  std::vector<char> buffer(4096);
  int64_t bytes = 0;
  int link = 0;
  for (auto _ : state) {
    ov_pcm_seek(&vf, 0);
    for (long got; (got = ov_read(&vf, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &link)) != 0;)
      if (got > 0) bytes += got;
    benchmark::DoNotOptimize(buffer.data());
  }
  ov_clear(&vf);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_PlainOvReadLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
