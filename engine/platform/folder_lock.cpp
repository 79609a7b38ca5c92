#include "engine/platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform {

std::unique_ptr<FolderLock> FolderLock::Take(const std::string& folder, std::chrono::milliseconds wait,
                                             std::string* problem) {
  TUniqueFd fd(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.Valid()) {
    if (problem) *problem = "cannot open " + folder + ": " + strerror(errno);
    return nullptr;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // The holders keep it for one file's read and write: a short poll beats
  // a blocking call that no deadline could end.
  while (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      if (problem) *problem = "cannot lock " + folder + ": " + strerror(errno);
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return std::unique_ptr<FolderLock>(new FolderLock(std::move(fd)));
}

}  // namespace platform
