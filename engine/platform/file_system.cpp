#include "engine/platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

bool CanAccess(const std::string& path, int mode) {
  if (path.empty()) return false;
  int flags = F_OK;
  if (mode & kAccessRead) flags |= R_OK;
  if (mode & kAccessWrite) flags |= W_OK;
  return access(path.c_str(), flags) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsOwnRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

std::string BrokenLinkReason(const std::string& path) {
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::string();
  if (stat(path.c_str(), &st) == 0) return std::string();
  if (errno == ELOOP) return "is a link that leads round in a loop";
  if (errno == ENOENT) return "is a link to a file that does not exist";
  return std::string();
}

std::FILE* OpenRegularFile(const std::string& path, const char* mode) {
  if (path.empty() || !mode) return nullptr;
  int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  switch (mode[0]) {
    case 'r': flags |= O_RDONLY; break;
    case 'w': flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'a': flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
  }
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  // Reads and writes of a regular file block as they always did.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  std::FILE* stream = fdopen(fd, mode);
  if (!stream) close(fd);
  return stream;
}

bool GetFileIdentity(const std::string& path, FileIdentity* identity) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return false;
  identity->device = static_cast<uint64_t>(st.st_dev);
  identity->inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

std::string RealPath(const std::string& path) {
  if (path.empty()) return std::string();
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return std::string();
  std::string real(resolved);
  std::free(resolved);
  return real;
}

bool MakeDirectory(const std::string& path) {
  if (path.empty()) return false;
  if (mkdir(path.c_str(), 0755) == 0) return true;
  return errno == EEXIST && IsDirectory(path);
}

bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  // Walk every separator so that each missing level is made in order.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (path[i - 1] == '/') continue;
      std::string level = path.substr(0, i);
      if (!IsDirectory(level) && !MakeDirectory(level)) return false;
    }
  }
  return IsDirectory(path);
}

bool RemoveFile(const std::string& path) {
  return !path.empty() && unlink(path.c_str()) == 0;
}

bool FlushToDisk(std::FILE* stream) {
  return stream && std::fflush(stream) == 0 && fsync(fileno(stream)) == 0;
}

namespace {

// The process's umask, read without changing it (umask(2) can only set it,
// and setting it back would race with other threads creating files).
mode_t CurrentUmask() {
  mode_t mask = 022;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      if (std::strncmp(line, "Umask:", 6) == 0) {
        mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
        break;
      }
    }
    std::fclose(status);
  }
  return mask;
}

}  // namespace

std::FILE* CreateReplacementFile(const std::string& temp) {
  if (temp.empty()) return nullptr;
  unlink(temp.c_str());  // a replacement left behind by a crash
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return nullptr;
  std::FILE* stream = fdopen(fd, "wb");
  if (!stream) {
    close(fd);
    unlink(temp.c_str());
  }
  return stream;
}

bool KeepPermissions(const std::string& path, std::FILE* replacement) {
  if (path.empty() || !replacement) return false;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    return fchmod(fileno(replacement), 0666 & ~CurrentUmask()) == 0;
  }
  return fchmod(fileno(replacement), st.st_mode & 07777) == 0;
}

bool CommitReplacement(std::FILE* stream, bool written, const std::string& temp, const std::string& path,
                       bool keep_permissions) {
  if (!stream) return false;
  bool ok = written && (!keep_permissions || KeepPermissions(path, stream)) && FlushToDisk(stream);
  ok = std::fclose(stream) == 0 && ok;
  if (ok && RenameFile(temp, path)) return true;
  RemoveFile(temp);
  return false;
}

bool RenameFile(const std::string& from, const std::string& to) {
  return !from.empty() && !to.empty() && rename(from.c_str(), to.c_str()) == 0;
}

std::string ReplacementTarget(const std::string& path) {
  // As many links as the system itself follows before it calls it a loop.
  constexpr int kMaxLinks = 40;
  std::string at = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st;
    // A name that cannot be looked at is where the write goes, to fail
    // there and be reported, never to replace the link without a word.
    if (lstat(at.c_str(), &st) != 0) return at;
    if (!S_ISLNK(st.st_mode)) return links == 0 || S_ISREG(st.st_mode) ? at : path;
    std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t length = readlink(at.c_str(), text.data(), text.size());
    if (length <= 0 || static_cast<size_t>(length) >= text.size()) return at;
    const std::string leads_to(text.data(), static_cast<size_t>(length));
    const size_t slash = at.rfind('/');
    at = leads_to.front() == '/' || slash == std::string::npos ? leads_to : at.substr(0, slash + 1) + leads_to;
  }
  errno = ELOOP;
  return std::string();
}

std::string SetFileAside(const std::string& path, const std::string& suffix) {
  if (path.empty()) return std::string();
  for (int n = 0; n < 1000; ++n) {
    const std::string aside = path + suffix + (n == 0 ? std::string() : "." + std::to_string(n));
    // The kernel refuses to replace a name that appeared since we looked.
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return std::string();
    // A file system that cannot promise that: look first.
    struct stat st;
    if (lstat(aside.c_str(), &st) == 0) continue;
    return rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
  }
  return std::string();
}

bool RestrictToOwner(const std::string& path) {
  if (path.empty()) return false;
  // Not waiting for a reader of a FIFO of that name, nor changing one.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, S_IRUSR | S_IWUSR);
  if (fd < 0) return false;
  struct stat st;
  const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  return close(fd) == 0 && ok;
}

bool FolderRefusesNewFiles(const std::string& folder) {
  if (folder.empty()) return false;
  // A name of its own each time: whatever stands under a fixed one (a
  // folder the player made, say) would fail the probe for no want of room
  // or permission.
  std::string probe = folder + "/~WRITABLE-XXXXXX";
  const int fd = mkostemp(probe.data(), O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    unlink(probe.c_str());
    return false;
  }
  return errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC || errno == EDQUOT;
}

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE || buf.size() > (1u << 20)) return std::string();
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.data());
}

bool ChangeDirectory(const std::string& path) {
  return !path.empty() && chdir(path.c_str()) == 0;
}

}  // namespace platform
