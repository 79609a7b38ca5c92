/*
 * Works on hot-key names and labels byte by byte, without shared state. Stripping a label keeps
 * the key's letter case, normalizing raises it, and tagging ignores it, so tagging accepts a key
 * in either form.
 */
#include "engine/windows/hot_key_labels.h"

#include <algorithm>

#include "engine/foundation/utf8.h"

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

TString NormalizeHotKeyName(const TString& name) {
  if (name.IsEmpty()) return TString();
  TString lower = name;
  lower.ToLower();
  const char last = AsciiUpper(lower.CharAt(lower.Length() - 1));
  // A lone "@" is a plain key and falls through to the modifier search.
  if (lower.Length() > 1 && lower.CharAt(0) == '@') return TString("@") + last;
  TString result;
  if (lower.Find("shift-") >= 0) result += "shift-";
  if (lower.Find("ctrl-") >= 0 || lower.Find("control-") >= 0) result += "ctrl-";
  if (lower.Find("alt-") >= 0) result += "alt-";
  return result + last;
}

TLabelAndKey StripKeyFromLabel(const TString& label) {
  const int amp = label.FindChar('&');
  if (amp < 0) return TLabelAndKey{label, TString()};
  const unsigned char next = static_cast<unsigned char>(label.CharAt(amp + 1));
  TLabelAndKey result{label, TString()};
  // Bytes from 0xC0 up start a multi-byte UTF-8 character, which one byte cannot name.
  if (next != 0 && next < 0xC0) result.key = TString("@") + static_cast<char>(next);
  result.label.Erase(amp, 1);
  return result;
}

TString TagHotKey(const TString& hotkey, const TString& label) {
  if (hotkey.IsEmpty()) return label;
  const char wanted = AsciiUpper(hotkey.CharAt(hotkey.Length() - 1));
  const char* text = label.CStr();
  const int length = label.Length();
  for (int at = 0; at < length;) {
    // A lead byte may promise more bytes than the label has left.
    const int size = std::clamp(Utf8SequenceLength(text + at), 1, length - at);
    if (AsciiUpper(text[at]) == wanted) {
      return label.Substr(0, at) + "<u>" + label.Substr(at, size) + "</u>" + label.Substr(at + size);
    }
    // The size is at least 1, so the loop moves on even over a malformed byte.
    at += size;
  }
  return label;
}
