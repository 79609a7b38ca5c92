// The ".mesh" reader over arbitrary bytes; every index of a mesh it accepts
// is used to reach its vertex, so an unchecked one shows under ASan.
#include <cstdint>

#include "engine/render/fuzz/fuzz_input.h"
#include "engine/render/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<TMesh> mesh = ReadMeshFile(AsMemoryFile("fuzz.mesh", data, size));
  if (!mesh) return 0;
  volatile float sum = 0;
  for (uint16_t index : mesh->indices) sum = sum + mesh->vertices.data()[index].position[0];
  return 0;
}
