// Feeds arbitrary bytes as the user's folder list to the desktop line's
// parser. What it answers must be a folder: empty, or an absolute path,
// below the home when the line named "$HOME".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/user_dirs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string home = "/home/player";
  const std::string desktop = platform::DesktopFromUserDirsText(text, home);
  if (!desktop.empty() && desktop[0] != '/') abort();
  if (desktop.size() > size + home.size()) abort();
  if (!platform::DesktopFromUserDirsText(text, std::string()).empty() && desktop.empty()) abort();
  return 0;
}
