// The built program as a separate process: under the tests' X display it
// starts; the window's close box asks before it quits, while SIGTERM and
// SIGINT end it at once with status 0, also while a host holds it paused;
// without a display it fails its start; a standard error nobody reads ends
// nothing; what stands beside it under a module's name and is no module is
// traced.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/tests/support/child_process.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/startup/tests/engine/engine_test_support.h"
// Last: Xlib's macros (None, Bool, Status, ...) would rename what the
// headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// While one is in scope, an X error on a window that has gone is no
// failure: other tests on the same display make and destroy windows at
// any time, and one destroyed between the root's XQueryTree and the read
// of its _NET_WM_PID raised BadWindow, whose default handler ended the
// test. Any other X error fails the test.
class GoneWindowsTolerated {
 public:
  GoneWindowsTolerated() : previous_(XSetErrorHandler(&Handle)) {}
  ~GoneWindowsTolerated() { XSetErrorHandler(previous_); }
  GoneWindowsTolerated(const GoneWindowsTolerated&) = delete;
  GoneWindowsTolerated& operator=(const GoneWindowsTolerated&) = delete;

 private:
  static int Handle(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    ADD_FAILURE() << "X error " << text << " (request " << static_cast<int>(error->request_code) << ")";
    return 0;
  }

  XErrorHandler previous_;
};

// The program's top-level window on the display: the child of the root
// whose _NET_WM_PID is the process; 0 when it has none (yet). Windows that
// go away meanwhile are skipped (under GoneWindowsTolerated).
Window ProgramWindow(Display* display, pid_t pid) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  if (pid_atom == None) return 0;
  Window root_return = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
      found = children[i];
    }
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

// The program's window once it appears; 0 when it has not within 20 s.
Window AwaitProgramWindow(Display* display, pid_t pid) {
  Window window = 0;
  for (int i = 0; i < 1000 && !window; ++i) {
    window = ProgramWindow(display, pid);
    if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return window;
}

// What a window manager sends when the user clicks the close box.
void CloseWindow(Display* display, Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// How a test starts the built program.
struct ProgramStart {
  // Also takes the display away.
  bool without_display = false;
  // Standard error goes to this file, when one is named, or to this
  // descriptor (a pipe's end).
  std::string errors;
  int errors_fd = -1;
  // Another copy of the program (ProgramCopy).
  std::string program = KESTRANE_PROGRAM;
  // After the program's name.
  std::vector<std::string> options;
};

// Starts the built program with its own data folder (so that a copy of the
// game the user runs is not the first instance) and no runtime folder (so
// the lock lies there too). The program ends with the test (ChildProcess).
ChildProcess StartProgram(const TempFolder& folder, ProgramStart start) {
  const auto dropped = [&](const std::string& entry) {
    for (const char* name : {"XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "SDL_AUDIODRIVER=", "SDL_VIDEODRIVER=",
                             "LSAN_OPTIONS="}) {
      if (entry.rfind(name, 0) == 0) return true;
    }
    return start.without_display && (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0);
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
  std::vector<char*> argv = {start.program.data()};
  for (std::string& option : start.options) argv.push_back(option.data());
  argv.push_back(nullptr);
  // Only calls safe in a child of a threaded process from here on.
  return ChildProcess::Fork([&] {
    if (!start.errors.empty()) {
      const int file = open(start.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (file < 0 || dup2(file, 2) < 0) return 127;
      close(file);
    } else if (start.errors_fd >= 0 && dup2(start.errors_fd, 2) < 0) {
      return 127;
    }
    execve(start.program.c_str(), argv.data(), envp.data());
    return 127;
  });
}

// A copy of the built program in folder/program, with the build's assets
// beside it, in a folder the test may fill (modules) and the program may
// write into (embedded, it keeps its files beside itself). A hard link where
// the file system allows one. The copy's path; empty when it failed.
std::string ProgramCopy(const TempFolder& folder) {
  const fs::path program_folder = fs::path(folder.Path()) / "program";
  const fs::path program = program_folder / "kestrane";
  std::error_code ec;
  fs::create_directory(program_folder, ec);
  fs::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder / "assets", ec);
  if (ec) return "";
  fs::create_hard_link(KESTRANE_PROGRAM, program, ec);
  if (ec && !fs::copy_file(KESTRANE_PROGRAM, program, ec)) return "";
  return program.string();
}

// The child's exit status, or -1 (and the child killed) when it does not end
// within 20 s.
int ExitStatus(ChildProcess& child) {
  const int status = child.WaitFor(std::chrono::seconds(20));
  child.Kill();
  if (status == -1) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + status;
}

bool HasSocket(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".sock") return true;
  }
  return false;
}

// Whether the process has its own handlers for SIGTERM and SIGINT yet.
bool CatchesQuitSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const unsigned long long wanted = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) & wanted) == wanted;
  }
  return false;
}

// The tests' X display, when they need one.
class Program : public ::testing::Test {
 protected:
  // Null without one (the test is skipped); a display named that cannot be
  // reached fails the test.
  Display* OpenDisplay() {
    if (!getenv("DISPLAY")) return nullptr;
    connection_.reset(XOpenDisplay(nullptr));
    if (!connection_) ADD_FAILURE() << "the display cannot be reached";
    return connection_.get();
  }

 private:
  GoneWindowsTolerated tolerated_;
  std::unique_ptr<Display, decltype(&XCloseDisplay)> connection_{nullptr, &XCloseDisplay};
};

// The close box asks the player first and the program goes on running,
// also when asked again (the answer itself is checked in process,
// tests/end); SIGTERM and SIGINT end it as the question's "Yes" does, with
// status 0. Left to SDL, both signals became close requests and the
// program sat on the question until it was killed.
TEST_F(Program, TheCloseBoxAsksAndTheQuitSignalsEnd) {
  Display* display = OpenDisplay();
  if (!display) GTEST_SKIP() << "no X display";
  for (const int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    ChildProcess child = StartProgram(folder, {});
    ASSERT_GT(child.Pid(), 0);
    Window window = AwaitProgramWindow(display, child.Pid());
    EXPECT_NE(window, 0u) << "the program's window appears";
    const fs::path user_folder = fs::path(folder.Path()) / "Lurka" / "Kestrane";
    EXPECT_TRUE(HasSocket(user_folder)) << "the first instance listens for raise requests";
    for (int i = 0; window && i < 2; ++i) {
      CloseWindow(display, window);
      EXPECT_EQ(child.WaitFor(std::chrono::seconds(1)), -1) << "still running after close box " << i + 1;
    }
    child.Signal(signal_number);
    EXPECT_EQ(ExitStatus(child), 0);
    const std::string log = engine_test::ReadFile((user_folder / "logfile.txt").string());
    EXPECT_NE(log.find("Quit signal " + std::to_string(signal_number) + ": the program ends"), std::string::npos)
        << log;
  }
}

// A FIFO named like the exclusion file in the folder the program works in
// ("-wd=") held the start in its open, and SIGTERM, restarted there, could
// not end it. The start passes it over and the window comes.
TEST_F(Program, AFifoInTheWorkingFolderHoldsNoStart) {
  Display* display = OpenDisplay();
  if (!display) GTEST_SKIP() << "no X display";
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string working = folder.Path() + "/working";
  fs::create_directory(working);
  fs::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, working + "/assets");
  ASSERT_EQ(mkfifo((working + "/final.txt").c_str(), 0644), 0);
  ProgramStart start;
  start.options = {"-wd=" + working};
  ChildProcess child = StartProgram(folder, start);
  ASSERT_GT(child.Pid(), 0);
  const Window window = AwaitProgramWindow(display, child.Pid());
  EXPECT_NE(window, 0u) << "the program's window appears";
  child.Signal(SIGTERM);
  EXPECT_EQ(ExitStatus(child), 0);
  const fs::path user_folder = fs::path(folder.Path()) / "Lurka" / "Kestrane";
  const std::string log = engine_test::ReadFile((user_folder / "logfile.txt").string());
  EXPECT_NE(log.find("Asset scan: final.txt is a FIFO, a folder or a device"), std::string::npos) << log;
}

// Without a display SDL would open an invisible window; the start fails
// instead, says why in the trace log and on the terminal, and ends with
// status -1.
TEST_F(Program, WithoutADisplayTheStartFails) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string errors = folder.Path() + "/stderr.txt";
  ProgramStart start;
  start.without_display = true;
  start.errors = errors;
  ChildProcess child = StartProgram(folder, start);
  ASSERT_GT(child.Pid(), 0);
  EXPECT_EQ(ExitStatus(child), 255);
  const fs::path user_folder = fs::path(folder.Path()) / "Lurka" / "Kestrane";
  const std::string text = engine_test::ReadFile((user_folder / "logfile.txt").string());
  EXPECT_NE(text.find("the main window could not be created"), std::string::npos) << text;
  const std::string said = engine_test::ReadFile(errors);
  EXPECT_NE(said.find("the main window could not be created ("), std::string::npos) << said;
  EXPECT_NE(said.find((user_folder / "logfile.txt").string()), std::string::npos) << said;
  EXPECT_FALSE(HasSocket(user_folder));
}

// A host may hold the game paused and never resume it: in the ORV portal's
// mode every command the game sends pauses it until the host says so, and
// without a host nobody ever does. SIGTERM and SIGINT end it still, with
// status 0, as the quit question's "Yes" does; the pause held them off for
// good.
TEST_F(Program, AQuitSignalEndsAGameTheHostHoldsPaused) {
  Display* display = OpenDisplay();
  if (!display) GTEST_SKIP() << "no X display";
  const struct {
    bool with_host;
    int signal_number;
  } cases[] = {{true, SIGTERM}, {false, SIGINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.with_host ? "a host that never resumes, " : "no host, ") + strsignal(c.signal_number));
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // Embedded, the program keeps its files beside itself.
    ProgramStart start;
    start.program = ProgramCopy(folder);
    start.options = {"-orv"};
    ASSERT_FALSE(start.program.empty());
    int host[2] = {-1, -1};
    if (c.with_host) {
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, host), 0);
      ASSERT_EQ(fcntl(host[0], F_SETFD, FD_CLOEXEC), 0);
      char handle[32];
      snprintf(handle, sizeof handle, "-wnd=%x", host[1]);
      start.options.push_back(handle);
    }
    ChildProcess child = StartProgram(folder, start);
    if (c.with_host) close(host[1]);
    ASSERT_GT(child.Pid(), 0);
    if (c.with_host) {
      // Its first command ("LoadBroadcast") has paused it.
      pollfd sent = {host[0], POLLIN, 0};
      EXPECT_EQ(poll(&sent, 1, 20000), 1) << "the game's first command";
    } else {
      EXPECT_NE(AwaitProgramWindow(display, child.Pid()), 0u) << "the program's window appears";
    }
    child.Signal(c.signal_number);
    EXPECT_EQ(ExitStatus(child), 0);
    if (c.with_host) close(host[0]);
  }
}

// Standard error a pipe whose reader has gone (a terminal closed, a reader
// that ended): a line on it ended the program by SIGPIPE, at a start
// without its data folder (what the start traced goes there) and at a
// second quit signal during the start. The lines are lost; the program ends
// as it would have.
TEST_F(Program, AStandardErrorNobodyReadsEndsNothing) {
  const struct {
    const char* name;
    bool data_folder;  // else a file stands in its way
    bool quit_signals_during_the_start;
    int status;
  } cases[] = {
      {"no data folder, no display", false, false, 255},
      {"a second quit signal during the start", true, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The start lasts as long as the window takes to come.
    if (c.quit_signals_during_the_start && !getenv("DISPLAY")) continue;
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    if (!c.data_folder) std::ofstream(folder.Path() + "/Lurka") << "in the way";
    int errors[2];
    ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
    close(errors[0]);
    ProgramStart start;
    start.without_display = !c.quit_signals_during_the_start;
    start.errors_fd = errors[1];
    ChildProcess child = StartProgram(folder, start);
    close(errors[1]);
    ASSERT_GT(child.Pid(), 0);
    if (c.quit_signals_during_the_start) {
      for (int i = 0; i < 1000 && !CatchesQuitSignals(child.Pid()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ASSERT_TRUE(CatchesQuitSignals(child.Pid()));
      // Two different signals: two of one kind sent at once arrive as one.
      child.Signal(SIGTERM);
      child.Signal(SIGINT);
    }
    EXPECT_EQ(ExitStatus(child), c.status);
  }
}

// What stands beside the program under a module's name and is no module is
// passed over with a trace line: "qmlocale.so", looked for before the log
// had a file, lost its line, and a folder named like a game-state plug-in
// was passed over unsaid.
TEST_F(Program, WhatIsNoModuleBesideTheProgramIsTraced) {
  Display* display = OpenDisplay();
  if (!display) GTEST_SKIP() << "no X display";
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  ProgramStart start;
  start.program = ProgramCopy(folder);
  ASSERT_FALSE(start.program.empty());
  const fs::path program_folder = fs::path(start.program).parent_path();
  for (const char* name : {"qmlocale.so", "x.qmmod.so"}) fs::create_directory(program_folder / name);
  ChildProcess child = StartProgram(folder, start);
  ASSERT_GT(child.Pid(), 0);
  // The plug-ins are looked for once the window is made.
  EXPECT_NE(AwaitProgramWindow(display, child.Pid()), 0u) << "the program's window appears";
  child.Signal(SIGTERM);
  EXPECT_EQ(ExitStatus(child), 0);
  const std::string log =
      engine_test::ReadFile((fs::path(folder.Path()) / "Lurka" / "Kestrane" / "logfile.txt").string());
  for (const char* name : {"qmlocale.so", "x.qmmod.so"}) {
    EXPECT_NE(log.find(std::string("Module ") + name + " is not a regular file"), std::string::npos) << name << log;
  }
}

}  // namespace
