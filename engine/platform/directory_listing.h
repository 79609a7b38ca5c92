#pragma once
// One listing of a folder's entries, over opendir/readdir.
//
// Entries come in the order the system yields them, "." and ".." included:
// the caller decides what to skip, as the file layer's iterator has always
// done.
#include <string>

namespace platform {

class DirectoryListing {
 public:
  DirectoryListing() = default;
  ~DirectoryListing();
  DirectoryListing(const DirectoryListing&) = delete;
  DirectoryListing& operator=(const DirectoryListing&) = delete;

  // Closes any open listing first. False when the folder cannot be listed.
  bool Open(const std::string& folder);
  void Close();
  bool IsOpen() const { return dir_ != nullptr; }
  // The next entry, false at the end. is_folder follows symbolic links.
  bool Next(std::string* name, bool* is_folder);

 private:
  void* dir_ = nullptr;  // DIR*, kept opaque so no system header leaks upward
  std::string folder_;
};

}  // namespace platform
