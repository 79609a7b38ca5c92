#pragma once
// A child process that ends with the test that started it. Leaving the
// test's scope by any path (an assertion that returns, an exception) kills
// and reaps it; when the test process itself dies (an X error that ends
// it, a time limit's kill), the kernel kills the child, so that none is
// left running with the test's output pipe open, which held CTest until
// someone killed it by hand.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

class ChildProcess {
 public:
  // Forks a child that runs body and ends with its result through _exit,
  // so that nothing of the test process runs at the child's end. Call from
  // the test's own thread: the child dies when that thread ends. Pid() is
  // -1 when the fork failed.
  static ChildProcess Fork(const std::function<int()>& body) {
    const pid_t parent = getpid();
    ChildProcess child;
    child.pid_ = fork();
    if (child.pid_ == 0) {
      // A test process that died before this line would go unnoticed.
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
      _exit(body());
    }
    return child;
  }

  ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess() { Kill(); }

  // The running child's id; -1 once it has been reaped.
  pid_t Pid() const { return pid_; }

  // Waits up to the time for the child to end: its wait status, once it
  // has ended and been reaped; -1 while it still runs, or when an earlier
  // wait has reaped it.
  int WaitFor(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  // Sends the signal to the child, when it still runs (never to pid -1,
  // which would reach every process the test may signal).
  void Signal(int signal_number) {
    if (pid_ > 0) kill(pid_, signal_number);
  }

  // Kills and reaps the child, when it still runs.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  ChildProcess() = default;

  pid_t pid_ = -1;
};
