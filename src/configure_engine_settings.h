#pragma once
// The game's own configuration settings, written before the engine starts.

// The names of the high-score game modes (0 and 1) and medal tables (2 and
// 3), in the order the application controller numbers them.
inline constexpr const char* kGameModeNames[4] = {"brambleton_gamemode1", "brambleton_gamemode2",
                                                   "brambleton_medal1", "brambleton_medal2"};

// The sound volume groups of the music playlist.
inline constexpr int kEffectVolumeGroup = 1000;
inline constexpr int kMusicVolumeGroup = 1001;

// Seeds the game's random stream from the clock, makes the music playlist,
// then writes the settings in their fixed order.
void ConfigureEngineSettings();
