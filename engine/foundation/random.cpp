/*
 * Produces 32-bit pseudo-random numbers from a state of 624 words. Seeding fills the state and
 * sets index_ to its end, so the first Next runs Twist, which renews every word and rewinds
 * index_. Next then hands out one scrambled word per call until the block is used up and the next
 * Twist is due.
 */
#include "engine/foundation/random.h"

#include <algorithm>

namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908b0dfu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7fffffffu;

// Any fixed key will do: the platform reseeds before drawing.
constexpr uint32_t kDefaultKey[4] = {0x4b455354u, 0x52414e45u, 0x00000001u, 0x0000beefu};

}  // namespace

TRandom::TRandom() : index_(kStateWords + 1) { SeedArray(kDefaultKey, 4); }

void TRandom::Seed(uint32_t seed) {
  state_[0] = seed;
  for (int i = 1; i < kStateWords; ++i)
    state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
  index_ = kStateWords;
}

void TRandom::SeedArray(const uint32_t* key, int count) {
  Seed(19650218u);
  if (!key || count <= 0) return;  // nothing to mix in: the plain seed stands
  int i = 1;
  int j = 0;
  // The longer of state and key sets the number of steps: a key of 4 words is gone through 156
  // times, and one of more than 624 words is still read to its end.
  for (int k = std::max(kStateWords, count); k > 0; --k) {
    state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525u)) + key[j] + static_cast<uint32_t>(j);
    ++i;
    ++j;
    if (i >= kStateWords) {
      state_[0] = state_[kStateWords - 1];
      i = 1;
    }
    if (j >= count) j = 0;
  }
  for (int k = kStateWords - 1; k > 0; --k) {
    state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
    ++i;
    if (i >= kStateWords) {
      state_[0] = state_[kStateWords - 1];
      i = 1;
    }
  }
  state_[0] = 0x80000000u;  // keeps the state from being all zeros
}

void TRandom::Twist() {
  for (int k = 0; k < kStateWords; ++k) {
    // The modulo closes the ring: word 623 is paired with word 0, which this same pass has already
    // renewed.
    uint32_t y = (state_[k] & kUpperMask) | (state_[(k + 1) % kStateWords] & kLowerMask);
    state_[k] = state_[(k + kShift) % kStateWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
  }
  index_ = 0;
}

uint32_t TRandom::Next() {
  if (index_ >= kStateWords) Twist();
  uint32_t y = state_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}
