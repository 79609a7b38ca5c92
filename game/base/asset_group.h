#pragma once
// AssetGroup: a small group of named sprites built from a table in a
// window's style, each entry { image = ..., name = ..., x = ..., y = ... }
// placing a picture with its top-left corner at (x, y) under one root
// sprite. The district card and the jail view draw their pictures with it.
#include <map>
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/render/asset_map.h"

class TSprite;
class TWindowStyle;

class AssetGroup {
 public:
  AssetGroup() = default;
  virtual ~AssetGroup();
  AssetGroup(const AssetGroup&) = delete;
  AssetGroup& operator=(const AssetGroup&) = delete;

  // Builds the group from the table under the key, in the table's
  // iteration order; entries that are not tables are skipped, a missing
  // table leaves the group without sprites.
  void Load(TWindowStyle* style, const TString& key);
  std::shared_ptr<TSprite> GetRoot() const { return root_; }
  // The sprite stored under the entry name; empty when there is none.
  std::shared_ptr<TSprite> GetSprite(const TString& name) const;
  // Draws the root with a neutral parent record, in 2D drawing.
  void Draw();
  void Show();
  void Hide();

 private:
  TAssetMap assets_;
  std::shared_ptr<TSprite> root_;
  std::map<TString, std::shared_ptr<TSprite>> sprites_;
};
