/*
 * Forwards sound indices to one process-wide callback.
 */
#include "entity/button_sound.h"

#include <utility>

namespace {
// Built on first use, so callers need no initialisation order.
ButtonSoundPlayer& ButtonSoundHook() {
  static ButtonSoundPlayer player;
  return player;
}
}  // namespace

void SetButtonSoundPlayer(ButtonSoundPlayer player) { ButtonSoundHook() = std::move(player); }

void PlayButtonSound(int32_t sound_index) {
  if (ButtonSoundHook()) ButtonSoundHook()(sound_index);
}
