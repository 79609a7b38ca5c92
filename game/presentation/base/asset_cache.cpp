/*
 * Fills a queue of animation names, loads one per LoadStep call and keeps the results by name for
 * later lookup.
 */
#include "game/presentation/base/asset_cache.h"

#include "engine/render/animated_texture.h"
#include "engine/render/texture.h"

AssetCache& AssetCache::Instance() {
  static AssetCache cache;
  return cache;
}

void AssetCache::AddPreloadLists() {
  for (const char* name : kGameScreenAnimations) queued_.emplace_back(name);
}

bool AssetCache::LoadStep(int32_t /*budget_ms*/) {
  if (queued_.empty()) return false;
  // A copy, since pop_back destroys the string that back() refers to.
  const TString name = queued_.back();
  queued_.pop_back();
  // A name queued twice is fetched again and replaces its entry.
  animations_[name] = TAnimatedTexture::Get(name);
  // True even for the last name; the call after it returns false.
  return true;
}

std::shared_ptr<TAnimatedTexture> AssetCache::GetAnimation(const TString& name) const {
  auto found = animations_.find(name);
  return found != animations_.end() ? found->second : nullptr;
}

std::shared_ptr<TTexture> AssetCache::GetImage(const TString& name) const {
  auto found = images_.find(name);
  return found != images_.end() ? found->second : nullptr;
}

void AssetCache::AddImage(const TString& name, std::shared_ptr<TTexture> image) { images_[name] = std::move(image); }

void AssetCache::Clear() {
  queued_.clear();
  animations_.clear();
  images_.clear();
}
