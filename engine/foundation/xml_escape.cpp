/*
 * Converts between raw bytes and entity text. XmlEscape appends each byte or its replacement to a
 * new string, while XmlUnescape compacts the caller's buffer with one read and one write position.
 */
#include "engine/foundation/xml_escape.h"

#include <cstdio>
#include <cstring>

TString XmlEscape(const TString& text) { return XmlEscape(text.CStr(), text.Length()); }

TString XmlEscape(const char* bytes, int length) {
  TString out;
  out.Reserve(length * 2 + 1);
  int pos = 0;
  out.WriteAt(0, "", 0, true);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
  // The longest reference, such as "&#255;", needs six characters and a terminator.
  char reference[8];
  for (int i = 0; i < length; ++i) {
    unsigned char c = s[i];
    const char* piece = nullptr;
    switch (c) {
      case '&': piece = "&amp;"; break;
      case '<': piece = "&lt;"; break;
      case '>': piece = "&gt;"; break;
      case '"': piece = "&quot;"; break;
      case '\'': piece = "&apos;"; break;
      default:
        if (c < 0x20 || c >= 0x80) {
          snprintf(reference, sizeof reference, "&#%u;", static_cast<unsigned>(c));
          piece = reference;
        }
    }
    if (piece) {
      pos = out.WriteAt(pos, piece, static_cast<int>(strlen(piece)), true);
    } else {
      pos = out.WriteAt(pos, reinterpret_cast<const char*>(&s[i]), 1, true);
    }
  }
  return out;
}

void XmlUnescape(char* text, int* length, bool* escaped) {
  static const struct {
    const char* entity;
    char value;
  } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  if (escaped) *escaped = false;
  int n = *length;
  int out = 0;
  int i = 0;
  while (i < n) {
    if (text[i] == '&') {
      int consumed = 0;
      char value = 0;
      if (i + 1 < n && text[i + 1] == '#') {
        const char* semicolon = static_cast<const char*>(memchr(text + i + 2, ';', n - i - 2));
        if (semicolon) {
          unsigned number = 0;
          for (int k = i + 2; k < n && text[k] >= '0' && text[k] <= '9'; ++k) {
            // Masking at each step keeps long numbers from overflowing and gives the same low
            // eight bits as masking once at the end: 321 becomes 65, the letter A.
            number = (number * 10 + static_cast<unsigned>(text[k] - '0')) & 0xFF;
          }
          value = static_cast<char>(number);
          // Everything up to the semicolon is consumed, even after the digits stop, so "&#65x;"
          // yields just A.
          consumed = static_cast<int>(semicolon - (text + i)) + 1;
        }
      } else {
        for (const auto& named : kNamed) {
          int len = static_cast<int>(strlen(named.entity));
          if (n - i >= len && memcmp(text + i, named.entity, len) == 0) {
            value = named.value;
            consumed = len;
            break;
          }
        }
      }
      if (consumed > 0) {
        if (i == 0 && escaped) *escaped = true;
        // Each decoded form is at least three bytes long and yields one, so out never overtakes i.
        // The result is not scanned again: "&amp;lt;" becomes "&lt;" and stays so.
        text[out++] = value;
        i += consumed;
        continue;
      }
    }
    text[out++] = text[i++];
  }
  // When nothing shrank, a terminator would fall outside the n bytes given, so it is written only
  // if there is room.
  if (out < n) text[out] = '\0';
  *length = out;
}
