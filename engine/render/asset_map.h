#pragma once
// TAssetMap: a named bundle of preloaded assets. Its owner adds assets by
// name (the file's extension decides the kind: texture, animation, sound,
// script, mesh), the map keeps them alive while it lives, and hands them out
// again by the same name, loading on a miss when auto load is on. The assets
// are cached process-wide by the asset manager; the map adds ownership and
// short names.
//
// Names are normalised ("\" becomes "/"). A lookup of a name the map does
// not hold leaves an empty entry behind.
#include <map>
#include <memory>

#include "engine/foundation/tstring.h"

class TAsset;
class TAnimatedTexture;
class TSound;
class TTexture;

class TAssetMap {
 public:
  TAssetMap() = default;
  virtual ~TAssetMap() = default;
  TAssetMap(const TAssetMap&) = delete;
  TAssetMap& operator=(const TAssetMap&) = delete;

  // With an asset: stores it under the name. Without: finds the file (the
  // name, else with a standard extension), loads it by its kind and stores
  // it; a failure is traced unless quiet.
  void AddAsset(const TString& name, std::shared_ptr<TAsset> asset = nullptr, bool quiet = false);
  // AddAsset (name, none, not quiet) for each name up to a null pointer.
  void AddAssets(const char* const* names);

  // Empty (and traced) when the name holds nothing and auto load is off or
  // fails; empty without a message when it holds another kind.
  std::shared_ptr<TTexture> GetTexture(const TString& name);
  std::shared_ptr<TAnimatedTexture> GetAnimatedTexture(const TString& name);
  std::shared_ptr<TSound> GetSound(const TString& name);

  int GetCount() const { return static_cast<int>(entries_.size()); }

  // Misses load the asset.
  bool auto_load = false;

 private:
  // The asset of the name, loading it on a miss with auto load on; the
  // entry is made when absent.
  std::shared_ptr<TAsset> Lookup(const TString& name);

  std::map<TString, std::shared_ptr<TAsset>> entries_;
};
