// The single-instance lock, in this process and across real processes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/tests/support/child_process.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/single_instance.h"

// POSIX leaves this declaration to the program; TwoRealProcesses passes it to posix_spawnp so that
// cat gets the same environment.
extern char** environ;

namespace {

constexpr const char* kName = "kestrane-0123456789abcdef";

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    // chmod sets the exact mode whatever the umask, so each test starts from a private folder.
    ASSERT_EQ(chmod(folder_.Path().c_str(), 0700), 0);
  }
  std::string PathOf(const std::string& suffix) const { return folder_.Path() + "/" + kName + suffix; }
  // Drops the problem text; tests that check it call TSingleInstanceLock::Acquire themselves.
  TInstanceLockResult Acquire(std::unique_ptr<TSingleInstanceLock>* lock) {
    std::string problem;
    return TSingleInstanceLock::Acquire(folder_.Path(), kName, lock, &problem);
  }

  TempFolder folder_;
};

// lstat reports on a link itself, not on its target. A missing file gives 0, which fails the
// comparison with 0600.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST_F(SingleInstanceTest, TheHolderListensAndASecondStartAsksItToRaise) {
  std::unique_ptr<TSingleInstanceLock> first;
  ASSERT_EQ(Acquire(&first), TInstanceLockResult::kAcquired);
  EXPECT_TRUE(first->IsListening());
  EXPECT_EQ(ModeOf(PathOf(".lock")), 0600u);
  EXPECT_EQ(ModeOf(PathOf(".sock")), 0600u);
  EXPECT_FALSE(first->TakeRaiseRequest());

  std::unique_ptr<TSingleInstanceLock> second;
  EXPECT_EQ(Acquire(&second), TInstanceLockResult::kHeldElsewhere);
  EXPECT_EQ(second, nullptr);
  EXPECT_TRUE(TSingleInstanceLock::AskToRaise(folder_.Path(), kName));
  EXPECT_TRUE(first->TakeRaiseRequest());
  // Taking a request uses it up: one AskToRaise gives one true, then false again.
  EXPECT_FALSE(first->TakeRaiseRequest());

  first.reset();
  EXPECT_EQ(access(PathOf(".sock").c_str(), F_OK), -1) << "the holder removes its socket";
  EXPECT_FALSE(TSingleInstanceLock::AskToRaise(folder_.Path(), kName));
  // Destroying the holder also frees the lock, so the same process can take it again.
  EXPECT_EQ(Acquire(&second), TInstanceLockResult::kAcquired);
}

TEST_F(SingleInstanceTest, OnlyTheHolderReplacesALeftoverSocket) {
  // What an instance that crashed leaves behind: a socket file nobody serves.
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // strcpy checks no length, so the path must fit sun_path, 108 bytes on Linux with the ending
  // zero. The slash, the name and ".sock" take 1 + 25 + 5 = 31, which leaves 76 characters for the
  // folder.
  strcpy(address.sun_path, PathOf(".sock").c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closing a bound socket does not remove its file, and listen was never called, so the name
  // stays with nobody behind it.
  close(fd);

  std::unique_ptr<TSingleInstanceLock> first;
  ASSERT_EQ(Acquire(&first), TInstanceLockResult::kAcquired);
  EXPECT_TRUE(first->IsListening());
  EXPECT_TRUE(TSingleInstanceLock::AskToRaise(folder_.Path(), kName));
  EXPECT_TRUE(first->TakeRaiseRequest());
}

TEST_F(SingleInstanceTest, SomethingElseUnderTheSocketNameIsLeftAlone) {
  { FILE* f = fopen(PathOf(".sock").c_str(), "w"); ASSERT_NE(f, nullptr); fclose(f); }
  std::unique_ptr<TSingleInstanceLock> first;
  std::string problem;
  ASSERT_EQ(TSingleInstanceLock::Acquire(folder_.Path(), kName, &first, &problem),
            TInstanceLockResult::kAcquired);
  // The lock and the socket are separate results: the lock is still acquired, and problem says why
  // nobody listens.
  EXPECT_FALSE(first->IsListening());
  EXPECT_FALSE(problem.empty());
  first.reset();
  // The holder's cleanup may remove only a socket it made itself; this plain file has to outlive
  // it.
  EXPECT_EQ(access(PathOf(".sock").c_str(), F_OK), 0);
}

TEST_F(SingleInstanceTest, ALinkUnderTheLockNameGivesNoLock) {
  std::string target = folder_.Path() + "/elsewhere";
  // The target does not exist, so an open that creates files and follows links would make it. The
  // access check below would then find it.
  ASSERT_EQ(symlink(target.c_str(), PathOf(".lock").c_str()), 0);
  std::unique_ptr<TSingleInstanceLock> lock;
  std::string problem;
  EXPECT_EQ(TSingleInstanceLock::Acquire(folder_.Path(), kName, &lock, &problem),
            TInstanceLockResult::kUnavailable);
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(access(target.c_str(), F_OK), -1) << "nothing made through the link";
}

TEST_F(SingleInstanceTest, ASocketPathTooLongStillLocks) {
  // The slash, 100 letters and the 31 characters of slash, name and suffix come to 132 even before
  // the folder's own path, past the 108 bytes of sun_path. Each single name stays short enough for
  // mkdir.
  std::string deep = folder_.Path() + "/" + std::string(100, 'd');
  ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  std::unique_ptr<TSingleInstanceLock> lock;
  std::string problem;
  EXPECT_EQ(TSingleInstanceLock::Acquire(deep, kName, &lock, &problem), TInstanceLockResult::kAcquired);
  EXPECT_FALSE(lock->IsListening());
  EXPECT_NE(problem.find("too long"), std::string::npos);
}

TEST_F(SingleInstanceTest, TheRuntimeFolderCountsOnlyWhenPrivate) {
  const char* saved = getenv("XDG_RUNTIME_DIR");
  // Copied because setenv may invalidate the pointer getenv returned. From here on saved only
  // tells whether the variable was set.
  std::string previous = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
  EXPECT_EQ(RuntimeLockFolder(), folder_.Path());
  chmod(folder_.Path().c_str(), 0755);
  EXPECT_EQ(RuntimeLockFolder(), "");
  setenv("XDG_RUNTIME_DIR", "relative/folder", 1);
  EXPECT_EQ(RuntimeLockFolder(), "");
  // An unset variable is unset again rather than left as an empty string, so later tests see the
  // environment they would have had.
  if (saved) setenv("XDG_RUNTIME_DIR", previous.c_str(), 1); else unsetenv("XDG_RUNTIME_DIR");
}

// The child's exit status, once it has ended (-1 when it did not exit
// within ten seconds, or not by exit).
int ExitStatus(ChildProcess& child) {
  const int status = child.WaitFor(std::chrono::seconds(10));
  // -1 is WaitFor's own answer and not a wait status, so it is ruled out before the macros take
  // the value apart.
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each failing step in a child has its own exit status, 10 to 13 in the first and 20 or 21 in the
// second, so a failed comparison names the step.
TEST_F(SingleInstanceTest, TwoRealProcesses) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The long-running program reads this pipe, whose writing end only this
  // process keeps: it runs until the test ends, however the test ends.
  int hold[2];
  ASSERT_EQ(pipe(hold), 0);
  // Declared before the children, so it is destroyed after them: they are killed and reaped first,
  // then the closed pipe gives cat its end of input.
  const std::unique_ptr<int, void (*)(int*)> release(&hold[1], [](int* end) { close(*end); });
  const std::string folder = folder_.Path();

  // The first start: takes the lock, starts a long-running program (as it
  // would a browser), reports, and waits up to five seconds to be raised.
  ChildProcess first = ChildProcess::Fork([&] {
    close(ready[0]);
    // Without this, cat would inherit a writing end of the pipe it reads and would never see the
    // end of input.
    close(hold[1]);
    std::unique_ptr<TSingleInstanceLock> lock;
    std::string problem;
    if (TSingleInstanceLock::Acquire(folder, kName, &lock, &problem) != TInstanceLockResult::kAcquired) return 10;
    pid_t helper = 0;
    char cat_name[] = "cat";
    char* argv[] = {cat_name, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on descriptor 0 stays open across exec, so cat blocks reading the hold pipe.
    posix_spawn_file_actions_adddup2(&actions, hold[0], 0);
    const int spawned = posix_spawnp(&helper, "cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return 11;
    // Sent only once the lock is held and cat runs, so the parent's read also puts the second
    // start after both.
    if (write(ready[1], &helper, sizeof helper) != sizeof helper) return 12;
    for (int i = 0; i < 500; ++i) {
      if (lock->TakeRaiseRequest()) return 0;
      usleep(10000);
    }
    return 13;
  });
  ASSERT_GT(first.Pid(), 0);
  // With the parent's copy closed, a first child that ends with 10 or 11 makes the read below
  // return 0 instead of blocking.
  close(ready[1]);
  close(hold[0]);
  pid_t helper = 0;
  ASSERT_EQ(read(ready[0], &helper, sizeof helper), static_cast<ssize_t>(sizeof helper));
  close(ready[0]);

  // The second start: finds the lock held, asks the first to raise, ends 0.
  ChildProcess second = ChildProcess::Fork([&] {
    std::unique_ptr<TSingleInstanceLock> lock;
    std::string problem;
    if (TSingleInstanceLock::Acquire(folder, kName, &lock, &problem) != TInstanceLockResult::kHeldElsewhere) return 20;
    return TSingleInstanceLock::AskToRaise(folder, kName) ? 0 : 21;
  });
  ASSERT_GT(second.Pid(), 0);
  EXPECT_EQ(ExitStatus(second), 0);
  EXPECT_EQ(ExitStatus(first), 0) << "the first start was raised";

  // The first has ended; the program it started still runs and must not
  // keep the lock.
  ASSERT_EQ(kill(helper, 0), 0);
  std::unique_ptr<TSingleInstanceLock> third;
  EXPECT_EQ(Acquire(&third), TInstanceLockResult::kAcquired);
}

}  // namespace
