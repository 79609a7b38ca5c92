// The built program under the X display the tests run on: it starts, and
// asked to close once its window system is up (SIGTERM then arrives as a
// close request), ends with status 0 and leaves no socket behind. Skipped
// without a display.
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/tests/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Waits up to the time for the child to end; its wait status, or -1.
int WaitFor(pid_t child, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// The process has a handler of its own for SIGTERM (the window system's
// start-up installs one that turns it into a close request).
bool CatchesTerminate(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0) {
      const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
      return (caught >> (SIGTERM - 1)) & 1u;
    }
  }
  return false;
}

TEST(Program, StartsAndEndsCleanlyWhenAskedToClose) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  // Its own data folder, so that a copy of the game the user runs is not
  // the first instance; no runtime folder, so the lock lies there too.
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 &&
        entry.rfind("SDL_AUDIODRIVER=", 0) != 0 && entry.rfind("LSAN_OPTIONS=", 0) != 0) {
      environment.push_back(entry);
    }
  }
  environment.push_back("XDG_DATA_HOME=" + folder.Path());
  environment.push_back("SDL_AUDIODRIVER=dummy");
  // In a sanitizer build: a leak of the program's own fails its exit; the
  // buffer SDL's start-up leaves in libdbus is not the program's.
  const std::string suppressions = folder.Path() + "/leaks.supp";
  std::ofstream(suppressions) << "leak:libdbus\n";
  environment.push_back("LSAN_OPTIONS=suppressions=" + suppressions);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = KESTRANE_PROGRAM;
  char* argv[] = {program.data(), nullptr};

  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  const fs::path user_folder = fs::path(folder.Path()) / "Lurka" / "Kestrane";
  bool started = false;
  for (int i = 0; i < 1000 && !started; ++i) {
    started = CatchesTerminate(child);
    if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(started) << "the window system's start-up takes over SIGTERM";
  bool listening = false;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(user_folder, ec)) {
    if (entry.path().extension() == ".sock") listening = true;
  }
  EXPECT_TRUE(listening) << "the first instance listens for raise requests";
  kill(child, SIGTERM);
  const int status = WaitFor(child, std::chrono::seconds(20));
  if (status == -1) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    FAIL() << "the program did not end";
  }
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const auto& entry : fs::directory_iterator(user_folder)) {
    EXPECT_NE(entry.path().extension(), ".sock") << "the socket goes with the program";
  }
}

}  // namespace
