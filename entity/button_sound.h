#pragma once
// The button sounds (hover, click) go through a hook the game's sound bank
// installs, so the entity layer plays sounds by index without knowing the
// bank. Silent until a hook is installed.
#include <cstdint>
#include <functional>

inline constexpr int32_t kButtonClickSound = 85;
inline constexpr int32_t kButtonHoverSound = 87;

using ButtonSoundPlayer = std::function<void(int32_t sound_index)>;

// An empty player silences the buttons again.
void SetButtonSoundPlayer(ButtonSoundPlayer player);
void PlayButtonSound(int32_t sound_index);
