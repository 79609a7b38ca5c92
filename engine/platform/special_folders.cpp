#include "engine/platform/special_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/platform/file_system.h"
#include "engine/platform/small_file_reader.h"
#include "engine/platform/user_dirs.h"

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

// The desktop line of the user's folder list, "user-dirs.dirs" in the
// configuration home. Empty when there is none, or when the file is not a
// small regular file: the start must not wait on a FIFO there, nor read a
// link to a device without end.
std::string DesktopFromUserDirs(const std::string& home) {
  std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = WithoutTrailingSlash(home) + "/.config";
  if (config.empty()) return std::string();
  std::string text;
  if (ReadSmallFile(config + "/user-dirs.dirs", kMaxUserDirsBytes, &text) != SmallFileRead::kRead) {
    return std::string();
  }
  return DesktopFromUserDirsText(text, WithoutTrailingSlash(home));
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
