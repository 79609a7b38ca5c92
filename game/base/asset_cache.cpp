#include "game/base/asset_cache.h"

#include <iterator>

#include "engine/foundation/platform.h"
#include "engine/render/animated_texture.h"
#include "engine/render/texture.h"
#include "engine/sound/sound.h"

namespace {

// The board's animations; the game screen's own follow them in the list.
constexpr const char* kBoardAnimations[] = {
    "board/anims/floor01f", "board/anims/floor02f", "board/anims/topf",
    "board/anims/floor01b", "board/anims/floor02b", "board/buildings",
};
constexpr size_t kBoardAnimationCount = std::size(kBoardAnimations);
static_assert(kBoardAnimationCount + std::size(kGameScreenAnimations) == AssetCache::kPreloadAnimationCount);

// The board's pictures: the space and district sheets, the owner tags, the
// background pieces and the decorations; "board/ico_ownertags" stands twice
// (the second load finds the cached texture). The single faces of the spaces
// and the owner tags of the other colours are not among them: the board
// draws every face from the two sheets and every tag from the one picture,
// and a picture held for the game but never drawn only takes memory.
constexpr const char* kPreloadImages[AssetCache::kPreloadImageCount] = {
    "board/ds_00",          "board/ds_01",          "board/ico_glown",        "board/ico_ownertags",
    "board/board_borderwidth", "board/ico_railroad", "board/trees09",          "board/trees08",
    "board/trees07",        "board/trees06",        "board/trees05",          "board/trees04",
    "board/trees03",        "board/trees02",        "board/trees01",          "board/city_center01",
    "board/city_center02",  "board/city_center03",  "board/city_center04",    "board/city_park02",
    "board/park04_upperpart", "board/park04_lowerpart", "board/park03_upperpart", "board/park03_lowerpart",
    "board/city_park01",    "board/tileset_district_all", "board/city_center", "board/ico_ownertags",
};

template <class Map>
typename Map::mapped_type FindLoaded(const Map& map, const TString& name) {
  auto found = map.find(name);
  return found != map.end() ? found->second : nullptr;
}

}  // namespace

AssetCache& AssetCache::Instance() {
  static AssetCache cache;
  return cache;
}

const char* AssetCache::PreloadAnimationName(size_t index) {
  return index < kBoardAnimationCount ? kBoardAnimations[index] : kGameScreenAnimations[index - kBoardAnimationCount];
}

const char* AssetCache::PreloadImageName(size_t index) { return kPreloadImages[index]; }

void AssetCache::AddPreloadLists() {
  for (size_t i = 0; i < kPreloadAnimationCount; ++i) animation_names_.emplace_back(PreloadAnimationName(i));
  for (const char* name : kPreloadImages) image_names_.emplace_back(name);
}

bool AssetCache::LoadStep(int32_t budget_ms) {
  if (phase_ == kPhaseDone) return false;
  const uint32_t start = TPlatform::GetTimer();
  std::vector<TString>& names = phase_ == kPhaseAnimations ? animation_names_
                                : phase_ == kPhaseImages   ? image_names_
                                                           : sound_names_;
  while (!names.empty()) {
    const TString name = names.back();
    names.pop_back();
    LoadOne(name);
    // Unsigned: a clock read past the start never counts as negative.
    if (TPlatform::GetTimer() - start >= static_cast<uint32_t>(budget_ms < 0 ? 0 : budget_ms)) return true;
  }
  ++phase_;
  return true;
}

void AssetCache::LoadOne(const TString& name) {
  switch (phase_) {
    case kPhaseAnimations:
      animations_[name] = TAnimatedTexture::Get(name);
      break;
    case kPhaseImages: {
      // The board shows its pictures smaller from its first frame: their
      // chains are made here, while the loading animation plays.
      std::shared_ptr<TTexture> image = TTexture::Get(name, kTextureGetMipmap);
      if (image && image->GetData()) image->GetData()->MakeMipmaps();
      images_[name] = std::move(image);
      break;
    }
    default:
      sounds_[name] = TSound::Get(name, false, 0);
      break;
  }
}

std::shared_ptr<TAnimatedTexture> AssetCache::GetAnimation(const TString& name) const {
  return FindLoaded(animations_, name);
}

std::shared_ptr<TTexture> AssetCache::GetImage(const TString& name) const { return FindLoaded(images_, name); }

void AssetCache::AddImage(const TString& name, std::shared_ptr<TTexture> image) { images_[name] = std::move(image); }

void AssetCache::AddAnimation(const TString& name, std::shared_ptr<TAnimatedTexture> animation) {
  animations_[name] = std::move(animation);
}

void AssetCache::Clear() {
  animation_names_.clear();
  image_names_.clear();
  sound_names_.clear();
  animations_.clear();
  images_.clear();
  sounds_.clear();
  phase_ = kPhaseAnimations;
}
