/*
 * Checks UrlEncode byte by byte against the full list of characters it escapes, then on whole
 * texts, where order, UTF-8 and an embedded NUL must survive.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/online/simple_http.h"

// Every byte value: the 24 listed characters become their escape, every
// other byte (controls, letters, "-_.~!*'()", 0x80 and above) stays.
TEST(UrlEncode, ChangesExactlyItsTwentyFourCharacters) {
  const std::map<char, std::string> encoded = {
      {' ', "%20"}, {'"', "%22"}, {'#', "%23"}, {'$', "%24"}, {'%', "%25"}, {'&', "%26"},
      {'+', "%2B"}, {',', "%2C"}, {'/', "%2F"}, {':', "%3A"}, {';', "%3B"}, {'<', "%3C"},
      {'=', "%3D"}, {'>', "%3E"}, {'?', "%3F"}, {'@', "%40"}, {'[', "%5B"}, {'\\', "%5C"},
      {']', "%5D"}, {'^', "%5E"}, {'`', "%60"}, {'{', "%7B"}, {'|', "%7C"}, {'}', "%7D"}};
  ASSERT_EQ(encoded.size(), 24u);
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const auto found = encoded.find(c);
    EXPECT_EQ(UrlEncode(std::string(1, c)), found == encoded.end() ? std::string(1, c) : found->second)
        << "byte " << value;
  }
}

TEST(UrlEncode, KeepsTheRestOfTheTextInPlace) {
  EXPECT_EQ(UrlEncode(""), "");
  EXPECT_EQ(UrlEncode("a b&c=d"), "a%20b%26c%3Dd");
  // The literal is split because a hex escape takes every hex digit after it: \xBC would swallow
  // the f and e of fer.
  EXPECT_EQ(UrlEncode("Pr\xC3\xBC" "fer 100%"), "Pr\xC3\xBC" "fer%20100%25");
  // The length 3 keeps the NUL inside; from the bare literal the string would end at x.
  EXPECT_EQ(UrlEncode(std::string("x\0y", 3)), std::string("x\0y", 3));
}
