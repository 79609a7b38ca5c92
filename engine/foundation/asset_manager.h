#pragma once
// TAssetManager: the process's registry of live assets by text key.
//
// Entries are weak: an asset lives exactly as long as somebody outside holds
// it, and an entry whose asset died stays (expired) until the next
// ReleaseAll, an Add under its key or a Remove. A Find of an absent key
// leaves an empty entry behind, which counts in GetCount like any other.
//
// One manager exists per process: the platform creates it, and it registers
// itself while it lives, so Instance is null before start-up and again once
// it is destroyed; code that can run during shut-down checks for that. Main
// thread only, no lock.
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/tstring.h"

class TAsset;

class TAssetManager {
 public:
  TAssetManager();
  // Erases every entry without touching an asset.
  virtual ~TAssetManager();
  TAssetManager(const TAssetManager&) = delete;
  TAssetManager& operator=(const TAssetManager&) = delete;

  // The live manager, or null.
  static TAssetManager* Instance();

  // The live asset under the key, or empty.
  std::shared_ptr<TAsset> Find(const TString& key);
  // Stores a weak reference, replacing the key's entry; a replaced asset
  // goes on living unregistered.
  void Add(const TString& key, std::shared_ptr<TAsset> asset);
  void Remove(const TString& key);
  int GetCount() const { return static_cast<int>(entries_.size()); }
  // The assets alive now, in key order.
  std::vector<std::shared_ptr<TAsset>> LiveAssets() const;

  // In key order: erases expired and empty entries and calls Release on the
  // live assets. Called before the display is rebuilt.
  void ReleaseAll();
  // In key order: calls Restore on every live asset; other entries stay.
  void RestoreAll();

 private:
  // Both walks go over a copy of the keys: a Release or Restore may drop
  // another asset whose destructor removes its own entry (a render target),
  // which would pull an iterator out from under a walk over the map itself.
  std::vector<TString> SnapshotKeys() const;

  std::map<TString, std::weak_ptr<TAsset>> entries_;
};
