#include "game/menus/shown_volume_level.h"

#include "engine/windows/slider.h"
#include "game/base/volume_levels.h"

void ShownVolumeLevel::Show(TSlider* slider, TPrefs* prefs, int user) {
  if (!slider) return;
  slider->SetValue(VolumeFraction(StoredVolumeLevel(prefs, key_, user)), false);
  // As the slider holds it, so that an untouched slider compares equal.
  shown_ = slider->GetValue();
}

void ShownVolumeLevel::Store(const TSlider& slider, TPrefs* prefs, int user) {
  if (slider.GetValue() == shown_) return;
  StoreVolumeLevel(prefs, key_, user, slider.GetValue());
  shown_ = slider.GetValue();
}
