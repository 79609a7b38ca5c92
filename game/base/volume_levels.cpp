/*
 * Converts between stored integer levels and a slider's fraction, clamping on reading only.
 */
#include "game/base/volume_levels.h"

#include <algorithm>

#include "engine/foundation/prefs.h"

int StoredVolumeLevel(TPrefs* prefs, const char* key, int user) {
  if (!prefs) return kDefaultVolumeLevel;
  return std::clamp(prefs->GetInt(key, kDefaultVolumeLevel, user), 0, kMaximumVolumeLevel);
}

void StoreVolumeLevel(TPrefs* prefs, const char* key, int user, float fraction) {
  if (!prefs) return;
  // The cast drops the fraction: 0.5 stores 500, 0.9999 stores 999.
  prefs->SetInt(key, static_cast<int>(fraction * kMaximumVolumeLevel), user, true);
}
