// The JPEG 2000 (JP2 file or code stream) decoder over arbitrary bytes.
#include <cstdint>

#include "engine/render/fuzz/fuzz_input.h"
#include "engine/render/jp2_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzDecoder(DecodeJp2File, "fuzz.jp2", data, size);
}
