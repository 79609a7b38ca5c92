/*
 * Fills the engine's configuration from one constant table and then from kGameModeNames, whose
 * four entries are split into two numbered runs of settings.
 */
#include "src/configure_engine_settings.h"

#include <ctime>

#include "engine/foundation/config.h"
#include "engine/foundation/game_random.h"
#include "entity/music_manager.h"

void ConfigureEngineSettings() {
  // The clock is cut to 32 bits; two starts within the same second get the same seed.
  GameSrand(static_cast<uint32_t>(std::time(nullptr)));
  AUDIO::MusicManager::Create(kEffectVolumeGroup, kMusicVolumeGroup);
  static const char* const kSettings[][2] = {
      {"largevramusage", "1"},
      {"mac_fix_common_and_user_dirs", "1"},
      {"gamename", "Kestrane"},
      {"publisher", "Lurka"},
      {"fixbuttonmask", "1"},
      {"utf8mode", "1"},
      {"automergemask", "1"},
      {"hittestchildren", "1"},
      {"animatedparticles", "1"},
      // The cipher's key text: 8 lower-case letters, then 4 upper-case ones.
      {"encryptionkey", "qzvkmrtwXJQN"},
      {"encryptionkeysuffix", "Qz7"},
      {"qmgamehandle", "Kestrane City"},
  };
  for (const auto& setting : kSettings) SetConfig(setting[0], setting[1]);
  for (int i = 0; i < 2; ++i) SetConfig(TString::Format("%s%d", "qmgamemodename", i + 1), kGameModeNames[i]);
  // Numbers start at 1 again: i = 0 writes "qmgamemedalname1" from entry 2, i = 1 writes
  // "qmgamemedalname2" from entry 3.
  for (int i = 0; i < 2; ++i) SetConfig(TString::Format("%s%d", "qmgamemedalname", i + 1), kGameModeNames[2 + i]);
}
