#include "engine/foundation/blowfish.h"

#include <cstring>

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
        k = (k + 1) % key_length;
      }
      word ^= data;
    }
  }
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
  return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void TBlowfish::EncryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left;
  uint32_t r = right;
  for (int i = 0; i < 16; ++i) {
    l ^= p_[i];
    r ^= Round(l);
    uint32_t t = l;
    l = r;
    r = t;
  }
  uint32_t t = l;
  l = r;
  r = t;
  r ^= p_[16];
  l ^= p_[17];
  left = l;
  right = r;
}

void TBlowfish::DecryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left;
  uint32_t r = right;
  for (int i = 17; i > 1; --i) {
    l ^= p_[i];
    r ^= Round(l);
    uint32_t t = l;
    l = r;
    r = t;
  }
  uint32_t t = l;
  l = r;
  r = t;
  r ^= p_[1];
  l ^= p_[0];
  left = l;
  right = r;
}

void TBlowfish::EncryptBlock(uint8_t* block) const {
  uint32_t l = ReadBigEndian(block);
  uint32_t r = ReadBigEndian(block + 4);
  EncryptBlock(l, r);
  WriteBigEndian(l, block);
  WriteBigEndian(r, block + 4);
}

void TBlowfish::DecryptBlock(uint8_t* block) const {
  uint32_t l = ReadBigEndian(block);
  uint32_t r = ReadBigEndian(block + 4);
  DecryptBlock(l, r);
  WriteBigEndian(l, block);
  WriteBigEndian(r, block + 4);
}
