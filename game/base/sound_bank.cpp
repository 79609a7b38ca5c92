/*
 * Loads the sounds from two name lists into two maps and plays them by one running index. The free
 * functions reach the bank through a global pointer that the constructor sets. Effects are started
 * and forgotten, while music is remembered by index so that it can be stopped.
 */
#include "game/base/sound_bank.h"

#include "engine/sound/sound.h"

namespace {
SoundBank* g_bank = nullptr;
}  // namespace

SoundBank::SoundBank() {
  g_bank = this;
  // Each list is read for exactly its own names; a name that is not a sound
  // leaves its index empty (the asset map traces it).
  AddAssets(kSoundBankFirstNames);
  for (int i = 0; i < kSoundBankFirstCount; ++i) first_sounds_[i] = GetSound(kSoundBankFirstNames[i]);
  second_map_.AddAssets(kSoundBankSecondNames);
  for (int i = 0; i < kSoundBankSecondCount; ++i) second_sounds_[i] = second_map_.GetSound(kSoundBankSecondNames[i]);
}

SoundBank::~SoundBank() {
  // A bank made later has taken over the pointer, and must keep it when this one goes.
  if (g_bank == this) g_bank = nullptr;
}

SoundBank* SoundBank::Instance() { return g_bank; }

std::shared_ptr<TSound> SoundBank::Get(int index) const {
  if (index >= 0 && index < kSoundBankFirstCount) return first_sounds_[index];
  if (index >= kSoundBankFirstCount && index < kSoundBankCount) return second_sounds_[index - kSoundBankFirstCount];
  return nullptr;
}

void SoundBank::Play(int index) {
  if (std::shared_ptr<TSound> sound = Get(index)) sound->Play(false);
}

void SoundBank::PlayMusic(int index) {
  // The index alone is not enough: it starts at 0 and outlives a stop.
  if (music_playing_ && music_index_ == index) return;
  StopMusic();
  std::shared_ptr<TSound> sound = Get(index);
  if (!sound) return;
  music_index_ = index;
  sound->Play(true);
  music_playing_ = true;
}

void SoundBank::StopMusic() {
  if (!music_playing_) return;
  if (std::shared_ptr<TSound> sound = Get(music_index_)) sound->StopAll();
  music_playing_ = false;
}

void PlaySound(int index) {
  if (g_bank) g_bank->Play(index);
}

void PlayMusic(int index) {
  if (g_bank) g_bank->PlayMusic(index);
}
