/*
 * Maps text keys to weak references, so registering an asset does not keep it alive. The
 * constructor and destructor maintain the global pointer that Instance returns. ReleaseAll and
 * RestoreAll walk a copy of the keys and look each one up again, because the calls they make may
 * change the map.
 */
#include "engine/foundation/asset_manager.h"

#include "engine/foundation/asset.h"

namespace {

TAssetManager* g_asset_manager = nullptr;

}  // namespace

TAssetManager::TAssetManager() { g_asset_manager = this; }

TAssetManager::~TAssetManager() {
  // Only the registered manager clears the pointer; one that was replaced by a later manager
  // leaves it alone.
  if (g_asset_manager == this) g_asset_manager = nullptr;
}

TAssetManager* TAssetManager::Instance() { return g_asset_manager; }

// The index operator inserts an empty entry for an absent key, which is why Find is not const.
std::shared_ptr<TAsset> TAssetManager::Find(const TString& key) { return entries_[key].lock(); }

void TAssetManager::Add(const TString& key, std::shared_ptr<TAsset> asset) { entries_[key] = asset; }

void TAssetManager::Remove(const TString& key) { entries_.erase(key); }

std::vector<TString> TAssetManager::SnapshotKeys() const {
  std::vector<TString> keys;
  keys.reserve(entries_.size());
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}

std::vector<std::shared_ptr<TAsset>> TAssetManager::LiveAssets() const {
  std::vector<std::shared_ptr<TAsset>> live;
  for (const auto& entry : entries_)
    if (std::shared_ptr<TAsset> asset = entry.second.lock()) live.push_back(std::move(asset));
  return live;
}

void TAssetManager::ReleaseAll() {
  for (const TString& key : SnapshotKeys()) {
    auto entry = entries_.find(key);
    if (entry == entries_.end()) continue;  // removed by an earlier Release
    // This strong reference keeps the asset alive until its Release has returned.
    std::shared_ptr<TAsset> asset = entry->second.lock();
    if (!asset) {
      entries_.erase(entry);
      continue;
    }
    asset->Release();
    // Dropping the last holder here may destroy the asset, and its
    // destructor may erase entries; nothing of the map is held past this.
  }
}

void TAssetManager::RestoreAll() {
  for (const TString& key : SnapshotKeys()) {
    auto entry = entries_.find(key);
    if (entry == entries_.end()) continue;
    if (std::shared_ptr<TAsset> asset = entry->second.lock()) asset->Restore();
  }
}
