// Arbitrary bytes as an in-memory ".ogg" through CreateSoundDataSource, kept
// compressed, decoded whole or streamed through the file layer, then read at
// fuzzed positions and lengths. The read plan comes from the input's tail,
// so a plain Ogg file is a useful seed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/sound/ogg_data_source.h"
#include "engine/sound/sound_data_source.h"

namespace {

constexpr uint32_t kMaxRead = 1 << 16;

}  // namespace

// libvorbisfile 1.3.7 loses its 8-byte serial-number list when a malformed
// header makes ov_open_callbacks fail (the list is a local of its open that
// the failure path never frees); nothing of ours can reach it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterOggBuilder(), true);
  (void)registered;
  FuzzedDataProvider provider(data, size);
  const int mode = provider.ConsumeIntegralInRange(0, 2);
  const int reads = provider.ConsumeIntegralInRange(0, 8);
  struct Plan {
    int64_t position;
    uint32_t count;
  };
  std::vector<Plan> plan;
  for (int i = 0; i < reads; ++i) {
    const int64_t position = provider.ConsumeIntegral<int64_t>();
    plan.push_back({provider.ConsumeBool() ? position : position & 0xFFFFF, provider.ConsumeIntegralInRange<uint32_t>(0, kMaxRead)});
  }
  const std::vector<uint8_t> file = provider.ConsumeRemainingBytes<uint8_t>();
  RegisterMemoryFile("fuzz.ogg", file.data(), file.size());
  // 0: compressed in memory; 1: decoded whole when short; 2: streamed.
  SetConfig("keepogguncompressed", mode == 1 ? "1" : "0");
  auto source = CreateSoundDataSource("fuzz.ogg", mode == 2);
  if (!source) return 0;
  const int64_t length = source->GetLength();
  if (length < 0 || source->GetChannels() < 1 || source->GetChannels() > 2 || source->GetRate() < kMinSoundRate ||
      source->GetRate() > kMaxSoundRate || !(source->GetDuration() >= 0))
    abort();
  std::vector<uint8_t> buffer(kMaxRead);
  for (const Plan& read : plan) {
    const uint32_t got = source->Read(buffer.data(), read.position, read.count);
    // Never more than asked, never past the end.
    if (got > read.count) abort();
    if (got > 0 && (read.position < 0 || read.position + got > length)) abort();
  }
  return 0;
}
