/*
 * Decodes UTF-8 in two passes: DecodeTextInput finds where the text ends, then steps through it
 * with DecodeOne, which checks one sequence against the bytes left. Results are appended, so what
 * code_points already holds stays.
 */
#include "engine/platform/text_input.h"

namespace {

// Length and value of the sequence at text[0..available); 0 when invalid.
int DecodeOne(const unsigned char* text, size_t available, uint32_t* code_point) {
  unsigned char lead = text[0];
  int length;
  uint32_t value;
  uint32_t minimum;
  if (lead < 0x80) {
    *code_point = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
    // The smallest value that needs this length; anything lower is an overlong form.
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (static_cast<size_t>(length) > available) return 0;
  for (int i = 1; i < length; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (text[i] & 0x3F);
  }
  // F4 90 80 80 passes the lead and continuation checks but gives 0x110000, so only this line
  // stops it.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code_point = value;
  return length;
}

}  // namespace

void DecodeTextInput(const char* text, size_t max_bytes, std::vector<uint32_t>& code_points) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t end = 0;
  while (end < max_bytes && bytes[end] != 0) ++end;
  size_t at = 0;
  while (at < end) {
    uint32_t code_point = 0;
    int length = DecodeOne(bytes + at, end - at, &code_point);
    if (length == 0) {
      // Moves on one byte only, so a valid character right after a broken lead is kept.
      ++at;
      continue;
    }
    code_points.push_back(code_point);
    at += static_cast<size_t>(length);
  }
}
