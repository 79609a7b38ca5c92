#pragma once
// What a hostile user folder may hold under a file's name, for tables of
// cases run against every reader and writer of the user's files: a FIFO (an
// open for reading waits for a writer), a folder, a link to a FIFO, an
// empty file, and a file of another owner (uid "nobody", mode 0644; the
// tests run as root, who can still read it). Shared by the engine's and the
// game's test suites.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

enum class HostileFile { kFifo, kFolder, kLinkToFifo, kEmpty, kOtherOwner };

inline const std::vector<HostileFile>& AllHostileFiles() {
  static const std::vector<HostileFile> kinds = {HostileFile::kFifo, HostileFile::kFolder, HostileFile::kLinkToFifo,
                                                 HostileFile::kEmpty, HostileFile::kOtherOwner};
  return kinds;
}

inline const char* HostileFileName(HostileFile kind) {
  switch (kind) {
    case HostileFile::kFifo: return "a FIFO";
    case HostileFile::kFolder: return "a folder";
    case HostileFile::kLinkToFifo: return "a link to a FIFO";
    case HostileFile::kEmpty: return "an empty file";
    case HostileFile::kOtherOwner: return "another owner's file";
  }
  return "?";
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
  }
  return false;
}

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
