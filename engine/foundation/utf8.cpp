#include "engine/foundation/utf8.h"

namespace {

// What combining the bytes of a sequence adds on top of the code point: the
// length prefix of the lead byte and the 0x80 marker of each continuation.
constexpr uint32_t kSequenceOffset[5] = {0, 0, 0x3080, 0xE2080, 0x3C82080};

}  // namespace

int Utf8SequenceLength(const char* lead) {
  const auto b = static_cast<unsigned char>(*lead);
  if (b == 0) return 0;
  if (b >= 0xF0) return 4;
  if (b >= 0xE0) return 3;
  if (b >= 0xC0) return 2;
  return 1;
}

int EncodeUtf8(uint32_t cp, char* out) {
  if (cp == 0xFEFF || cp == 0xFFFE || cp == 0xFFFF) return 0;
  return EncodeUtf8Unfiltered(cp, out);
}

int EncodeUtf8Unfiltered(uint32_t cp, char* out) {
  auto put = [&](int i, uint32_t v) { out[i] = static_cast<char>(static_cast<unsigned char>(v)); };
  if (cp < 0x80) {
    put(0, cp);
    return 1;
  }
  if (cp < 0x800) {
    put(0, 0xC0 | (cp >> 6));
    put(1, 0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp <= 0xFFFF) {
    put(0, 0xE0 | (cp >> 12));
    put(1, 0x80 | ((cp >> 6) & 0x3F));
    put(2, 0x80 | (cp & 0x3F));
    return 3;
  }
  if (cp <= 0x10FFFF) {
    put(0, 0xF0 | (cp >> 18));
    put(1, 0x80 | ((cp >> 12) & 0x3F));
    put(2, 0x80 | ((cp >> 6) & 0x3F));
    put(3, 0x80 | (cp & 0x3F));
    return 4;
  }
  return 0;
}

uint32_t DecodeUtf8(const char* text, int available) {
  if (!text || available <= 0) return 0;
  const int n = Utf8SequenceLength(text);
  if (n == 0) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  if (n == 1) return (b[0] & 0x80) ? 0 : b[0];
  if (n > available) return 0;
  uint32_t value = b[0];
  for (int i = 1; i < n; ++i) {
    // Checked one at a time so that a NUL (top bit clear) ends the read.
    if (!(b[i] & 0x80)) return 0;
    value = value * 64 + b[i];
  }
  return value - kSequenceOffset[n];
}

uint32_t DecodeUtf8(const char* text) { return DecodeUtf8(text, 4); }
