/*
 * Picks a builder for a sound name, first by its extension, then by probing for a file with each
 * registered extension.
 */
#include "engine/sound/sound_data_source.h"

#include <map>

#include "engine/foundation/file.h"

namespace {

std::map<TString, TSoundDataSourceBuilder*>& Builders() {
  // Built at the first call, so builders can register during static initialisation.
  static std::map<TString, TSoundDataSourceBuilder*> builders;
  return builders;
}

}  // namespace

void RegisterSoundDataSourceBuilder(const TString& extension, TSoundDataSourceBuilder* builder) {
  Builders()[extension] = builder;
}

std::shared_ptr<TSoundDataSource> CreateSoundDataSource(const TString& name, bool streaming) {
  const int dot = name.FindChar('.', kStringBackward);
  if (dot >= 0) {
    auto it = Builders().find(name.Substr(dot + 1));
    // A registered builder's answer is final: when it fails, no other extension is probed.
    if (it != Builders().end() && it->second) return it->second->Build(name, streaming);
  }
  for (const auto& [extension, builder] : Builders()) {
    if (builder && FileExists(name + "." + extension)) return builder->Build(name, streaming);
  }
  return nullptr;
}
