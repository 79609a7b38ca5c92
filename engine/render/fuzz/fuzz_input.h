#pragma once
// The fuzz targets read their input through the engine's file layer, as the
// game reads its files: the bytes are registered as a memory file under a
// name of the format's kind.
#include <cstddef>
#include <cstdint>

#include "engine/foundation/virtual_paths.h"
#include "engine/foundation/tstring.h"
#include "engine/render/decoded_image.h"

inline const char* AsMemoryFile(const char* name, const uint8_t* data, size_t size) {
  static const uint8_t kEmpty = 0;
  RegisterMemoryFile(name, size ? data : &kEmpty, size);
  return name;
}

// Decodes the input and reads a decoded square whole, so that a short
// buffer shows under ASan. The decoders take the same paths at any size; a
// limit below the texture's lets the fuzzer try many more inputs a second
// (fuzz/image_decoders_at_limits.cpp decodes at the texture's).
using TDecodeFunction = bool (*)(const TString& name, uint32_t max_side, TDecodedImage* image);
inline constexpr uint32_t kFuzzMaxSide = 256;

inline int FuzzDecoder(TDecodeFunction decode, const char* name, const uint8_t* data, size_t size,
                       uint32_t max_side = kFuzzMaxSide) {
  TDecodedImage image;
  if (decode(AsMemoryFile(name, data, size), max_side, &image)) {
    const size_t bytes = static_cast<size_t>(image.side) * image.side * 4;
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum = static_cast<uint8_t>(sum + image.pixels[i]);
  }
  return 0;
}
