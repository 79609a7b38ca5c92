#pragma once
// The game's stand-in for the C library's rand/srand.
//
// The rules and the computer players draw every random number (dice, deck
// shuffle, building die, placement search, AI choices) from this one stream,
// seeded once per game from the saved random seed. It is a fixed linear
// congruential generator rather than the C library's so that a seed gives
// the same game on every machine and C library, and so that nothing else in
// the process (drawing, sound) can disturb it.
#include <cstdint>

inline constexpr int kGameRandMax = 32767;

// Seeds the stream (srand).
void GameSrand(uint32_t seed);

// Next value in 0..kGameRandMax (rand).
int GameRand();

// Where the stream stands; GameSrand with it puts the stream back there.
uint32_t GameRandState();
