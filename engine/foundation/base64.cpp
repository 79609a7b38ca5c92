/*
 * Converts bytes to base64 text and back, three bytes to four digits of six bits each.
 * Base64Encode looks digits up in the alphabet table, and Base64Decode reverses that through
 * Base64DigitValue, so the ranges there must match the order of the table.
 */
#include "engine/foundation/base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

int Base64DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Rounds up to whole groups: 16 bytes make 6 groups, so 24 characters.
size_t Base64EncodedLength(size_t length) { return 4 * ((length + 2) / 3); }

std::string Base64Encode(const uint8_t* data, size_t length) {
  std::string out;
  out.reserve(Base64EncodedLength(length));
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  size_t rest = length - i;
  if (rest > 0) {
    uint32_t v = uint32_t{data[i]} << 16;
    if (rest == 2) v |= uint32_t{data[i + 1]} << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool Base64Decode(const char* text, size_t length, std::vector<uint8_t>& out) {
  out.clear();
  if (length == 0) return true;
  if (!text) return false;
  // A length of 6 becomes 8, and the loop below reads the two absent characters as "=".
  const size_t padded = (length + 3) / 4 * 4;
  out.reserve(padded / 4 * 3);
  for (size_t g = 0; g < padded; g += 4) {
    char c[4];
    for (int k = 0; k < 4; ++k) c[k] = g + k < length ? text[g + k] : '=';
    const bool last = g + 4 == padded;
    int pad = 0;
    if (c[3] == '=') pad = c[2] == '=' ? 2 : 1;
    if (pad > 0 && !last) return false;
    int v[4] = {0, 0, 0, 0};
    // Only the unpadded places are looked up, so a "=" among them fails: a lone "Q" becomes
    // "Q===", and its second place is refused.
    for (int k = 0; k < 4 - pad; ++k) {
      v[k] = Base64DigitValue(c[k]);
      if (v[k] < 0) return false;
    }
    const uint32_t bits = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    // "TQ==" has digits 19 and 16, bits 0x4D0000, and yields the single byte 0x4D.
    out.push_back(static_cast<uint8_t>(bits >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(bits >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(bits));
  }
  return true;
}
