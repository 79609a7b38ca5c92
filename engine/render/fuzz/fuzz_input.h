#pragma once
// The fuzz targets read their input through the engine's file layer, as the
// game reads its files: the bytes are registered as a memory file under a
// name of the format's kind.
#include <cstddef>
#include <cstdint>

#include "engine/foundation/virtual_paths.h"

inline const char* AsMemoryFile(const char* name, const uint8_t* data, size_t size) {
  static const uint8_t kEmpty = 0;
  RegisterMemoryFile(name, size ? data : &kEmpty, size);
  return name;
}
