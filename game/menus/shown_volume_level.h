#pragma once
// A stored music or effect level as an options screen's slider shows it.
// Copies of the program share the preference store: saving the screen
// stores a level only when the player moved its slider since the screen
// read it, so that a level another copy stored meanwhile stays.
class TPrefs;
class TSlider;

class ShownVolumeLevel {
 public:
  // The store's key, "musiclevel" or "soundlevel".
  explicit ShownVolumeLevel(const char* key) : key_(key) {}

  // The user's stored level onto the slider (the default without a store).
  void Show(TSlider* slider, TPrefs* prefs, int user);
  // The slider's level into the store when the player moved it; what is
  // stored is then what the screen shows.
  void Store(const TSlider& slider, TPrefs* prefs, int user);

 private:
  const char* key_;
  float shown_ = -1.0f;
};
