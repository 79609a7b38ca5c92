// The chunked ".anm" reader over arbitrary bytes, then every query of the
// frame table it built.
#include <cstdint>

#include "engine/render/anim_anm_reader.h"
#include "engine/render/fuzz/anim_queries.h"
#include "engine/render/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TAnimData anim;
  if (ReadAnimAnm(AsMemoryFile("fuzz.anm", data, size), &anim)) QueryEveryFrame(&anim);
  return 0;
}
