/*
 * Turns markup text into the values and style changes that a layout pass needs. ReadTag makes a
 * normalised copy of one tag, and TagIs and GetTagAttribute search that copy with exact
 * comparisons, so they need lower-case names. Attribute text then goes through ParseTagColor or
 * ParseTagInt, while TMarkupState holds the current style between tags.
 */
#include "engine/render/markup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/utf8.h"

namespace {

constexpr long kMaxTagInt = 1000000;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

float Channel(uint32_t value, int shift) { return static_cast<float>((value >> shift) & 0xFF) / 255.0f; }

}  // namespace

int ReadTag(const char* text, int length, int pos, TTagBuffer& tag) {
  tag[0] = '\0';
  if (pos < 0 || pos >= length || text[pos] != '<') return 0;
  int copied = 0;
  bool quoted = false;
  bool keep_case = false;
  for (int i = pos; i < length; ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') quoted = !quoted;
    if (c == ' ' && !quoted) {
      keep_case = false;
      continue;
    }
    // Set before the copy below and cleared by the next unquoted blank: <Font Size="A B"> is
    // stored as <fontsize="A B"> and answers 17, the bytes read, not the 16 stored.
    if (c == '=') keep_case = true;
    tag[copied++] = keep_case ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    tag[copied] = '\0';
    if (c == '>' || copied == kMaxTagLength) return i - pos + 1;
  }
  // Without a '>' the partial copy is dropped, so TagIs matches nothing in it.
  tag[0] = '\0';
  return 0;
}

bool TagIs(const char* tag, const char* name) {
  // A prefix is enough: "b" also matches "<br>", so test longer names first.
  return tag[0] == '<' && std::strncmp(tag + 1, name, std::strlen(name)) == 0;
}

bool GetTagAttribute(const char* tag, const char* name, TString* value) {
  const char* at = std::strstr(tag, name);
  if (!at || !*name) return false;
  const char* rest = at + std::strlen(name);
  const char* open = std::strchr(rest, '"');
  if (!open) open = std::strchr(rest, '\'');
  if (!open) return false;
  const char* close = std::strchr(open + 1, '"');
  if (!close) close = std::strchr(open + 1, '\'');
  if (!close) return false;
  *value = TString(open + 1, static_cast<int>(close - open - 1));
  return true;
}

TVec4 ParseTagColor(const TString& value, bool allow_alpha) {
  const char* digits = value.CStr();
  if (*digits == '#') ++digits;
  uint64_t number = 0;
  for (const char* p = digits; HexDigit(*p) >= 0; ++p) {
    // Held at 32 bits on every step, so a long digit string saturates instead of wrapping.
    number = std::min<uint64_t>(number * 16 + HexDigit(*p), 0xFFFFFFFFu);
  }
  const auto bits = static_cast<uint32_t>(number);
  // FF000080 gives red 1 and alpha 128/255.
  if (allow_alpha && value.Length() == 8) {
    return TVec4(Channel(bits, 24), Channel(bits, 16), Channel(bits, 8), Channel(bits, 0));
  }
  return TVec4(Channel(bits, 16), Channel(bits, 8), Channel(bits, 0), 1.0f);
}

int32_t ParseTagInt(const TString& value) {
  // No digits give 0; strtol saturates on overflow, and the clamp then applies.
  const long number = std::strtol(value.CStr(), nullptr, 10);
  return static_cast<int32_t>(std::clamp(number, -kMaxTagInt, kMaxTagInt));
}

uint32_t DecodeUtf8At(const char* text, int length, int* index) {
  uint32_t code = 0;
  *index += DecodeUtf8Checked(text + *index, length - *index, &code) - 1;
  return code;
}

TString EscapeMarkup(const TString& text) {
  TString escaped;
  const char* bytes = text.CStr();
  int start = 0;
  for (int i = 0; bytes[i]; ++i) {
    if (bytes[i] != '<' && bytes[i] != '\\') continue;
    escaped.Append(bytes + start, i - start);
    escaped += '\\';
    // The escaped character itself leaves with the next run.
    start = i;
  }
  escaped.Append(bytes + start, text.Length() - start);
  return escaped;
}

// fonts[0] keeps its old value, so the base font must be set separately.
void TMarkupState::Reset() {
  font_top = 0;
  bold = italic = underline = false;
  align_top = 0;
  alignments[0] = -1;
  link_id = TString();
  link_color = TVec4();
  outline_size = 0.0f;
  outline_color = TVec4();
}

bool TMarkupState::PushFont() {
  if (font_top + 1 >= kMarkupStackSize) return false;
  // Copied first, so a tag can change one field and inherit the others.
  fonts[font_top + 1] = fonts[font_top];
  ++font_top;
  return true;
}
