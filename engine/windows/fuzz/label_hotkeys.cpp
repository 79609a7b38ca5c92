// The three label functions on any bytes: labels and hot-key names come from
// string files in the user's folder. The input is split at its first NUL
// into a hot key and a label.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/windows/hot_key_labels.h"

namespace {

void Check(bool ok) {
  if (!ok) abort();
}

// tagged == label[0, at) + "<u>" + label[at, at + n) + "</u>" + label[at + n, end)
// for some at and some n from 1 to 4.
bool IsTaggedForm(const std::string& tagged, const std::string& label) {
  if (tagged.size() != label.size() + 7) return false;
  // The tag cannot begin after the first byte where the two differ.
  const size_t same = std::mismatch(label.begin(), label.end(), tagged.begin()).first - label.begin();
  for (size_t at = 0; at <= same; ++at) {
    if (tagged.compare(at, 3, "<u>") != 0) continue;
    for (size_t n = 1; n <= 4 && at + n <= label.size(); ++n) {
      if (tagged.compare(at + 3, n, label, at, n) == 0 && tagged.compare(at + 3 + n, 4, "</u>") == 0 &&
          tagged.compare(at + 7 + n, std::string::npos, label, at + n, std::string::npos) == 0) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string hotkey_text = input.substr(0, split);
  const std::string label_text = split == std::string::npos ? std::string() : input.substr(split + 1);
  const TString hotkey(hotkey_text.c_str());
  const TString label(label_text.c_str());

  // The name is normalised once and for all.
  const TString name = NormalizeHotKeyName(hotkey);
  Check(NormalizeHotKeyName(name) == name);
  Check(name.IsEmpty() == hotkey.IsEmpty());

  // Stripping removes exactly the first "&"; a key is "@" and one byte.
  const TLabelAndKey stripped = StripKeyFromLabel(label);
  const int amp = label.FindChar('&');
  Check(stripped.label.Length() == label.Length() - (amp >= 0 ? 1 : 0));
  if (amp >= 0) Check(stripped.label == label.Substr(0, amp) + label.Substr(amp + 1));
  Check(stripped.key.IsEmpty() || (stripped.key.Length() == 2 && stripped.key.CharAt(0) == '@'));

  // Tagging only wraps one character (one to four bytes) of the label in
  // "<u>" and "</u>".
  const TString tagged = TagHotKey(hotkey, stripped.label);
  if (!(tagged == stripped.label)) Check(IsTaggedForm(tagged.CStr(), stripped.label.CStr()));
  return 0;
}
