#pragma once
// The users' stored music and effect levels, 0 to 1000 under "musiclevel"
// and "soundlevel": read clamped to that range (a hand-edited or old store
// may hold anything), written from a slider's 0 to 1.
class TPrefs;

inline constexpr int kDefaultVolumeLevel = 750;
inline constexpr int kMaximumVolumeLevel = 1000;
inline constexpr const char* kMusicLevelKey = "musiclevel";
inline constexpr const char* kSoundLevelKey = "soundlevel";

// The default without a store.
int StoredVolumeLevel(TPrefs* prefs, const char* key, int user);
void StoreVolumeLevel(TPrefs* prefs, const char* key, int user, float fraction);
inline float VolumeFraction(int level) { return static_cast<float>(level) / kMaximumVolumeLevel; }
