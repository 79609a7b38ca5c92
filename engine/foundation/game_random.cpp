#include "engine/foundation/game_random.h"

namespace {
// Classic 32-bit LCG with a 15-bit output, the same shape and range as the
// C library generator the rules were tuned against.
uint32_t g_state = 1;
}  // namespace

void GameSrand(uint32_t seed) { g_state = seed; }

int GameRand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7fffu);
}

uint32_t GameRandState() { return g_state; }
