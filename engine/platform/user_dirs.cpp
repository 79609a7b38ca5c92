/*
 * Finds the desktop folder in the text of a folder list. DesktopFromUserDirsText goes through it
 * line by line, and each usable value replaces the one before; a relative value is ignored and
 * leaves the earlier one standing.
 */
#include "engine/platform/user_dirs.h"

namespace platform {
namespace {

std::string WithoutEscapes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

}  // namespace

std::string DesktopFromUserDirsText(std::string_view text, const std::string& home) {
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
  std::string found;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line.substr(start, kKey.size()) != kKey) continue;
    // Up to the closing quote; an escaped quote stays in the value.
    std::string raw;
    for (size_t i = start + kKey.size(); i < line.size() && line[i] != '"'; ++i) {
      // Keeps the backslash with the character after it, so that \" does not end the value;
      // WithoutEscapes removes it later.
      if (line[i] == '\\' && i + 1 < line.size()) raw += line[i++];
      raw += line[i];
    }
    // "$HOME" must end there or be followed by a slash, so "$HOMEPAGE/x" does not match.
    if (raw.compare(0, 5, "$HOME") == 0 && (raw.size() == 5 || raw[5] == '/')) {
      if (!home.empty()) found = home + WithoutEscapes(std::string_view(raw).substr(5));
    } else if (!raw.empty() && raw[0] == '/') {
      found = WithoutEscapes(raw);
    }
  }
  return found;
}

}  // namespace platform
