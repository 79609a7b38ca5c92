/*
 * Enciphers 64-bit blocks with tables that the constructor derives from the key. The block methods
 * on bytes convert to two words and call the word versions, which run one shared network with the
 * subkeys in forward or reverse order. After construction the tables are only read.
 */
#include "engine/foundation/blowfish.h"

#include <cstring>
#include <utility>

namespace {

uint32_t ReadBigEndian(const uint8_t* b) {
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

void WriteBigEndian(uint32_t v, uint8_t* b) {
  b[0] = static_cast<uint8_t>(v >> 24);
  b[1] = static_cast<uint8_t>(v >> 16);
  b[2] = static_cast<uint8_t>(v >> 8);
  b[3] = static_cast<uint8_t>(v);
}

// Encryption and decryption are the same network; decryption only takes
// the subkeys in reverse order (first 17, step -1 instead of first 0, step 1).
template <class RoundFunction>
void RunNetwork(uint32_t& left, uint32_t& right, const uint32_t* subkeys, int first, int step,
                RoundFunction round) {
  uint32_t l = left;
  uint32_t r = right;
  for (int i = 0; i < 16; ++i) {
    // Each round changes the right half by a value computed from the left, which stays known; the
    // same steps with reversed subkeys therefore undo it, though Round itself has no inverse.
    l ^= subkeys[first + step * i];
    r ^= round(l);
    std::swap(l, r);
  }
  // Undoes the swap of the last round before the two final subkeys go in.
  std::swap(l, r);
  r ^= subkeys[first + step * 16];
  l ^= subkeys[first + step * 17];
  left = l;
  right = r;
}

// Runs a cipher on an 8-byte block stored as two big-endian halves.
template <class BlockFunction>
void TransformBlock(uint8_t* block, BlockFunction cipher) {
  uint32_t l = ReadBigEndian(block);
  uint32_t r = ReadBigEndian(block + 4);
  cipher(l, r);
  WriteBigEndian(l, block);
  WriteBigEndian(r, block + 4);
}

}  // namespace

TBlowfish::TBlowfish(const uint8_t* key, int key_length) {
  std::memcpy(p_, kBlowfishInitialP, sizeof p_);
  std::memcpy(s_, kBlowfishInitialS, sizeof s_);
  if (key_length > kMaxKeyBytes) key_length = kMaxKeyBytes;
  if (key && key_length > 0) {
    int k = 0;
    for (uint32_t& word : p_) {
      uint32_t data = 0;
      for (int i = 0; i < 4; ++i) {
        data = (data << 8) | key[k];
        // Cycles through the key: with 9 bytes, the third word takes bytes 8, 0, 1 and 2.
        k = (k + 1) % key_length;
      }
      word ^= data;
    }
  }
  // The halves carry over from one encryption to the next, through the subkeys and then the boxes,
  // and each encryption already uses the entries replaced so far. Changing the order would give
  // other tables, and data enciphered before could not be read.
  uint32_t l = 0;
  uint32_t r = 0;
  for (int i = 0; i < 18; i += 2) {
    EncryptBlock(l, r);
    p_[i] = l;
    p_[i + 1] = r;
  }
  for (auto& box : s_) {
    for (int i = 0; i < 256; i += 2) {
      EncryptBlock(l, r);
      box[i] = l;
      box[i + 1] = r;
    }
  }
}

uint32_t TBlowfish::Round(uint32_t x) const {
  // Each byte of x picks from its own box; the sums wrap at 32 bits, as the cipher requires.
  return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void TBlowfish::EncryptBlock(uint32_t& left, uint32_t& right) const {
  RunNetwork(left, right, p_, 0, 1, [this](uint32_t x) { return Round(x); });
}

void TBlowfish::DecryptBlock(uint32_t& left, uint32_t& right) const {
  RunNetwork(left, right, p_, 17, -1, [this](uint32_t x) { return Round(x); });
}

void TBlowfish::EncryptBlock(uint8_t* block) const {
  TransformBlock(block, [this](uint32_t& l, uint32_t& r) { EncryptBlock(l, r); });
}

void TBlowfish::DecryptBlock(uint8_t* block) const {
  TransformBlock(block, [this](uint32_t& l, uint32_t& r) { DecryptBlock(l, r); });
}
