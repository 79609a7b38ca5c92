/*
 * Builds asset keys by joining names and option marks with colons, so variants of one picture
 * loaded with different options are kept apart.
 */
#include "engine/render/texture_keys.h"

#include <cinttypes>
#include <cstdint>

namespace {

TString WithOptions(TString key, bool mipmap, bool simple) {
  if (mipmap) key += ":m";
  if (simple) key += ":s";
  return key + ":tex";
}

}  // namespace

TString MakeTextureKey(const TString& name, bool alpha, bool mipmap, bool simple) {
  TString key = name;
  // Both spellings of a path thus share one key.
  key.Replace("\\", "/", kStringAll);
  if (alpha) key += ":a";
  return WithOptions(key, mipmap, simple);
}

TString MakeMaskedTextureKey(const TString& name, const TString& mask, bool mipmap, bool simple) {
  return WithOptions(name + ":" + mask, mipmap, simple);
}

TString MakeRenderTargetKey(const void* texture) {
  // The address differs between live objects, so their keys do too.
  return TString::Format("%" PRIxPTR ":tex:r", reinterpret_cast<uintptr_t>(texture));
}

TString MakeAnimatedTextureKey(const TString& name, const TString& image, const TString& mask) {
  return name + ":" + image + ":" + mask;
}
