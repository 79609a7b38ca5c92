// The animation XML reader over arbitrary text, then every query of the
// frame table it built.
#include <cstdint>

#include "engine/render/anim_xml_reader.h"
#include "engine/render/fuzz/anim_queries.h"
#include "engine/render/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TAnimData anim;
  anim.file_name = "fuzz.xml";
  ReadAnimXml(AsMemoryFile("fuzz.xml", data, size), &anim);
  QueryEveryFrame(&anim);
  return 0;
}
