#pragma once
// An exclusive advisory lock on a folder, so that copies of the program
// sharing a folder take turns at a read-change-write of a file in it. The
// lock is the folder's own (flock), so no file of its own is ever left
// behind, and the system drops it when its holder ends, killed or not.
#include <chrono>
#include <memory>
#include <string>

#include "engine/platform/unique_fd.h"

namespace platform {

class FolderLock {
 public:
  // The lock once it is had, tried again until wait has passed; null when
  // another holds it that long or the folder cannot be opened (problem
  // says which).
  static std::unique_ptr<FolderLock> Take(const std::string& folder, std::chrono::milliseconds wait,
                                          std::string* problem);

  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(TUniqueFd fd) : fd_(std::move(fd)) {}

  TUniqueFd fd_;  // closing it releases the lock
};

}  // namespace platform
