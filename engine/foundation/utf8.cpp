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

int DecodeUtf8Checked(const char* text, int available, uint32_t* code_point) {
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  *code_point = kReplacementCharacter;
  const unsigned char lead = b[0];
  if (lead < 0x80) {
    *code_point = lead;
    return 1;
  }
  int length = 0;
  uint32_t value = 0;
  uint32_t minimum = 0;
  if (lead >= 0xC0 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF7) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 1;  // a continuation byte alone, or no lead byte of any length
  }
  for (int i = 1; i < length; ++i) {
    if (i >= available || (b[i] & 0xC0) != 0x80) return i;
    value = (value << 6) | (b[i] & 0x3F);
  }
  if (value >= minimum && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) *code_point = value;
  return length;
}

std::string ValidUtf8(std::string_view text, size_t max_characters) {
  std::string valid;
  valid.reserve(text.size());
  size_t characters = 0;
  for (size_t at = 0; at < text.size() && characters < max_characters; ++characters) {
    uint32_t code = 0;
    const int taken = DecodeUtf8Checked(text.data() + at, static_cast<int>(text.size() - at), &code);
    // A U+FFFD read as such is written the same way.
    if (code == kReplacementCharacter) {
      valid += "\xEF\xBF\xBD";
    } else {
      valid.append(text.substr(at, static_cast<size_t>(taken)));
    }
    at += static_cast<size_t>(taken);
  }
  return valid;
}
