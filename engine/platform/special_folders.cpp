#include "engine/platform/special_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/platform/file_system.h"

namespace platform {
namespace {

std::string AbsoluteEnv(const char* name) {
  const char* value = getenv(name);
  // The XDG rules say a relative value is to be ignored.
  if (!value || value[0] != '/') return std::string();
  return value;
}

std::string HomeFolder() {
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;
  struct passwd* pw = getpwuid(getuid());
  if (pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return std::string();
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The desktop line of the user's folder list, "user-dirs.dirs" in the
// configuration home, as xdg-user-dirs writes it: XDG_DESKTOP_DIR="$HOME/..."
// or an absolute path in double quotes. The last such line counts, as when
// the shell reads the file. Empty when there is none.
std::string DesktopFromUserDirs(const std::string& home) {
  std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = WithoutTrailingSlash(home) + "/.config";
  if (config.empty()) return std::string();
  std::ifstream in(config + "/user-dirs.dirs");
  const std::string key = "XDG_DESKTOP_DIR=\"";
  std::string found;
  std::string line;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string raw;
    for (size_t i = start + key.size(); i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) raw += line[i++];
      raw += line[i];
    }
    if (raw.compare(0, 5, "$HOME") == 0 && (raw.size() == 5 || raw[5] == '/')) {
      if (!home.empty()) found = WithoutTrailingSlash(home) + Unescaped(raw.substr(5));
    } else if (!raw.empty() && raw[0] == '/') {
      found = Unescaped(raw);
    }
  }
  return found;
}

}  // namespace

std::string GetSpecialFolder(SpecialFolder which, bool create) {
  std::string folder;
  switch (which) {
    case SpecialFolder::kUserDataHome:
      folder = AbsoluteEnv("XDG_DATA_HOME");
      if (folder.empty()) {
        std::string home = HomeFolder();
        if (!home.empty()) folder = WithoutTrailingSlash(home) + "/.local/share";
      }
      break;
    case SpecialFolder::kDesktop: {
      folder = AbsoluteEnv("XDG_DESKTOP_DIR");
      std::string home = HomeFolder();
      if (folder.empty()) folder = DesktopFromUserDirs(home);
      if (folder.empty() && !home.empty()) folder = WithoutTrailingSlash(home) + "/Desktop";
      break;
    }
  }
  folder = WithoutTrailingSlash(folder);
  if (folder.empty()) return folder;
  if (create && !MakeDirectories(folder)) return std::string();
  return folder;
}

}  // namespace platform
