#pragma once
// AssetCache: the board's pictures and the game screen's animations loaded
// a little at a time while the screen enters, so that its loading animation
// keeps moving, then fetched by name by the board and the screen.
//
// The lists load in phases, animations, images, then sounds (none are
// queued), each list from its end; a step stops once its budget is used,
// so a frame overruns by at most one item's load time, and never moves on
// into the next phase's list.
//
// One for the process; GameMain clears it before the platform goes, so
// that no texture outlives the renderer. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/tstring.h"

class TAnimatedTexture;
class TSound;
class TTexture;

// The game screen's own animations: the bank notes, the spinners and the
// taxi, which the screen takes from the cache when its game starts (the
// last ten of the cache's animation list).
inline constexpr const char* kGameScreenAnimations[] = {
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

class AssetCache {
 public:
  enum Phase : int32_t { kPhaseAnimations = 0, kPhaseImages = 1, kPhaseSounds = 2, kPhaseDone = 3 };

  static constexpr size_t kPreloadAnimationCount = 16;
  static constexpr size_t kPreloadImageCount = 28;

  static AssetCache& Instance();
  // The built-in lists' names, in list order.
  static const char* PreloadAnimationName(size_t index);
  static const char* PreloadImageName(size_t index);

  // Appends the built-in lists (again, when called again); the phase stays.
  void AddPreloadLists();
  // Loads queued items of the current phase until the list is empty or the
  // budget (ms) is used; false once every phase is done.
  bool LoadStep(int32_t budget_ms);
  // The loaded object, or empty when that name was not loaded.
  std::shared_ptr<TAnimatedTexture> GetAnimation(const TString& name) const;
  std::shared_ptr<TTexture> GetImage(const TString& name) const;
  // Keep an image or animation loaded elsewhere under the name (tests of
  // the board give it plain pictures or chosen animations).
  void AddImage(const TString& name, std::shared_ptr<TTexture> image);
  void AddAnimation(const TString& name, std::shared_ptr<TAnimatedTexture> animation);
  // Empties the lists and the loaded maps; back to phase 0.
  void Clear();

  int32_t GetPhase() const { return phase_; }
  size_t GetQueuedCount() const { return animation_names_.size() + image_names_.size() + sound_names_.size(); }
  size_t GetLoadedCount() const { return animations_.size() + images_.size() + sounds_.size(); }

 private:
  // Loads one name of the current phase's list.
  void LoadOne(const TString& name);

  std::vector<TString> animation_names_;
  std::vector<TString> image_names_;
  std::vector<TString> sound_names_;
  std::map<TString, std::shared_ptr<TAnimatedTexture>> animations_;
  std::map<TString, std::shared_ptr<TTexture>> images_;
  std::map<TString, std::shared_ptr<TSound>> sounds_;
  int32_t phase_ = kPhaseAnimations;
};
