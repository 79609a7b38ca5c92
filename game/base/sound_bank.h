#pragma once
// SoundBank: every sound effect and music track of the game by a small
// index (0 to 104). The game plays them through PlaySound and PlayMusic and
// never names a file. The bank loads the 105 names once, when it is made,
// and keeps the one music track that plays; effects overlap freely.
//
// One bank for the process: it names itself as the bank while it lives, and
// the free functions go through that name, doing nothing without a bank.
//
// Main thread only.
#include <array>
#include <memory>

#include "engine/render/asset_map.h"
#include "game/base/sound_bank_names.h"

class TSound;

class SoundBank : public TAssetMap {
 public:
  static constexpr int kSoundCount = kSoundBankCount;

  // Loads indices 0 and 1 into this map and 2 to 104 into the second map;
  // a name that does not load leaves its index empty (traced).
  SoundBank();
  ~SoundBank() override;

  // The live bank, or null.
  static SoundBank* Instance();

  // The sound of the index; empty outside 0..104 or when it did not load.
  std::shared_ptr<TSound> Get(int index) const;
  // Starts one new instance, not looping, and does not keep it: every call
  // starts another.
  void Play(int index);
  // Nothing when the index is the music playing; else stops that music and
  // loops the index's sound (an index without a sound only stops).
  void PlayMusic(int index);
  // Stops every instance of the music playing, if any.
  void StopMusic();

  bool IsMusicPlaying() const { return music_playing_; }
  int GetMusicIndex() const { return music_index_; }

 private:
  // Indices 0 and 1 come from this map, 2 to 104 from the second one.
  std::array<std::shared_ptr<TSound>, kSoundBankFirstCount> first_sounds_;
  TAssetMap second_map_;
  std::array<std::shared_ptr<TSound>, kSoundBankSecondCount> second_sounds_;
  bool music_playing_ = false;
  int music_index_ = 0;
};

// SoundBank::Play and SoundBank::PlayMusic on the live bank; nothing without
// one.
void PlaySound(int index);
void PlayMusic(int index);
