/*
 * Checks the UTF-8 helpers against tables of code points and byte sequences, then against each
 * other by encoding and decoding a sample of the range. Zero is the encoder's count for a refused
 * code point and the decoder's answer for both NUL and malformed input. Decoding is tried with a
 * terminator and with a byte count.
 */
#include "engine/foundation/utf8.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The lead byte alone decides: a stray continuation byte counts as 1, and 0xF8 to 0xFF count as 4
// like 0xF0.
TEST(Utf8Test, SequenceLengthByLeadByte) {
  struct Case {
    unsigned char lead;
    int expected;
  } cases[] = {{0x00, 0}, {0x41, 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xDF, 2},
               {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 4}, {0xFF, 4}};
  for (const auto& c : cases) {
    char b = static_cast<char>(c.lead);
    EXPECT_EQ(c.expected, Utf8SequenceLength(&b)) << std::hex << int{c.lead};
  }
}

TEST(Utf8Test, EncodeTable) {
  struct Case {
    uint32_t cp;
    const char* bytes;
  } cases[] = {
      {0x41, "A"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xD800, "\xED\xA0\x80"},  // surrogates are encoded like any other
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xFEFF, ""},
      {0xFFFE, ""},
      {0xFFFF, ""},
      {0x110000, ""},
  };
  for (const auto& c : cases) {
    // The encoder adds no terminator, so the byte after its output must still be '#'; at four
    // bytes that is out[4], hence five.
    char out[5] = {'#', '#', '#', '#', '#'};
    int n = EncodeUtf8(c.cp, out);
    ASSERT_EQ(static_cast<int>(std::strlen(c.bytes)), n) << std::hex << c.cp;
    EXPECT_EQ(0, std::memcmp(out, c.bytes, n));
    EXPECT_EQ('#', out[n]) << "wrote past its count";
  }
}

TEST(Utf8Test, DecodeTable) {
  // The literal "\xC3" "A" is split because A would otherwise be read as another hex digit.
  struct Case {
    const char* bytes;
    uint32_t expected;
    const char* why;
  } cases[] = {
      {"\xC3\xA9", 0xE9, "two bytes"},
      {"\x80", 0, "stray continuation byte"},
      {"\xC3" "A", 0, "continuation missing"},
      {"\xE2\x82\xAC", 0x20AC, "three bytes"},
      {"\xF0\x9F\x98\x80", 0x1F600, "four bytes"},
      {"\xE2\x82", 0, "cut short by the terminator"},
      {"\xF0\x9F\x98", 0, "cut short by the terminator"},
      {"\xC0\x81", 0x01, "overlong forms are not rejected"},
      {"", 0, "NUL"},
      {"z", 'z', "ASCII"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, DecodeUtf8(c.bytes)) << c.why;
}

TEST(Utf8Test, RoundTripOverTheRange) {
  for (uint32_t cp = 1; cp <= 0x10FFFF; cp += 97) {
    // Zeroed so that the decoder finds a terminator after even a four-byte sequence.
    char out[5] = {};
    if (EncodeUtf8(cp, out) == 0) continue;
    EXPECT_EQ(cp, DecodeUtf8(out));
  }
}

TEST(Utf8Test, BoundedDecodeReadsNothingPastTheEnd) {
  // Heap copies without a terminator: ASan catches any read past them.
  const unsigned char leads[] = {0xC3, 0xE2, 0xF0, 0xFF};
  // These leads call for 2, 3, 4 and 4 bytes, but only one is there.
  for (unsigned char lead : leads) {
    char* one = new char[1]{static_cast<char>(lead)};
    EXPECT_EQ(0u, DecodeUtf8(one, 1));
    delete[] one;
  }
  char* two = new char[2]{static_cast<char>(0xE2), static_cast<char>(0x82)};
  EXPECT_EQ(0u, DecodeUtf8(two, 2));
  delete[] two;
  char* full = new char[2]{static_cast<char>(0xC3), static_cast<char>(0xA9)};
  EXPECT_EQ(0xE9u, DecodeUtf8(full, 2));
  delete[] full;
  EXPECT_EQ(0u, DecodeUtf8(nullptr, 4));
}

}  // namespace
