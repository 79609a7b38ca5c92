/*
 * Checks the cipher from the bottom up: the Blowfish tables and block operations against published
 * values, then Base64, then TCipher, which yields either raw blocks or text. The helpers turn hex
 * into bytes and back, so expected values can stand as readable strings. The TCipher tests cover
 * sizes, round trips, how the key is formed and what happens with wrong or damaged input. Apart
 * from the one on the setting, they pass the key constant directly and so do not depend on the
 * configuration.
 */
#include "engine/foundation/cipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/base64.h"
#include "engine/foundation/blowfish.h"
#include "engine/foundation/config.h"

namespace {

std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> out;
  // Takes two digits per byte, so "4EF9" gives 0x4E and 0xF9; a single digit left at the end is
  // dropped.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const uint8_t* b, size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    // High half first and in capitals, since the result is compared as text with the expected
    // strings.
    s += digits[b[i] >> 4];
    s += digits[b[i] & 15];
  }
  return s;
}

TEST(BlowfishTest, InitialTablesAreTheDigitsOfPi) {
  // Looks at both ends of the tables, because a word lost or doubled in between would shift the
  // last one.
  EXPECT_EQ(0x243F6A88u, kBlowfishInitialP[0]);
  EXPECT_EQ(0x85A308D3u, kBlowfishInitialP[1]);
  EXPECT_EQ(0x8979FB1Bu, kBlowfishInitialP[17]);
  EXPECT_EQ(0xD1310BA6u, kBlowfishInitialS[0][0]);
  EXPECT_EQ(0x3AC372E6u, kBlowfishInitialS[3][255]);
}

TEST(BlowfishTest, PublishedEcbVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
      {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
  };
  for (const auto& c : cases) {
    auto key = Hex(c.key);
    TBlowfish bf(key.data(), static_cast<int>(key.size()));
    auto block = Hex(c.plain);
    bf.EncryptBlock(block.data());
    EXPECT_EQ(c.cipher, ToHex(block.data(), 8)) << c.key;
    // Decrypts in place what was just encrypted, so the same key object must bring back the
    // plaintext.
    bf.DecryptBlock(block.data());
    EXPECT_EQ(c.plain, ToHex(block.data(), 8)) << c.key;
  }
}

TEST(BlowfishTest, PublishedVariableKeyLengthVectors) {
  // Prefixes of one long key, plaintext FEDCBA9876543210; 9 bytes is the
  // length TCipher uses.
  const auto long_key = Hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
  struct Case {
    int length;
    const char* cipher;
  } cases[] = {{1, "F9AD597C49DB005E"}, {2, "E91D21C1D961A6D6"}, {3, "E9C2B70A1BC65CF3"},
               {8, "E87A244E2CC85E82"}, {9, "15750E7A4F4EC577"}, {24, "05044B62FA52D080"}};
  for (const auto& c : cases) {
    // Only the first c.length bytes serve as the key: length 1 means the single byte F0.
    TBlowfish bf(long_key.data(), c.length);
    auto block = Hex("FEDCBA9876543210");
    bf.EncryptBlock(block.data());
    EXPECT_EQ(c.cipher, ToHex(block.data(), 8)) << c.length;
  }
}

TEST(Base64Test, EncodeAndStrictDecode) {
  const std::string text = "Man is";
  EXPECT_EQ("TWFuIGlz", Base64Encode(reinterpret_cast<const uint8_t*>(text.data()), 6));
  EXPECT_EQ("TWE=", Base64Encode(reinterpret_cast<const uint8_t*>("Ma"), 2));
  EXPECT_EQ("TQ==", Base64Encode(reinterpret_cast<const uint8_t*>("M"), 1));
  // Missing padding is accepted, so "TWE" reads like "TWE=". A lone "T" carries just 6 bits and
  // fails, as do padding in the middle, text after padding, a blank and a byte outside ASCII.
  // "a+/9" covers the two symbols that are neither letters nor digits.
  struct Case {
    const char* text;
    bool ok;
    const char* bytes;
  } cases[] = {
      {"TWFu", true, "Man"}, {"TWE=", true, "Ma"},   {"TQ==", true, "M"},  {"TWE", true, "Ma"},
      {"TQ", true, "M"},     {"", true, ""},         {"T", false, ""},     {"TW=u", false, ""},
      {"TQ==TWFu", false, ""}, {"TW u", false, ""},  {"TW\x80u", false, ""}, {"a+/9", true, "k\xef\xfd"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(c.ok, Base64Decode(c.text, std::strlen(c.text), out)) << c.text;
    if (c.ok) {
      EXPECT_EQ(std::string(c.bytes), std::string(out.begin(), out.end())) << c.text;
    }
  }
}

constexpr const char* kConstant = "Qz7";

TEST(CipherTest, SizesAndPadding) {
  TCipher cipher("ABCDEFGHIJKL", kConstant);
  // With no buffer the call returns the size it needs. Padding adds at least one byte, so 7 bytes
  // fit in one block but 8 need a second one.
  EXPECT_EQ(8, cipher.Encrypt("", 0, nullptr, 0, false));
  EXPECT_EQ(16, cipher.Encrypt("12345678", 8, nullptr, 0, false));
  EXPECT_EQ(8, cipher.Encrypt("1234567", 7, nullptr, 0, false));
  EXPECT_EQ(13, cipher.Encrypt("", 0, nullptr, 0, true));  // 12 characters and the NUL

  uint8_t raw[8];
  // Given a large enough buffer, the call returns 0 for success, and the number of bytes written
  // comes from GetOutputSize.
  ASSERT_EQ(0, cipher.Encrypt("", 0, raw, sizeof raw, false));
  EXPECT_EQ(8, cipher.GetOutputSize());
  uint8_t plain[8];
  ASSERT_EQ(0, cipher.Decrypt(raw, 8, plain, sizeof plain, false));
  EXPECT_EQ(0, cipher.GetOutputSize());

  char small[4] = {'#', '#', '#', '#'};
  // A buffer that is too small gets the same answer as none, the size needed, and not an error
  // code.
  EXPECT_EQ(16, cipher.Encrypt("12345678", 8, small, sizeof small, false));
  EXPECT_EQ('#', small[0]) << "nothing written to a short buffer";
  char exact[16];
  EXPECT_EQ(0, cipher.Encrypt("12345678", 8, exact, 16, false));
  EXPECT_EQ(16, cipher.GetOutputSize());
  // Asking for the decrypted size gives the length without padding, 8, and not the 16 bytes of the
  // blocks.
  EXPECT_EQ(8, cipher.Decrypt(exact, 16, nullptr, 0, false));
}

TEST(CipherTest, TextFormRoundTrip) {
  TCipher cipher("ABCDEFGHIJKL", kConstant);
  const char* plain = "The quick brown fox";
  const int need = cipher.Encrypt(plain, 19, nullptr, 0, true);
  // The 19 bytes are padded to 24, which make 8 groups of 4 characters; with the NUL that is 33.
  EXPECT_EQ(4 * ((24 + 2) / 3) + 1, need);
  std::vector<char> text(need);
  ASSERT_EQ(0, cipher.Encrypt(plain, 19, text.data(), need, true));
  EXPECT_EQ(need, cipher.GetOutputSize());
  EXPECT_EQ('\0', text[need - 1]);
  // Encrypt counts the NUL in its size, but Decrypt is given the characters alone.
  const int len = need - 1;
  ASSERT_EQ(19, cipher.Decrypt(text.data(), len, nullptr, 0, true));
  char out[19];
  ASSERT_EQ(0, cipher.Decrypt(text.data(), len, out, sizeof out, true));
  EXPECT_EQ(0, std::memcmp(out, plain, 19));
}

TEST(CipherTest, StringRoundTripTable) {
  TCipher cipher("ABCDEFGHIJKL", kConstant);
  // Empty text still gives one block of padding. Its 8 bytes split into groups of 3, 3 and 2, so
  // the 12 characters end in a single "=".
  EXPECT_EQ(12, cipher.EncryptString("").Length());
  EXPECT_EQ('=', cipher.EncryptString("").CharAt(11));
  // The lengths lie on both sides of a block's end, with 7, 8 and 16 bytes, and one text holds
  // bytes above 127.
  const char* texts[] = {"", "a", "1234567", "12345678", "Ünïcødé text", "0123456789ABCDEF"};
  for (const char* t : texts) {
    TString enc = cipher.EncryptString(t);
    TString dec;
    ASSERT_TRUE(cipher.DecryptString(enc, dec)) << t;
    EXPECT_STREQ(t, dec.CStr());
    EXPECT_STREQ(t, cipher.DecryptString(enc).CStr());
  }
}

TEST(CipherTest, KeyDerivation) {
  const TString sample = "some value";
  // Equal output stands for an equal key here, which works because the same key and text encrypt
  // to the same result each time.
  auto enc = [&](const char* key_text, const char* constant) {
    return TCipher(key_text, constant).EncryptString(sample);
  };
  // The last three characters are replaced, so they do not matter.
  EXPECT_EQ(enc("ABCDEFGHIxyz", kConstant), enc("ABCDEFGHI123", kConstant));
  // A short key text is padded with "A" before the replacement.
  EXPECT_EQ(enc("ABCDE", kConstant), enc("ABCDEAAAAxxx", kConstant));
  // A long one is cut to 12.
  EXPECT_EQ(enc("ABCDEFGHIJKLMNOP", kConstant), enc("ABCDEFGHI000", kConstant));
  // A change of one character, in the constant or in the part of the key text that is kept, must
  // change the output.
  EXPECT_NE(enc("ABCDEFGHIJKL", kConstant), enc("ABCDEFGHIJKL", "Qz8"));
  EXPECT_NE(enc("XBCDEFGHIJKL", kConstant), enc("ABCDEFGHIJKL", kConstant));
}

TEST(CipherTest, KeyConstantComesFromTheSetting) {
  // Settings are shared by the whole process, so they are cleared before and after to keep this
  // constant out of other tests.
  ClearConfig();
  SetConfig(kCipherKeyConstantSetting, kConstant);
  EXPECT_EQ(TCipher("ABCDEFGHIJKL").EncryptString("v"), TCipher("ABCDEFGHIJKL", kConstant).EncryptString("v"));
  ClearConfig();
}

TEST(CipherTest, WrongKeyOrDamagedDataFails) {
  TCipher cipher("ABCDEFGHIJKL", kConstant);
  TCipher other("ZYXWVUTSRQPO", kConstant);
  int wrong_key_failures = 0;
  for (int i = 0; i < 50; ++i) {
    TString enc = cipher.EncryptString(TString::Format("secret %d", i));
    TString out("untouched");
    bool ok = other.DecryptString(enc, out);
    if (!ok) {
      ++wrong_key_failures;
      // A failed call empties the output, so the earlier "untouched" must be gone.
      EXPECT_TRUE(out.IsEmpty());
    }
  }
  // Strict padding: a wrong key passes only when the last block happens to
  // end in valid padding, about 1 time in 256.
  EXPECT_GE(wrong_key_failures, 45);

  TString good = cipher.EncryptString("payload");
  TString out;
  // "payload" encrypts to 8 bytes, or 12 characters. Without the last 4, the rest is still valid
  // Base64 but decodes to 6 bytes, which is no whole block.
  EXPECT_FALSE(cipher.DecryptString(good.Substr(0, good.Length() - 4), out)) << "cut by a group";
  EXPECT_FALSE(cipher.DecryptString(TString("!!!!") + good, out)) << "not base64";
  EXPECT_FALSE(cipher.DecryptString("", out)) << "no block at all";
  EXPECT_EQ(kCipherFailed, cipher.Decrypt("1234567", 7, nullptr, 0, false)) << "not whole blocks";
  EXPECT_EQ(kCipherFailed, cipher.Encrypt(nullptr, 3, nullptr, 0, false));
  EXPECT_EQ(kCipherFailed, cipher.Decrypt("x", -1, nullptr, 0, false));

  // Damage every byte position of a raw block in turn: each must either fail
  // or at least never report more bytes than the block holds.
  uint8_t raw[16];
  ASSERT_EQ(0, cipher.Encrypt("12345678", 8, raw, sizeof raw, false));
  // Bytes 8 to 15 are the second block, which holds nothing but padding for this 8-byte text. If
  // the damaged block still ends in valid padding of 1 to 8 bytes, the reported length is 16 less
  // that, so 8 to 15.
  for (int i = 8; i < 16; ++i) {
    uint8_t damaged[16];
    std::memcpy(damaged, raw, 16);
    damaged[i] ^= 0x5A;
    int r = cipher.Decrypt(damaged, 16, nullptr, 0, false);
    EXPECT_TRUE(r == kCipherFailed || (r >= 8 && r <= 15)) << i;
  }
}

}  // namespace
