#pragma once
// The construction storeys, as the asset cache holds them once the game
// has preloaded them: read from the assets scanned in beforehand.
#include "engine/render/animated_texture.h"
#include "game/base/asset_cache.h"

inline constexpr const char* kConstructionStoreys[] = {"board/anims/floor01f", "board/anims/floor02f",
                                                       "board/anims/topf", "board/anims/floor01b",
                                                       "board/anims/floor02b"};

// False when one of them does not load.
inline bool CacheConstructionStoreys() {
  bool all = true;
  for (const char* name : kConstructionStoreys) {
    std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get(name);
    all = all && animation;
    AssetCache::Instance().AddAnimation(name, animation);
  }
  return all;
}
