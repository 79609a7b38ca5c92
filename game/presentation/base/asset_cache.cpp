#include "game/presentation/base/asset_cache.h"

#include "engine/render/animated_texture.h"

namespace {

// The game screen's animations, in the full cache's order.
constexpr const char* kAnimationNames[] = {
    "characters/bills/bill",
    "characters/generic_spinner/spinner",
    "characters/auction_spinner/spinner",
    "characters/buildpermission_spinner/spinner",
    "characters/freeparking_spinner/spinner",
    "characters/go2jail_spinner/spinner",
    "characters/industrytax_spinner/spinner",
    "characters/passgo_spinner/spinner",
    "characters/prisonvisiting_spinner/spinner",
    "characters/call_taxi/taxi",
};

}  // namespace

AssetCache& AssetCache::Instance() {
  static AssetCache cache;
  return cache;
}

void AssetCache::AddPreloadLists() {
  for (const char* name : kAnimationNames) queued_.emplace_back(name);
}

bool AssetCache::LoadStep(int32_t /*budget_ms*/) {
  if (queued_.empty()) return false;
  const TString name = queued_.back();
  queued_.pop_back();
  animations_[name] = TAnimatedTexture::Get(name);
  return true;
}

std::shared_ptr<TAnimatedTexture> AssetCache::GetAnimation(const TString& name) const {
  auto found = animations_.find(name);
  return found != animations_.end() ? found->second : nullptr;
}

void AssetCache::Clear() {
  queued_.clear();
  animations_.clear();
}
