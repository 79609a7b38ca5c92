#pragma once
// TRandom: the engine's own random numbers, the published 32-bit Mersenne
// Twister (MT19937). Drawn by scripts, the entity layer and the game through
// the platform; the game's dice and rules use GameRand instead, so drawing
// from here never disturbs a game's sequence.
#include <cstdint>

class TRandom {
 public:
  static constexpr int kStateWords = 624;

  // Seeded with a fixed default key; the platform reseeds before any use.
  TRandom();

  // The reference init_genrand.
  void Seed(uint32_t seed);
  // The reference init_by_array.
  void SeedArray(const uint32_t* key, int count);
  // The reference genrand_int32.
  uint32_t Next();

 private:
  void Twist();

  uint32_t state_[kStateWords];
  int index_;
};
