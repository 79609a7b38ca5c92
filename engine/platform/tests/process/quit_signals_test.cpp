// The quit signals in a process of their own: before the main loop takes
// them, a start held in a call that never returns (here the open of a FIFO
// no one writes to) ends on SIGTERM or SIGINT with status 0 and says so,
// after a grace or at a second signal; once the loop takes them, the
// signal is only noted for it.
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/tests/support/child_process.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Status 100 + the signal taken, or 99 when none came.
int TakeAfterSignalling() {
  InstallQuitSignalHandlers();
  LetTheMainLoopTakeQuitSignals();
  raise(SIGTERM);
  const int taken = TakeQuitSignal();
  if (taken == 0) return 99;
  return 100 + taken + TakeQuitSignal();
}

TEST(QuitSignals, AStartHeldInASystemCallEndsOnAQuitSignal) {
  const struct {
    int signal_number;
    int times;
    std::chrono::seconds within;  // the grace is 5 s; a second signal ends at once
  } cases[] = {
      {SIGTERM, 1, std::chrono::seconds(10)},
      {SIGINT, 2, std::chrono::seconds(3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal_number)) + " x" + std::to_string(c.times));
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string fifo = folder.Path() + "/final.txt";
    const std::string ready = folder.Path() + "/ready";
    const std::string errors = folder.Path() + "/stderr.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Only calls safe in a child of a threaded process in the body.
    ChildProcess child = ChildProcess::Fork([&] {
      const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (file < 0 || dup2(file, 2) < 0) return 127;
      InstallQuitSignalHandlers();
      close(open(ready.c_str(), O_WRONLY | O_CREAT, 0600));
      // Waits for a writer for good.
      open(fifo.c_str(), O_RDONLY);
      return 1;
    });
    ASSERT_GT(child.Pid(), 0);
    for (int i = 0; i < 500 && access(ready.c_str(), F_OK) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Time to reach the open.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int i = 0; i < c.times; ++i) {
      // Two signals sent at once arrive as one.
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      child.Signal(c.signal_number);
    }
    const int status = child.WaitFor(c.within);
    ASSERT_NE(status, -1) << "the start still waits";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadText(errors),
              "Quit signal " + std::to_string(c.signal_number) + " during the start: the program ends\n");
  }
}

TEST(QuitSignals, OnceTheMainLoopTakesThemASignalIsNotedOnce) {
  ChildProcess child = ChildProcess::Fork(&TakeAfterSignalling);
  ASSERT_GT(child.Pid(), 0);
  const int status = child.WaitFor(std::chrono::seconds(5));
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 100 + SIGTERM);
}

}  // namespace
