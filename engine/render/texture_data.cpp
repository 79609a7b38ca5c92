#include "engine/render/texture_data.h"

#include "engine/foundation/file.h"
#include "engine/render/display_host.h"

TTextureData::~TTextureData() = default;

bool TTextureData::Load(const TString& image, const TString& mask) {
  return GetDisplayHost().LoadTextureData(*this, image, mask);
}

uint32_t NextPowerOfTwo(uint32_t n) {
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
