/*
 * Turns raw log lines into markup that can be appended to the log. SafeLogLine cuts the line first
 * and then scans it once from left to right, copying what it accepts and escaping the rest, so a
 * tag split by the cut is escaped like other text. WrapParagraph adds the paragraph tags, and
 * HistoryReplay sends stored lines down the same path while counting them.
 */
#include "game/windows/history_text.h"

#include <string>

#include "engine/foundation/trace_log.h"
#include "engine/foundation/utf8.h"

namespace {

constexpr std::string_view kFontClose = "</font>";
constexpr std::string_view kFontOpenStart = "<font color=\"";
constexpr size_t kColorDigits = 6;
constexpr std::string_view kFontOpenEnd = "\">";

// Lower case only: a tag with the digits AB12CD is not recognised and shows as text.
bool IsColorDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The length of a colour tag at the text's start, 0 when there is none.
size_t ColorTagLength(std::string_view text) {
  if (!text.starts_with(kFontOpenStart)) return 0;
  const size_t digits = kFontOpenStart.size();
  // The start is 13 bytes, the digits 6 and the end 2, so a whole tag takes 21. The check must
  // come before the loop, which would otherwise read past a short line.
  if (text.size() < digits + kColorDigits + kFontOpenEnd.size()) return 0;
  for (size_t i = 0; i < kColorDigits; ++i) {
    if (!IsColorDigit(text[digits + i])) return 0;
  }
  if (text.substr(digits + kColorDigits, kFontOpenEnd.size()) != kFontOpenEnd) return 0;
  return digits + kColorDigits + kFontOpenEnd.size();
}

// The line cut to the limit, never inside a UTF-8 sequence.
std::string_view CutLine(std::string_view line) {
  if (line.size() <= kMaxLogLineBytes) return line;
  // line[end] is the first byte left out, and the cut moves back while that is a continuation
  // byte. A three-byte character starting at byte 4095 is dropped whole, leaving 4095 bytes.
  size_t end = kMaxLogLineBytes;
  while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
  return line.substr(0, end);
}

}  // namespace

TString SafeLogLine(std::string_view line) {
  line = CutLine(line);
  std::string safe;
  safe.reserve(line.size() + 16);
  int open_fonts = 0;
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    const std::string_view rest = line.substr(i);
    // Zero bytes are dropped because the result is handed over as a C string, which would end at
    // the first one.
    if (c == '\0') {
      ++i;
    } else if (c == '\\') {
      // "\<" and "\\" are EscapeMarkup's; any other backslash is text.
      const bool escape = rest.size() > 1 && (rest[1] == '<' || rest[1] == '\\');
      // A backslash at the very end of the line is doubled too, so it cannot escape the closing
      // tag appended after it.
      safe += escape ? rest.substr(0, 2) : std::string_view("\\\\");
      i += escape ? 2 : 1;
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      // Whole characters only: a lone lead byte would take the backslash
      // of an escape after it.
      uint32_t code = 0;
      const int taken = DecodeUtf8Checked(rest.data(), static_cast<int>(rest.size()), &code);
      safe += code == kReplacementCharacter ? std::string_view("\xEF\xBF\xBD") : rest.substr(0, taken);
      // The scan moves on by what the decoder took, so the loop relies on that count being at
      // least 1.
      i += static_cast<size_t>(taken);
    } else if (c != '<') {
      safe += c;
      ++i;
    } else if (const size_t tag = ColorTagLength(rest); tag != 0) {
      safe += rest.substr(0, tag);
      ++open_fonts;
      i += tag;
    } else if (open_fonts > 0 && rest.starts_with(kFontClose)) {
      // A close is accepted only while a colour is open in this line; a stray one falls to the
      // last branch and shows as written.
      safe += kFontClose;
      --open_fonts;
      i += kFontClose.size();
    } else {
      safe += "\\<";
      ++i;
    }
  }
  // A colour opened in one line ends with it.
  for (; open_fonts > 0; --open_fonts) safe += kFontClose;
  return TString(safe.c_str());
}

void WrapParagraph(TString& text, std::string_view line) {
  text += TString("<p>");
  text += SafeLogLine(line);
  text += TString("</p>");
}

bool HistoryReplay::Add(std::string_view line) {
  if (lines_ >= kMaxLogLines) {
    if (lines_ == kMaxLogLines) TraceLog("Game log: more than %zu stored lines, the rest left out\n", kMaxLogLines);
    // One past the limit marks the trace as done: at 100000 a further line is traced and refused,
    // the count becomes 100001, and later lines are refused silently.
    lines_ = kMaxLogLines + 1;
    return false;
  }
  if (line.size() > kMaxLogLineBytes && !traced_long_) {
    TraceLog("Game log: a stored line of %zu bytes cut to %zu\n", line.size(), kMaxLogLineBytes);
    traced_long_ = true;
  }
  WrapParagraph(text_, line);
  ++lines_;
  return true;
}
