/*
 * Starts an external opener for a web address without waiting for it. Open collects the openers
 * that have ended, checks the address, spawns the program and keeps its pid in children_ for a
 * later ReapFinished. True means that the opener started, not that a page was shown.
 */
#include "engine/platform/url_launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

extern char** environ;

bool IsWebAddress(const std::string& address) {
  auto starts_with = [&](const char* scheme) {
    size_t n = std::char_traits<char>::length(scheme);
    if (address.size() <= n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    }
    return true;
  };
  if (!starts_with("http://") && !starts_with("https://")) return false;
  // Compared as unsigned, so UTF-8 bytes from 0x80 up do not count as negative and pass.
  return std::none_of(address.begin(), address.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

TSpawnUrlLauncher::TSpawnUrlLauncher(std::string program)
    : program_(program.empty() ? std::string(kDefaultUrlOpener) : std::move(program)) {}

bool TSpawnUrlLauncher::Open(const std::string& address) {
  ReapFinished();
  if (!IsWebAddress(address)) return false;
  std::string program = program_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  // The game ignores SIGPIPE (broken_pipes.h); the opener, often a shell
  // script with pipelines, needs it back.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  pid_t pid = 0;
  const bool spawned = posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
                       posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF) == 0 &&
                       posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ) == 0;
  posix_spawnattr_destroy(&attributes);
  if (!spawned) return false;
  children_.push_back(pid);
  return true;
}

void TSpawnUrlLauncher::ReapFinished() {
  // waitpid gives 0 while the child runs; its pid, or -1 on error, drops the entry.
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                  children_.end());
}
