#pragma once
// The desktop line of the user's folder list ("user-dirs.dirs" in the
// configuration home), as xdg-user-dirs writes it:
//   XDG_DESKTOP_DIR="$HOME/Desktop"   or   XDG_DESKTOP_DIR="/an/absolute/path"
// in double quotes, a backslash escaping the next character. The last such
// line counts, as when the shell reads the file.
#include <string>
#include <string_view>

namespace platform {

// The largest folder list read: the real one is well under 1 KiB.
inline constexpr size_t kMaxUserDirsBytes = 64 * 1024;

// The desktop folder the text names, with "$HOME" replaced by home (given
// without a trailing "/"); empty when no line names one, or when the line
// needs a home and home is empty. Never a relative path.
std::string DesktopFromUserDirsText(std::string_view text, const std::string& home);

}  // namespace platform
