/*
 * Routes the free play functions to the bank constructed last, or nowhere when none is set.
 */
#include "game/presentation/base/sound_bank.h"

#include "engine/sound/sound.h"

namespace {
SoundBank* g_bank = nullptr;
}  // namespace

SoundBank::SoundBank() { g_bank = this; }

SoundBank::~SoundBank() {
  // A newer bank may have taken this one's place and must stay set.
  if (g_bank == this) g_bank = nullptr;
}

SoundBank* SoundBank::Instance() { return g_bank; }

std::shared_ptr<TSound> SoundBank::Get(int) const { return nullptr; }

void SoundBank::Play(int) {}

void SoundBank::PlayMusic(int) {}

void SoundBank::StopMusic() {}

void PlaySound(int index) {
  if (g_bank) g_bank->Play(index);
}

void PlayMusic(int index) {
  if (g_bank) g_bank->PlayMusic(index);
}
