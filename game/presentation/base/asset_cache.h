#pragma once
// AssetCache: the game screen's animations loaded a little at a time while
// the screen enters, so that its loading animation keeps moving, then
// fetched by name.
//
// A stand-in until the application shell brings the full cache (which also
// preloads the board's pictures): it queues the screen's own animations
// and loads one per step, whatever the budget, since nothing here may read
// a clock.
//
// One for the process. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/tstring.h"

class TAnimatedTexture;

// The game screen's own animations: the bank notes, the spinners and the
// taxi, which the screen takes from the cache when its game starts.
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
  static AssetCache& Instance();

  // Queues the built-in list (again, when called again).
  void AddPreloadLists();
  // Loads the next queued animation (the list from its end); false once
  // nothing is left to load.
  bool LoadStep(int32_t budget_ms);
  // The loaded animation, or empty when that name was not loaded.
  std::shared_ptr<TAnimatedTexture> GetAnimation(const TString& name) const;
  // Forgets the queue and the loaded animations.
  void Clear();

  size_t GetQueuedCount() const { return queued_.size(); }

 private:
  std::vector<TString> queued_;
  std::map<TString, std::shared_ptr<TAnimatedTexture>> animations_;
};
