/*
 * Rounds sizes up to powers of two and probes for image files.
 */
#include "engine/render/texture_data.h"

#include "engine/foundation/file.h"

TTextureData::~TTextureData() = default;

uint32_t NextPowerOfTwo(uint32_t n) {
  // An n above 2^31 gives 2^31, since one more shift would reach 0 and loop forever.
  uint32_t p = 2;
  while (p < n && p < (1u << 31)) p <<= 1;
  return p;
}

bool ImageFileExists(const TString& name) {
  int q = name.FindChar('?');
  TString base = q >= 0 ? name.Substr(0, q) : name;
  for (const char* suffix : {"", ".jp2", ".png", ".jpg"})
    if (FileExists(base + suffix)) return true;
  return false;
}
