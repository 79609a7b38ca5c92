// The built program as a separate process: under the tests' X display it
// starts and, asked to close once its window system is up (SIGTERM then
// arrives as a close request), asks before it quits; without a display it
// fails its start.
#include <fcntl.h>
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
#include "engine/startup/tests/engine/engine_test_support.h"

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

// Starts the built program with its own data folder (so that a copy of the
// game the user runs is not the first instance) and no runtime folder (so
// the lock lies there too); without_display also takes the display away.
// Its standard error goes to the file errors, when one is named.
pid_t StartProgram(const TempFolder& folder, bool without_display, const std::string& errors = "") {
  const auto dropped = [&](const std::string& entry) {
    for (const char* name : {"XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "SDL_AUDIODRIVER=", "SDL_VIDEODRIVER=",
                             "LSAN_OPTIONS="}) {
      if (entry.rfind(name, 0) == 0) return true;
    }
    return without_display && (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0);
  };
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    if (!dropped(*e)) environment.push_back(*e);
  }
  environment.push_back("XDG_DATA_HOME=" + folder.Path());
  environment.push_back("SDL_AUDIODRIVER=dummy");
  // In a sanitizer build the OpenGL driver, unloaded at exit, leaves blocks
  // whose stacks name no module, so no suppression can tell them from the
  // program's; the engine's own leaks are checked by the in-process start-up
  // tests.
  environment.push_back("LSAN_OPTIONS=detect_leaks=0");
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = KESTRANE_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errors.empty()) posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

// The child's exit status, or -1 (and the child killed) when it does not end
// within 20 s.
int ExitStatus(pid_t child) {
  const int status = WaitFor(child, std::chrono::seconds(20));
  if (status == -1) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + status;
}

bool HasSocket(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".sock") return true;
  }
  return false;
}

// Asked to close (SIGTERM arrives as a close request), it asks the player
// first and goes on running, also when asked again; the answer itself is
// checked in process (tests/end).
TEST(Program, StartsAndAsksBeforeClosing) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const pid_t child = StartProgram(folder, false);
  ASSERT_GT(child, 0);
  bool started = false;
  for (int i = 0; i < 1000 && !started; ++i) {
    started = CatchesTerminate(child);
    if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(started) << "the window system's start-up takes over SIGTERM";
  const fs::path user_folder = fs::path(folder.Path()) / "Lurka" / "Kestrane";
  EXPECT_TRUE(HasSocket(user_folder)) << "the first instance listens for raise requests";
  for (int i = 0; i < 2; ++i) {
    kill(child, SIGTERM);
    EXPECT_EQ(WaitFor(child, std::chrono::seconds(1)), -1) << "still running after close request " << i + 1;
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// Without a display SDL would open an invisible window; the start fails
// instead, says why in the trace log and on the terminal, and ends with
// status -1.
TEST(Program, WithoutADisplayTheStartFails) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string errors = folder.Path() + "/stderr.txt";
  const pid_t child = StartProgram(folder, true, errors);
  ASSERT_GT(child, 0);
  EXPECT_EQ(ExitStatus(child), 255);
  const fs::path user_folder = fs::path(folder.Path()) / "Lurka" / "Kestrane";
  const std::string text = engine_test::ReadFile((user_folder / "logfile.txt").string());
  EXPECT_NE(text.find("the main window could not be created"), std::string::npos) << text;
  const std::string said = engine_test::ReadFile(errors);
  EXPECT_NE(said.find("the main window could not be created ("), std::string::npos) << said;
  EXPECT_NE(said.find((user_folder / "logfile.txt").string()), std::string::npos) << said;
  EXPECT_FALSE(HasSocket(user_folder));
}

}  // namespace
