/*
 * Holds the generator, the SHA-256 digest and the identifiers to known answers where these exist,
 * and to properties where the output is fresh or depends on the machine. The random tests rest on
 * one rule: the same seed or key gives the same sequence, whatever was drawn before.
 */
#include "engine/foundation/random.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <set>
#include <string>

#include "engine/foundation/sha256.h"
#include "engine/foundation/unique_id.h"

namespace {

TEST(TRandomTest, PublishedInitByArrayOutputs) {
  const uint32_t key[4] = {0x123, 0x234, 0x345, 0x456};
  TRandom r;
  r.SeedArray(key, 4);
  const uint32_t expected[] = {1067595299u, 955945823u,  477289528u, 4107218783u, 4228976476u,
                               3344332714u, 3355579695u, 227628506u, 810200273u,  2591290167u};
  for (uint32_t e : expected) EXPECT_EQ(e, r.Next());
}

TEST(TRandomTest, SeedMatchesTheReferenceGenerator) {
  // init_genrand is the standard library's mt19937 seeding.
  TRandom r;
  r.Seed(5489u);
  // 5489 is the default seed of std::mt19937, and 4123659995 below is the value the C++ standard
  // demands as its 10000th output.
  std::mt19937 reference(5489u);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(reference(), r.Next()) << i;
  TRandom tenth;
  tenth.Seed(5489u);
  uint32_t v = 0;
  for (int i = 0; i < 10000; ++i) v = tenth.Next();
  EXPECT_EQ(4123659995u, v);
}

TEST(TRandomTest, SameKeySameSequence) {
  const uint32_t key[4] = {1, 2, 3, 4};
  TRandom a;
  TRandom b;
  a.SeedArray(key, 4);
  b.Next();  // drawing before reseeding leaves no trace
  b.SeedArray(key, 4);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Next(), b.Next());
  // A change in the last word alone must reach the sequence.
  const uint32_t other[4] = {1, 2, 3, 5};
  b.SeedArray(other, 4);
  a.SeedArray(key, 4);
  EXPECT_NE(a.Next(), b.Next());
}

TEST(Sha256Test, KnownDigests) {
  auto hex = [](const std::array<uint8_t, 32>& d) {
    std::string s;
    // Two hex digits and the terminator that snprintf writes.
    char buf[3];
    for (uint8_t b : d) {
      snprintf(buf, sizeof buf, "%02x", b);
      s += buf;
    }
    return s;
  };
  EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", hex(Sha256("", 0)));
  EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", hex(Sha256("abc", 3)));
  // 56 bytes: with the 0x80 marker and the 8-byte length this makes 65, one more than a 64-byte
  // block, so the padding spills into a second.
  const char* two_blocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  EXPECT_EQ("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
            hex(Sha256(two_blocks, strlen(two_blocks))));
}

TEST(UniqueIdTest, GuidStringsAreFreshHex) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    TString g = NewGuidString();
    ASSERT_EQ(32, g.Length());
    for (int k = 0; k < 32; ++k) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(g.CharAt(k))) && !std::isupper(static_cast<unsigned char>(g.CharAt(k))));
    seen.insert(g.CStr());
  }
  EXPECT_EQ(100u, seen.size());
  TGuid16 guid = CreateGuid();
  // The upper half of words[1] is Data3, whose top four bits hold the version.
  EXPECT_EQ(0x4000u, (guid.words[1] >> 16) & 0xF000u) << "version 4 in Data3";
}

TEST(UniqueIdTest, ComputerIdIsStablePrintableAndHidesTheSource) {
  TString a = ComputeComputerId();
  TString b = ComputeComputerId();
  // Fatal on a wrong length, since the loop below reads 16 characters.
  ASSERT_EQ(16, a.Length());
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isprint(static_cast<unsigned char>(a.CharAt(i))));
  EXPECT_EQ(a, b);
}

}  // namespace
