/*
 * Reads a whole regular file of limited size and words the reason when that fails. ReadSmallFile
 * opens first and checks the open descriptor, so the file checked is the file read.
 * SmallFileRefusal needs the errno of that read, which the caller must save before other calls
 * change it.
 */
#include "engine/platform/small_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/platform/file_system.h"
#include "engine/platform/unique_fd.h"

namespace platform {

SmallFileRead ReadSmallFile(const std::string& path, size_t max_bytes, std::string* bytes) {
  bytes->clear();
  // Without O_NONBLOCK the open of a FIFO waits for a writer, for good.
  TUniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.Valid()) return SmallFileRead::kCannotOpen;
  struct stat st;
  if (fstat(fd.Get(), &st) != 0) return SmallFileRead::kCannotRead;
  if (!S_ISREG(st.st_mode)) return SmallFileRead::kNotRegular;
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > max_bytes) return SmallFileRead::kTooLarge;
  // The file may grow between fstat and read: a byte past the limit tells.
  const size_t limit = max_bytes < SIZE_MAX ? max_bytes + 1 : max_bytes;
  // The spare byte lets an unchanged file reach its end without growing the buffer: 100 bytes get
  // 101, and the second read returns 0.
  std::string content(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t got = 0;
  for (;;) {
    if (got == content.size()) {
      // With max_bytes 1000 the limit is 1001: a file seen as 600 bytes starts at 601, grows to
      // 1001, and is too large only if that fills up.
      if (content.size() >= limit) return SmallFileRead::kTooLarge;
      content.resize(std::min(content.size() * 2, limit));
    }
    const ssize_t n = read(fd.Get(), content.data() + got, content.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SmallFileRead::kCannotRead;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  content.resize(got);
  *bytes = std::move(content);
  return SmallFileRead::kRead;
}

std::string SmallFileRefusal(const std::string& path, SmallFileRead read, size_t max_bytes, int error) {
  switch (read) {
    case SmallFileRead::kRead: return std::string();
    case SmallFileRead::kCannotOpen: {
      // Asked before ENOENT is judged, because a link to a missing target fails with ENOENT too
      // and would pass as nothing there.
      if (std::string broken = BrokenLinkReason(path); !broken.empty()) return broken;
      if (error == ENOENT) return std::string();
      return std::string("cannot be opened (") + std::strerror(error) + ")";
    }
    case SmallFileRead::kNotRegular: return "is a FIFO, a folder or a device, not a regular file";
    case SmallFileRead::kTooLarge: return "is larger than " + std::to_string(max_bytes) + " bytes";
    case SmallFileRead::kCannotRead: return std::string("cannot be read (") + std::strerror(error) + ")";
  }
  return "?";
}

}  // namespace platform
