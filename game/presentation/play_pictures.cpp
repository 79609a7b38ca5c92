/*
 * Loads a fixed table of pictures in time-limited slices. LoadStep walks the table from next_ and
 * keeps a shared pointer to each picture it gets, so the caller repeats it while it answers true.
 * Release drops those pointers and rewinds, after which the same walk can run again.
 */
#include "game/presentation/play_pictures.h"

#include <iterator>

#include "engine/foundation/platform.h"
#include "engine/render/animated_texture.h"
#include "engine/render/texture.h"

namespace {

struct PlayPicture {
  const char* name;
  bool animation;
};

// Images as their users ask for them (TTexture::Get with no flags);
// animations with no image or mask override.
constexpr PlayPicture kPlayPictures[] = {
    // The advisor's portraits.
    {"hud/shape_5", false},
    {"hud/shape_5_cut", false},
    {"hud/ico_tzoauction0", false},
    {"hud/ico_tzoauction1", false},
    {"hud/ico_tzoauction2", false},
    {"hud/ico_tzoauction3", false},
    {"hud/shape_5_narrow", false},
    {"hud/shape_5_cut_narrow", false},
    {"hud/ico_tzoauction0_narrow", false},
    {"hud/ico_tzoauction1_narrow", false},
    {"hud/ico_tzoauction2_narrow", false},
    {"hud/ico_tzoauction3_narrow", false},
    // The seats' name plates and icon frames, the dice faces.
    {"hud/ico_lplayername_01", false},
    {"hud/ico_lplayername_02", false},
    {"hud/ico_lplayername_03", false},
    {"hud/ico_lplayername_04", false},
    {"hud/ico_iconframe_01", false},
    {"hud/ico_iconframe_02", false},
    {"hud/ico_iconframe_03", false},
    {"hud/ico_iconframe_04", false},
    {"hud/ico_dice_01", false},
    {"hud/ico_dice_02", false},
    {"hud/ico_dice_03", false},
    {"hud/ico_dice_04", false},
    {"hud/ico_dice_05", false},
    {"hud/ico_dice_06", false},
    // The deal screen's arrows.
    {"hud/ico_arrowleft", false},
    {"hud/ico_arrowright", false},
    {"hud/ico_arrowleftgrey", false},
    {"hud/ico_arrowrightgrey", false},
    // The presenters' one-shot effects.
    {"characters/BuyingFX/buyingfx", true},
    {"characters/rentdodge/rentdodge", true},
    {"characters/steal/steal", true},
    {"characters/takintrain/takintrain", true},
    {"characters/taxdodge/taxdodge", true},
};

}  // namespace

size_t PlayPictures::GetCount() { return std::size(kPlayPictures); }

// The index is not checked here or in IsAnimation; it must be below GetCount().
const char* PlayPictures::GetName(size_t index) { return kPlayPictures[index].name; }

bool PlayPictures::IsAnimation(size_t index) { return kPlayPictures[index].animation; }

bool PlayPictures::LoadStep(int32_t budget_ms) {
  const uint32_t start = TPlatform::GetTimer();
  // Clamped before the cast: -1 would otherwise become 4294967295 and let one call load the whole
  // table.
  const uint32_t budget = static_cast<uint32_t>(budget_ms < 0 ? 0 : budget_ms);
  while (next_ < GetCount()) {
    // next_ moves on before the load, so an item that yields null is passed over and not tried
    // again until after Release.
    const PlayPicture& picture = kPlayPictures[next_++];
    std::shared_ptr<TTexture> loaded;
    if (picture.animation) {
      loaded = TAnimatedTexture::Get(picture.name, TString(), TString());
    } else {
      loaded = TTexture::Get(picture.name);
    }
    if (loaded) loaded_.push_back(std::move(loaded));
    // Tested after the load, so even a budget of 0 gets one item done per call. With the 35 rows
    // here, such a budget answers true 34 times, then false.
    if (next_ < GetCount() && TPlatform::GetTimer() - start >= budget) return true;
  }
  return false;
}

void PlayPictures::Release() {
  // Only this object's share goes; a picture still held elsewhere lives on.
  loaded_.clear();
  next_ = 0;
}
