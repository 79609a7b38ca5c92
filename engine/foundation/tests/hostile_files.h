#pragma once
// What a hostile user folder may hold under a file's name, for tables of
// cases run against every reader and writer of the user's files: a FIFO (an
// open for reading waits for a writer), a folder, a link to a FIFO, an
// empty file, and a file of another owner (uid "nobody", mode 0644; the
// tests run as root, who can still read it). Shared by the engine's and the
// game's test suites. Files the engine reads from outside the user folder
// meet more: a link to /dev/zero (endless bytes), a 2 GB sparse file, a
// file its owner cannot read (mode 0000; a test reads it on a thread that
// gave up root's power over permissions, ReadAsPlainUser), a link that leads
// round in a loop and a link to a file that does not exist.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

enum class HostileFile {
  kFifo,
  kFolder,
  kLinkToFifo,
  kEmpty,
  kOtherOwner,
  kLinkToZero,
  kSparse,
  kUnreadable,
  kLinkLoop,
  kDanglingLink
};

inline const std::vector<HostileFile>& AllHostileFiles() {
  static const std::vector<HostileFile> kinds = {HostileFile::kFifo, HostileFile::kFolder, HostileFile::kLinkToFifo,
                                                 HostileFile::kEmpty, HostileFile::kOtherOwner};
  return kinds;
}

// What may stand under the name of a file from outside the user folder.
inline const std::vector<HostileFile>& AllHostileOutsideFiles() {
  static const std::vector<HostileFile> kinds = {
      HostileFile::kFifo,       HostileFile::kLinkToFifo, HostileFile::kLinkToZero, HostileFile::kSparse,
      HostileFile::kFolder,     HostileFile::kUnreadable, HostileFile::kLinkLoop,   HostileFile::kDanglingLink};
  return kinds;
}

inline const char* HostileFileName(HostileFile kind) {
  switch (kind) {
    case HostileFile::kFifo: return "a FIFO";
    case HostileFile::kFolder: return "a folder";
    case HostileFile::kLinkToFifo: return "a link to a FIFO";
    case HostileFile::kEmpty: return "an empty file";
    case HostileFile::kOtherOwner: return "another owner's file";
    case HostileFile::kLinkToZero: return "a link to /dev/zero";
    case HostileFile::kSparse: return "a 2 GB sparse file";
    case HostileFile::kUnreadable: return "a file of mode 0000";
    case HostileFile::kLinkLoop: return "a link loop";
    case HostileFile::kDanglingLink: return "a dangling link";
  }
  return "?";
}

// How the engine's reader of small outside files says each kind refused
// (platform::SmallFileRefusal), in the trace line after the file's name; a
// sparse file's line goes on with the reader's limit.
inline const char* SaidOfOutsideFile(HostileFile kind) {
  switch (kind) {
    case HostileFile::kSparse: return "is larger than ";
    case HostileFile::kUnreadable: return "cannot be opened (Permission denied)";
    case HostileFile::kLinkLoop: return "is a link that leads round in a loop";
    case HostileFile::kDanglingLink: return "is a link to a file that does not exist";
    default: return "is a FIFO, a folder or a device, not a regular file";
  }
}

inline constexpr uid_t kNobody = 65534;

// Puts the kind at path, whatever stood there; another owner's file holds
// bytes. False when it could not be made.
inline bool MakeHostileFile(const std::string& path, HostileFile kind, const std::string& bytes = std::string()) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  switch (kind) {
    case HostileFile::kFifo: return mkfifo(path.c_str(), 0644) == 0;
    case HostileFile::kFolder: return mkdir(path.c_str(), 0755) == 0;
    case HostileFile::kLinkToFifo: {
      const std::string target = path + ".target";
      std::filesystem::remove_all(target, ec);
      return mkfifo(target.c_str(), 0644) == 0 && symlink(target.c_str(), path.c_str()) == 0;
    }
    case HostileFile::kEmpty: return std::ofstream(path, std::ios::binary).good();
    case HostileFile::kOtherOwner:
      std::ofstream(path, std::ios::binary) << bytes;
      return chown(path.c_str(), kNobody, kNobody) == 0 && chmod(path.c_str(), 0644) == 0;
    case HostileFile::kLinkToZero: return symlink("/dev/zero", path.c_str()) == 0;
    case HostileFile::kSparse: {
      std::ofstream(path, std::ios::binary) << bytes;
      return truncate(path.c_str(), off_t{2} << 30) == 0;
    }
    case HostileFile::kUnreadable:
      std::ofstream(path, std::ios::binary) << bytes;
      return chmod(path.c_str(), 0) == 0;
    case HostileFile::kLinkLoop: {
      // The name leads to a link that leads back to the name.
      const std::string target = path + ".target";
      std::filesystem::remove_all(target, ec);
      return symlink(target.c_str(), path.c_str()) == 0 && symlink(path.c_str(), target.c_str()) == 0;
    }
    case HostileFile::kDanglingLink: return symlink((path + ".missing").c_str(), path.c_str()) == 0;
  }
  return false;
}

// Gives up, for the calling thread alone and for good, root's power to pass
// over a file's permissions, so that a file of mode 0000 is as unreadable
// to it as to a player. Run it on a thread of its own (EndsWithoutWaiting's).
inline bool ReadAsPlainUser() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  const uint32_t overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
  data[0].effective &= ~overrides;
  data[0].permitted &= ~overrides;
  return syscall(SYS_capset, &header, data) == 0;
}

// Gives up root's power to pass over permissions for the calling thread
// while it lives, and takes it back after: a folder of mode 0555 then takes
// no file from the thread, as from a player's, where the thread itself
// must be the one that tries (a screen shown on the main thread).
class PlainUserPermissions {
 public:
  PlainUserPermissions() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct plain[2] = {saved_[0], saved_[1]};
    plain[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ok_ = syscall(SYS_capset, &header_, plain) == 0;
  }
  ~PlainUserPermissions() {
    if (ok_) syscall(SYS_capset, &header_, saved_);
  }
  PlainUserPermissions(const PlainUserPermissions&) = delete;
  PlainUserPermissions& operator=(const PlainUserPermissions&) = delete;
  bool ok() const { return ok_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool ok_ = false;
};

// Runs work on a thread and answers whether it ended within a few seconds.
// When it waits (on a FIFO at path or at the link's target), both ends of
// the FIFO are opened until it ends, so that the test itself never hangs.
template <class Work>
bool EndsWithoutWaiting(const std::string& path, Work work) {
  auto run = std::async(std::launch::async, work);
  if (run.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
    run.get();
    return true;
  }
  while (run.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    for (const std::string& fifo : {path, path + ".target"}) {
      const int both = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
      if (both >= 0) close(both);
    }
  }
  run.get();
  return false;
}
