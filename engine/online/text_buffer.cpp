#include "engine/online/text_buffer.h"

#include <cstring>

namespace {

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

void CopyToBuffer(const TString& text, char* buffer, int capacity) {
  if (!buffer || capacity <= 0) return;
  const char* bytes = text.CStr();
  int length = text.Length();
  if (length > capacity - 1) {
    length = capacity - 1;
    // A cut before a continuation byte splits the character whose lead byte
    // lies at most three bytes back: cut before that lead byte instead.
    // Stray continuation bytes (text that is not UTF-8) have no lead byte
    // and are cut like any other byte.
    int lead = length;
    while (lead > 0 && length - lead < 3 && IsContinuationByte(bytes[lead])) --lead;
    if (lead < length && static_cast<unsigned char>(bytes[lead]) >= 0xC0) length = lead;
  }
  std::memcpy(buffer, bytes, static_cast<size_t>(length));
  buffer[length] = '\0';
}
