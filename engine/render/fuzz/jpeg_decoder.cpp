// The JPEG decoder over arbitrary bytes.
#include <cstdint>

#include "engine/render/fuzz/fuzz_input.h"
#include "engine/render/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzDecoder(DecodeJpegFile, "fuzz.jpg", data, size);
}
