#pragma once
// The game log's text: one paragraph per line. A stored line comes from a
// saved game, a file anyone can edit, so every line is made safe before it
// becomes markup: the colour tags the formatter writes ("<font
// color=\"rrggbb\">", "</font>", also the money text's red) and the
// escapes of EscapeMarkup stay, balanced within the line; every other "<"
// and "\" is escaped and shows as written (a crafted line could otherwise
// open any font file through a tag's "face"); a broken UTF-8 sequence shows
// as U+FFFD. The formatter's own lines
// pass unchanged, so a replayed log reads as the live one did.
#include <cstddef>
#include <string_view>

#include "engine/foundation/tstring.h"

// Longer lines are cut (at a character's start).
inline constexpr size_t kMaxLogLineBytes = 4096;
// Lines past this many are left out of a replay.
inline constexpr size_t kMaxLogLines = 100000;

TString SafeLogLine(std::string_view line);
// Appends "<p>", the safe line and "</p>".
void WrapParagraph(TString& text, std::string_view line);

// Rebuilds the text from stored lines, in order, within the limits above
// (each cut traced once per replay).
class HistoryReplay {
 public:
  // False once the line limit is reached: the rest is dropped.
  bool Add(std::string_view line);
  const TString& GetText() const { return text_; }

  template <class Lines>
  static TString Of(const Lines& lines) {
    HistoryReplay replay;
    for (const auto& line : lines) {
      if (!replay.Add(std::string_view(line))) break;
    }
    return replay.text_;
  }

 private:
  TString text_;
  size_t lines_ = 0;
  bool traced_long_ = false;
};
