// The PNG, JPEG and JPEG 2000 decoders over arbitrary bytes at the largest
// side of an ordinary texture, under a memory cap: a file's header must not
// make a decoder take more than the largest allowed image needs. The cap is
// checked here, on the process's peak, so that it holds whatever limit the
// fuzzer runs with. ("slow" textures go to 4096 a side; every check scales
// with the side, and decoding an image that large under the sanitizers
// takes longer than a fuzz input may.)
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/render/fuzz/fuzz_input.h"
#include "engine/render/jp2_decoder.h"
#include "engine/render/jpeg_decoder.h"
#include "engine/render/png_decoder.h"

namespace {

constexpr long kMemoryCapMb = 1024;

long PeakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDecoder(DecodePngFile, "fuzz.png", data, size, kMaxTextureSide);
  FuzzDecoder(DecodeJpegFile, "fuzz.jpg", data, size, kMaxTextureSide);
  FuzzDecoder(DecodeJp2File, "fuzz.jp2", data, size, kMaxTextureSide);
  if (PeakMemoryMb() > kMemoryCapMb) {
    std::fprintf(stderr, "a decode took the process to %ld MB, over the cap of %ld MB\n", PeakMemoryMb(), kMemoryCapMb);
    std::abort();
  }
  return 0;
}
