#pragma once
// The Blowfish block cipher as published: 64-bit blocks, 16 rounds, keys of
// 1 to 56 bytes cycled through the key schedule. TCipher builds its modes,
// padding and text form on top of this.
#include <cstdint>

extern const uint32_t kBlowfishInitialP[18];
extern const uint32_t kBlowfishInitialS[4][256];

class TBlowfish {
 public:
  static constexpr int kBlockBytes = 8;
  static constexpr int kMaxKeyBytes = 56;

  // Runs the key schedule; keys longer than 56 bytes use their first 56.
  TBlowfish(const uint8_t* key, int key_length);

  void EncryptBlock(uint32_t& left, uint32_t& right) const;
  void DecryptBlock(uint32_t& left, uint32_t& right) const;

  // One 8-byte block in place, its halves read and written big-endian.
  void EncryptBlock(uint8_t* block) const;
  void DecryptBlock(uint8_t* block) const;

 private:
  uint32_t Round(uint32_t x) const;

  uint32_t p_[18];
  uint32_t s_[4][256];
};
