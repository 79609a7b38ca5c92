#include "engine/foundation/data_folders.h"

#include <cstring>
#include <string>

#include "engine/foundation/config.h"
#include "engine/platform/file_system.h"
#include "engine/platform/special_folders.h"

namespace {

// GetConfig cannot tell a missing key from an empty value; a default that no
// setting file can hold tells them apart.
constexpr const char* kMissing = "\x01<missing>";

std::string PublisherFolder() {
  TString publisher = GetConfig("publisher", kMissing);
  if (publisher == TString(kMissing)) return std::string(kDefaultPublisher) + "/";
  return std::string(publisher.CStr()) + "/";
}

int CopyResult(const std::string& result, char* buffer, int buffer_size) {
  if (result.size() + 1 > static_cast<size_t>(buffer_size)) return static_cast<int>(result.size());
  memcpy(buffer, result.c_str(), result.size() + 1);
  return 0;
}

}  // namespace

int GetAppDataFolder(bool common, const char* game_name, char* buffer, int buffer_size) {
  std::string publisher = PublisherFolder();
  if (!game_name || !buffer || buffer_size < 0) return -1;
  std::string base = platform::GetSpecialFolder(platform::SpecialFolder::kUserDataHome, true);
  if (base.empty()) return -1;
  if (base.back() != '/') base += '/';
  std::string game = game_name;
  if (common) game += kCommonFolderSuffix;
  std::string result = base + publisher + game + "/";
  if (result.size() + 1 > static_cast<size_t>(buffer_size)) return static_cast<int>(result.size());
  // A folder that could not be made is a failure: every later write below it
  // would be lost.
  if (!platform::MakeDirectory(base + publisher)) return -1;
  if (!platform::MakeDirectory(result)) return -1;
  return CopyResult(result, buffer, buffer_size);
}

int GetDesktopFolder(char* buffer, int buffer_size) {
  if (!buffer || buffer_size < 0) return -1;
  // The user's own folder: used when it is there, never made.
  std::string folder = platform::GetSpecialFolder(platform::SpecialFolder::kDesktop, false);
  if (folder.empty() || !platform::IsDirectory(folder)) return -1;
  if (folder.back() != '/') folder += '/';
  return CopyResult(folder, buffer, buffer_size);
}
