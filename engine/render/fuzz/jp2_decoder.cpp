// The JPEG 2000 (JP2 file or code stream) decoder over arbitrary bytes, at the texture size limit; a
// decoded square is read whole, so a short buffer shows under ASan.
#include <cstdint>

#include "engine/render/jp2_decoder.h"
#include "engine/render/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDecodedImage image;
  if (DecodeJp2File(AsMemoryFile("fuzz.jp2", data, size), kMaxTextureSide, &image)) {
    const size_t bytes = static_cast<size_t>(image.side) * image.side * 4;
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum = static_cast<uint8_t>(sum + image.pixels[i]);
  }
  return 0;
}
