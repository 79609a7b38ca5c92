#include "engine/platform/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

DirectoryListing::~DirectoryListing() { Close(); }

bool DirectoryListing::Open(const std::string& folder) {
  Close();
  if (folder.empty()) return false;
  dir_ = opendir(folder.c_str());
  folder_ = folder;
  return dir_ != nullptr;
}

void DirectoryListing::Close() {
  if (dir_) closedir(static_cast<DIR*>(dir_));
  dir_ = nullptr;
}

bool DirectoryListing::Next(std::string* name, bool* is_folder) {
  if (!dir_) return false;
  struct dirent* entry = readdir(static_cast<DIR*>(dir_));
  if (!entry) return false;
  *name = entry->d_name;
  bool folder = entry->d_type == DT_DIR;
  // Some file systems do not fill d_type, and a link to a folder should
  // list as a folder, as it would on a system without links.
  if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
    std::string full = folder_;
    if (full.back() != '/') full += '/';
    full += entry->d_name;
    struct stat st;
    folder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  if (is_folder) *is_folder = folder;
  return true;
}

}  // namespace platform
