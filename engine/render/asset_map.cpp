/*
 * Resolves short asset names to files, loads them by extension and holds the results under the
 * normalised name. AddAsset does the work: it splits off options, probes for a file, looks in the
 * asset manager under a key for the kind, loads on a miss, then registers and stores the asset.
 * The typed getters go through Lookup, which calls AddAsset when auto load is on, and then cast to
 * the kind wanted.
 */
#include "engine/render/asset_map.h"

#include <cstdlib>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/file.h"
#include "engine/foundation/trace_log.h"
#include "engine/render/animated_texture.h"
#include "engine/render/model.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "engine/script/script_code.h"
#include "engine/sound/sound.h"

namespace {

TString NormaliseAssetName(const TString& name) {
  TString normal = name;
  normal.Replace("\\", "/", kStringAll);
  return normal;
}

template <class T>
std::shared_ptr<T> FindAssetAs(const TString& key) {
  // Without an asset manager this counts as a miss, and the caller goes on to load the file.
  TAssetManager* manager = TAssetManager::Instance();
  return manager ? AssetAs<T>(manager->Find(key)) : nullptr;
}

// The extensions probed for a name that is not a file, in order.
constexpr const char* kAssetExtensions[] = {".xml", ".anm", ".jpg", ".jp2", ".png", ".spx", ".ogg", ".mesh", ".lua"};

}  // namespace

void TAssetMap::AddAsset(const TString& name, std::shared_ptr<TAsset> asset, bool quiet) {
  const TString requested = NormaliseAssetName(name);
  // A given asset replaces whatever the name held, and no file is looked for.
  if (asset) {
    entries_[requested] = std::move(asset);
    return;
  }
  // Options start at the first "?" and must not reach the file probe: "theme?group=2" probes for
  // "theme" and keeps "?group=2", which is put back when the file is loaded.
  const int query = requested.FindChar('?');
  const TString options = query >= 0 ? requested.Substr(query) : TString();
  TString working = query >= 0 ? requested.Substr(0, query) : requested;
  if (!FileExists(working)) {
    bool found = false;
    // The first hit wins, so with both "ship.xml" and "ship.png" present, "ship" loads the
    // animation.
    for (const char* extension : kAssetExtensions) {
      if (FileExists(working + extension)) {
        working += extension;
        found = true;
        break;
      }
    }
    if (!found) {
      if (!quiet)
        TraceLog("TAssetMap::AddAsset: Failed to find asset %s with any standard extension (jpg/jp2/png/anm/xml/ogg/mesh)",
                 requested.CStr());
      return;
    }
  }
  const int dot = working.FindChar('.', kStringBackward);
  const TString extension = dot >= 0 ? working.Substr(dot + 1) : TString();
  const TString file = working + options;

  TString key;
  std::shared_ptr<TAsset> loaded;
  if (extension == "jpg" || extension == "png" || extension == "jp2") {
    key = TTexture::MakeKey(requested + options, false, false, false);
    loaded = FindAssetAs<TTexture>(key);
    if (!loaded) loaded = TTexture::Get(file, 0);
  } else if (extension == "xml" || extension == "anm") {
    // The key holds the name as requested, not the file found. For "ship" found as "ship.xml", Get
    // registers the animation under the file's key, and the Add below registers it under that of
    // "ship" as well, where the next search finds it.
    key = TAnimatedTexture::MakeKey(requested, TString(), TString());
    loaded = FindAssetAs<TAnimatedTexture>(key);
    if (!loaded) loaded = TAnimatedTexture::Get(file, TString(), TString());
  } else if (extension == "ogg" || extension == "spx") {
    // The 6 steps over "group=": in "?group=3" the match is at 1, so the number is read from
    // position 7. Without the option the group is 0.
    const int at = options.Find("group=");
    const int group = at >= 0 ? std::atoi(options.CStr() + at + 6) : 0;
    key = TString::Format("%s;%d;%d", requested.CStr(), 0, group);
    loaded = FindAssetAs<TSound>(key);
    if (!loaded) loaded = TSound::Get(file, true, -1);
  } else if (extension == "lua") {
    key = requested;
    loaded = FindAssetAs<TScriptCode>(key);
    if (!loaded) loaded = TScript::CompileFile(file, nullptr);
  } else if (extension == "mesh") {
    key = requested;
    loaded = FindAssetAs<TModel>(key);
    if (!loaded) loaded = TModel::Get(file);
  }
  // An extension with no branch above also ends here. The entry is left as it was, so an asset
  // stored earlier under the name survives a failed load.
  if (!loaded) {
    if (!quiet) TraceLog("TAssetMap::AddAsset: Error loading %s", file.CStr());
    return;
  }
  if (TAssetManager* manager = TAssetManager::Instance()) manager->Add(key, loaded);
  entries_[requested] = std::move(loaded);
}

void TAssetMap::AddAssets(const char* const* names) {
  for (; names && *names; ++names) AddAsset(*names, nullptr, false);
}

std::shared_ptr<TAsset> TAssetMap::Lookup(const TString& name) {
  const TString normal = NormaliseAssetName(name);
  // The index operator inserts an empty entry for an unknown name, and GetCount counts it. An
  // empty entry is still a miss, so after a failed load the next lookup tries the file again.
  if (std::shared_ptr<TAsset> held = entries_[normal]) return held;
  if (!auto_load) return nullptr;
  AddAsset(normal, nullptr, false);
  return entries_[normal];
}

std::shared_ptr<TTexture> TAssetMap::GetTexture(const TString& name) {
  if (std::shared_ptr<TAsset> asset = Lookup(name)) return AssetAs<TTexture>(asset);
  TraceLog("Texture asset not found: %s (auto load set to %s)", name.CStr(), auto_load ? "true" : "false");
  return nullptr;
}

std::shared_ptr<TAnimatedTexture> TAssetMap::GetAnimatedTexture(const TString& name) {
  if (std::shared_ptr<TAsset> asset = Lookup(name)) return AssetAs<TAnimatedTexture>(asset);
  TraceLog("Animated texture asset not found: %s (auto load set to %s)", name.CStr(), auto_load ? "true" : "false");
  return nullptr;
}

std::shared_ptr<TSound> TAssetMap::GetSound(const TString& name) {
  if (std::shared_ptr<TAsset> asset = Lookup(name)) return AssetAs<TSound>(asset);
  TraceLog("Sound asset not found: %s", name.CStr());
  return nullptr;
}
