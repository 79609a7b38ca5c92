// EngineMain from start to end over the fakes: a run whose main routine
// returns at once gives exactly the start-up and shut-down order of the
// engine, and the runs that end early tear down what they built.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/data_folders.h"
#include "engine/foundation/file.h"
#include "engine/foundation/game_random.h"
#include "engine/foundation/random.h"
#include "engine/platform/host_bridge.h"
#include "engine/startup/engine_platform.h"
#include "engine/startup/instance_check.h"
#include "engine/startup/tests/engine/engine_test_support.h"
#include "engine/windows/window_manager.h"

namespace engine_test {
namespace {

using Lines = std::vector<std::string>;

// Each test sets up the fakes, calls Run with a main routine and then reads the trace, so the
// checks inside the routine see the live engine and those after Run see what the shut-down left.
class StartUpTraceTest : public EngineTest {
 protected:
  // The lock's name is worked out from the fake program path, so the expected trace holds wherever
  // the test's folder happens to lie.
  std::string LockName() const { return InstanceLockPlace(native_.program_path, "Kestrane").name; }

  // A main routine that leaves one object in each list the shut-down
  // empties, so the trace shows when each goes.
  TMain LeaveObjects() {
    // The lambda holds this, so it must run while the fixture lives. It writes "main" first, which
    // divides the start-up lines of the trace from the shut-down lines.
    return [this](TPlatform* platform, const TString&) {
      Record(&log_, "main");
      // The three objects are made with new and never deleted here. The run takes them over, and
      // each writes its own line when it goes, which is how the trace can tell their places apart.
      platform->GetWindowManager()->PushModal(new RecordingModal(&log_));
      platform->AddTask(new RecordingTask(&log_, "platform task"));
      platform->AddRestoreTask(new RecordingTask(&log_, "restore task"));
    };
  }

  // What a finished run leaves: nothing of the engine.
  void ExpectNothingLeft() {
    // The engine's singletons are process-wide, so one that outlived its run would be met by the
    // next test in the same process.
    EXPECT_EQ(TPlatform::Instance(), nullptr);
    EXPECT_EQ(TGameState::Instance(), nullptr);
    EXPECT_EQ(TAssetManager::Instance(), nullptr);
    EXPECT_TRUE(GetConfig("gamename").IsEmpty()) << "the settings are emptied";
    TString name;
    // The name is an out parameter used for the failure message, so a virtual file left behind is
    // named there.
    EXPECT_FALSE(FindNextVirtualFile("", name, true)) << "the virtual names are emptied: " << name.CStr();
    EXPECT_TRUE(IsAllowedName("anything")) << "the exclusion list is emptied";
  }
};

TEST_F(StartUpTraceTest, ARunGivesTheStartUpAndShutDownOrder) {
  UseProjectAssets();
  // The handler is registered before the platform exists. It therefore hears the states the start
  // sets (cmdline, then the two data folders) and is deleted after the platform has gone, as its
  // line in the trace says.
  TGameState::AddHandler(new RecordingHandler(&log_));
  ASSERT_EQ(Run({}, LeaveObjects()), 0);
  // The whole trace is compared as one list, so an added, missing or moved line fails the test.
  // The shut-down isn't a plain reversal of the start: the lock goes before the window, and the
  // restore task outlives both the window and the JP2 format.
  EXPECT_EQ(Trace(), (Lines{
                         "CheckSingleInstance " + LockName(),
                         "RegisterJp2Format",
                         "RegisterOggBuilder",
                         "CreateMainWindow",
                         "window Show",
                         "CreateSoundManager",
                         "sound Start",
                         "CreateRenderer",
                         "state cmdline=",
                         "state commondatadir=" + CommonFolder(),
                         "state userdatadir=" + UserFolder(),
                         "main",
                         // The shut-down.
                         "modal window deleted",
                         "platform task deleted",
                         "sound deleted",
                         "DeleteRenderer",
                         "board handler deleted (no platform)",
                         "lock released",
                         "window destroyed",
                         "ReleaseJp2Format",
                         "restore task deleted",
                     }));
  ExpectNothingLeft();
  // The log is read after the run has ended, so the version line must have reached the file by
  // then.
  const std::string log = ReadFile(UserFolder() + "/logfile.txt");
  EXPECT_NE(log.find("Kestrane, version 0.1.0.0."), std::string::npos) << log;
}

TEST_F(StartUpTraceTest, TheMainRoutineSeesTheEngineSetUp) {
  UseProjectAssets();
  // A fixed start time makes the seed predictable. The product wraps in 32 bits: 305419896 * 8627
  // leaves 2042490344, and that modulo 104729 gives the seed 65386.
  native_.now = 0x12345678;
  // The seed of the game's stream, then the engine's four words from it.
  GameSrand((0x12345678u * 8627u) % 104729u);
  TRandom expected_random;
  SeedFromGameRand(expected_random);
  // This is the first number of the expected stream. The draws made here don't shift the run's own
  // numbers, because the start seeds the game's stream afresh.
  const uint32_t expected_first = expected_random.Next();

  // The expectations in the main routine count only if it is called, so the flag is checked after
  // the run. Without it, a start that ended early would skip them silently.
  bool ran = false;
  Run({"--cheat", "code", "options=extra=1"}, [&](TPlatform* platform, const TString& command_line) {
    ran = true;
    EXPECT_STREQ(command_line.CStr(), "--cheat code options=extra=1");
    // Random() takes a number from the stream, so this must be the routine's first draw. It also
    // shows that the start-up drew nothing after seeding.
    EXPECT_EQ(platform->Random(), expected_first) << "seeded from the start time through the game's stream";
    EXPECT_STREQ(platform->GetGameName().CStr(), "Kestrane");
    EXPECT_STREQ(platform->GetVersion().CStr(), "0.1.0.0");
    EXPECT_FALSE(platform->IsEmbedded());
    EXPECT_STREQ(GetConfig("buildtag").CStr(), "kestrane");
    EXPECT_STREQ(GetConfig("memorymax").CStr(), "100000000");
    EXPECT_STREQ(GetConfig("utf8modeinit").CStr(), "1");
    EXPECT_EQ(GetConfig("computerid").Length(), 16);
    // The install key ends in a slash and the start folder does not. The start folder keeps the
    // place the run was started from, although the current folder has been changed to the
    // program's by now.
    EXPECT_STREQ(GetConfig("installkey").CStr(), (program_folder_ + "/").c_str());
    EXPECT_STREQ(GetConfig("startupdir").CStr(), start_folder_.c_str());
    EXPECT_STREQ(GetConfig("cheatcode").CStr(), "code");
    EXPECT_STREQ(GetConfig("cheatmode").CStr(), "0") << "a code that is not this computer's";
    // The argument is split at its first equals sign, so "options=extra=1" gives the setting
    // "extra" the value "1".
    EXPECT_STREQ(GetConfig("extra").CStr(), "1");
    EXPECT_STREQ(GetConfig("hwnd").CStr(), "1");
    EXPECT_TRUE(GetConfig("activex").IsEmpty());
    EXPECT_EQ(platform::CurrentDirectory() + "/", program_folder_ + "/") << "the program's folder is current";
    EXPECT_TRUE(FileExists("strings.xml"));
    EXPECT_TRUE(FileExists("__systemcursor__.png")) << "the built-in cursor, registered before the scan";
    EXPECT_STREQ(GetUserDataFolder().CStr(), UserFolder().c_str());
    EXPECT_STREQ(GetCommonDataFolder().CStr(), CommonFolder().c_str());
    EXPECT_STREQ(GetDesktopDataFolder().CStr(), desktop_.c_str());
    TGameState* board = TGameState::Instance();
    // A failed ASSERT inside the lambda leaves the lambda alone, not the test, and it needs a
    // lambda that returns void. It guards the use of board on the next line.
    ASSERT_NE(board, nullptr);
    EXPECT_STREQ(board->GetState("userdatadir").CStr(), UserFolder().c_str());
    EXPECT_NE(platform->GetWindowManager()->GetScript(), nullptr);
    EXPECT_NE(TAssetManager::Instance(), nullptr);
  });
  EXPECT_TRUE(ran);
}

TEST_F(StartUpTraceTest, ASecondStartEndsWithZeroAfterTheCheck) {
  UseProjectAssets();
  native_.instance = TInstanceCheck::kSecond;
  bool ran = false;
  // Finding the game already running is a normal end, so the status is 0 and not the -1 of a
  // failed start.
  EXPECT_EQ(Run({}, [&](TPlatform*, const TString&) { ran = true; }), 0);
  EXPECT_FALSE(ran);
  // The check comes before the first registration, so a second start has nothing to release and
  // its trace stops after one line.
  EXPECT_EQ(Trace(), (Lines{"CheckSingleInstance " + LockName()}));
  EXPECT_EQ(TPlatform::Instance(), nullptr);
  EXPECT_EQ(TAssetManager::Instance(), nullptr);
}

TEST_F(StartUpTraceTest, AnUnguardedStartRunsWithoutALock) {
  UseProjectAssets();
  native_.instance = TInstanceCheck::kUnguarded;
  EXPECT_EQ(Run({}), 0);
  // Trace() is called twice for one range, which works because it returns a reference to the same
  // list. No lock was taken, so none is released, while the single ReleaseJp2Format shows that the
  // rest of the shut-down still ran.
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "lock released"), 0);
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "ReleaseJp2Format"), 1);
}

TEST_F(StartUpTraceTest, ABadHostHandleEndsWithMinusOneBeforeAnyWindow) {
  UseProjectAssets();
  // The fake has a host on descriptor 7 alone, so a well-formed handle with another number still
  // finds no channel.
  native_.host_fd = 7;
  struct Case {
    const char* argument;
    Lines trace;
  };
  // The first three values are refused while the argument is read, so no channel is tried and the
  // trace stays empty. The value 5 is read well, but 5 is not 7, so the attempt to open it is
  // traced before the start fails.
  const Case cases[] = {
      {"-wnd=0", {}},
      {"-wnd=zz", {}},
      {"-wnd=123456789", {}},
      {"-wnd=5", {"OpenHostChannel 5"}},  // well formed, but no socket
  };
  for (const Case& c : cases) {
    // The cases share one fixture and one trace, so it is emptied first. Otherwise the line of an
    // earlier case would count against a later one.
    Trace().clear();
    bool ran = false;
    EXPECT_EQ(Run({c.argument, "--multiple"}, [&](TPlatform*, const TString&) { ran = true; }), -1) << c.argument;
    EXPECT_FALSE(ran) << c.argument;
    EXPECT_EQ(Trace(), c.trace) << c.argument;
    EXPECT_EQ(TPlatform::Instance(), nullptr);
    EXPECT_EQ(TAssetManager::Instance(), nullptr);
  }
}

TEST_F(StartUpTraceTest, EmbeddedWithoutAHostPageKeepsNoLogAndUsesTheProgramFolder) {
  UseProjectAssets();
  native_.host_fd = 7;
  bool ran = false;
  ASSERT_EQ(Run({"-wnd=7"}, [&](TPlatform* platform, const TString&) {
              ran = true;
              EXPECT_TRUE(platform->IsEmbedded());
              EXPECT_STREQ(GetConfig("activex").CStr(), "1");
              // Embedded without a host page, both data folders are the program's own folder. That
              // is why no log is kept: it would land beside the program.
              EXPECT_STREQ(GetUserDataFolder().CStr(), program_folder_.c_str());
              EXPECT_STREQ(GetCommonDataFolder().CStr(), program_folder_.c_str());
              EXPECT_TRUE(GetLogFilePath().IsEmpty());
            }),
            0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(Trace().front(), "OpenHostChannel 7") << "no single-instance check when embedded";
  // Both places where a log could have gone are looked at, the program's folder and the usual user
  // folder.
  EXPECT_FALSE(fs::exists(program_folder_ + "/logfile.txt"));
  EXPECT_FALSE(fs::exists(UserFolder() + "/logfile.txt"));
  ExpectNothingLeft();
}

// The program's folder is no place for a player's files: when the data
// folder cannot be made (a file stands in its way), nothing is kept, the
// game is told through the setting, and the terminal says why.
TEST_F(StartUpTraceTest, AUserFolderThatCannotBeMadeKeepsNothingBesideTheProgram) {
  UseProjectAssets();
  // The temporary stream is closed at the end of this statement, so the file is in place before
  // the run. A plain file blocks the making of a folder of the same name whatever rights the test
  // runs with.
  std::ofstream(data_home_ + "/Lurka") << "a file where the publisher's folder goes";
  // GoogleTest allows one capture of stderr at a time, and GetCapturedStderr below ends this one.
  testing::internal::CaptureStderr();
  bool ran = false;
  ASSERT_EQ(Run({}, [&](TPlatform*, const TString&) {
              ran = true;
              EXPECT_STREQ(GetConfig(kUserFolderLostSetting).CStr(), "1");
              EXPECT_TRUE(GetUserDataFolder().IsEmpty());
              EXPECT_TRUE(GetCommonDataFolder().IsEmpty());
              EXPECT_TRUE(GetLogFilePath().IsEmpty());
              // Tracing with no log path must not create a file, and the write to "user:" below
              // must fail instead of falling back to the program's folder. The folder listing at
              // the end would show either.
              TraceLog("a line while playing");
              TFile file;
              EXPECT_FALSE(file.Open("user:prefsdb.dat", kFileWriteBinary));
            }),
            0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ran);
  EXPECT_NE(said.find("The data folder for Kestrane could not be made"), std::string::npos) << said;
  // The folder is listed whole instead of asking for known names, so a stray file of any name
  // fails the test.
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(program_folder_)) beside.push_back(entry.path().filename());
  EXPECT_EQ(beside, (Lines{"assets"}));
}

TEST_F(StartUpTraceTest, AHostPageKeepsTheLogAndSwitchesTheOrvModeOn) {
  UseProjectAssets();
  native_.host_fd = 7;
  // This differs from the embedded run without a host page by the -pq= argument alone, and that
  // brings back the usual user folder and the log.
  ASSERT_EQ(Run({"-wnd=7", "-pq=1"}, [&](TPlatform* platform, const TString&) {
              EXPECT_TRUE(IsOrvPortal()) << "-pq= implies the ORV mode";
              EXPECT_TRUE(platform->IsHostPageMode());
              EXPECT_STREQ(GetUserDataFolder().CStr(), UserFolder().c_str());
            }),
            0);
  EXPECT_TRUE(fs::exists(UserFolder() + "/logfile.txt"));
  // The mode is global state, so it has to be reset at the end or a later run in the same process
  // would start in it.
  EXPECT_FALSE(IsOrvPortal()) << "the modes end with the run";
}

TEST_F(StartUpTraceTest, AWindowThatCannotOpenFailsTheStartAndTearsDown) {
  UseProjectAssets();
  native_.window_opens = false;
  bool ran = false;
  EXPECT_EQ(Run({}, [&](TPlatform*, const TString&) { ran = true; }), -1);
  EXPECT_FALSE(ran);
  // What had been taken before the window failed is given back, the lock and the JP2 format. No
  // sound or renderer line appears, since neither had been made.
  EXPECT_EQ(Trace(), (Lines{"CheckSingleInstance " + LockName(), "RegisterJp2Format", "RegisterOggBuilder",
                            "CreateMainWindow", "lock released", "ReleaseJp2Format"}));
  const std::string log = ReadFile(UserFolder() + "/logfile.txt");
  EXPECT_NE(log.find("main window could not be created"), std::string::npos) << log;
  ExpectNothingLeft();
}

// The single-instance check and the change of folder trace before the log
// has its file; their lines reach it once it has, ahead of the rest.
TEST_F(StartUpTraceTest, LinesTracedBeforeTheLogOpensReachIt) {
  UseProjectAssets();
  native_.instance = TInstanceCheck::kUnguarded;
  native_.instance_problem = "Single instance: socket path too long: /x; running without the check";
  // The folder's name has spaces in it, which is why the argument below puts it in quotes. The
  // switch fails, yet the run goes on and ends with 0.
  const std::string missing = folder_.Path() + "/no such folder";
  ASSERT_EQ(Run({"-wd=\"" + missing + "\""}), 0);
  const std::string log = ReadFile(UserFolder() + "/logfile.txt");
  const size_t instance = log.find(native_.instance_problem);
  const size_t could_not = log.find("Could not switch to " + missing);
  const size_t version = log.find("Kestrane, version");
  // A line that is absent gives npos and not a position, so the two held lines must be found
  // before their order means anything.
  ASSERT_NE(instance, std::string::npos) << log;
  ASSERT_NE(could_not, std::string::npos) << log;
  EXPECT_LT(instance, could_not) << log;
  EXPECT_LT(could_not, version) << log;
}

// A run that ends before it has a log says on the terminal what it traced,
// and leaves the log of the game that runs alone.
TEST_F(StartUpTraceTest, ARunThatEndsBeforeItsLogSaysWhyOnTheTerminal) {
  UseProjectAssets();
  native_.host_fd = 7;
  struct Case {
    std::vector<std::string> arguments;
    TInstanceCheck instance;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {{}, TInstanceCheck::kSecond, 0, "Single instance: the running game could not be asked to come to the front"},
      {{"-wnd=5"}, TInstanceCheck::kFirst, -1, "Error: -wnd= names no host window, exiting!"},
  };
  for (const Case& c : cases) {
    native_.instance = c.instance;
    // The second start gets its text from the fake check, while for the bad handle the fake stays
    // silent and the engine's own message is expected.
    native_.instance_problem = c.instance == TInstanceCheck::kSecond ? c.said : "";
    // No run has made the user folder yet, so the test makes it. The log is written anew for each
    // case, and the comparison below would catch a run that emptied it or added to it.
    fs::create_directories(UserFolder());
    std::ofstream(UserFolder() + "/logfile.txt") << "the first game's log";
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(c.arguments), c.status) << c.said;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(ReadFile(UserFolder() + "/logfile.txt"), "the first game's log");
    // A new capture can begin because the last one was read. Lines held for a log that never
    // opened must not come out with the next trace.
    testing::internal::CaptureStderr();
    TraceLog("after the run");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing is held after the run";
  }
}

TEST_F(StartUpTraceTest, AWindowThatCannotOpenSaysWhyOnTheTerminal) {
  UseProjectAssets();
  native_.window_opens = false;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({}), -1);
  const std::string said = testing::internal::GetCapturedStderr();
  // The reason in brackets comes from the fake window, and the message goes on to name the log
  // file. A player without a display thus learns both from the terminal.
  EXPECT_NE(said.find("Error: the main window could not be created (no display)"), std::string::npos) << said;
  EXPECT_NE(said.find("(trace log: " + UserFolder() + "/logfile.txt)"), std::string::npos) << said;
}

TEST_F(StartUpTraceTest, TheTestHarnessReplacesTheCommandLineAndHearsTheQuit) {
  UseProjectAssets();
  InstallModule("qmHarness.so", "qmHarness.so");
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  // The harness finds its end of the pair by the number in the environment, so it must be set
  // before the run. The test keeps the other end to listen on.
  SetEnvironment("KESTRANE_TEST_HARNESS_FD", std::to_string(sockets[1]));
  TString seen;
  // Had "-wnd=zz" been read, the run would have ended with -1 before its main routine. The command
  // line is copied out so that it can be checked afterwards.
  ASSERT_EQ(Run({"-wnd=zz"}, [&](TPlatform*, const TString& command_line) { seen = command_line; }), 0)
      << "the harness's vector, not the bad handle, is read";
  EXPECT_STREQ(seen.CStr(), "--multiple");
  EXPECT_EQ(Trace().front(), "RegisterJp2Format") << "--multiple skips the check";
  uint8_t frame[kHostFrameSize];
  // MSG_DONTWAIT makes a missing frame an immediate failure instead of a test that hangs.
  EXPECT_EQ(recv(sockets[0], frame, sizeof frame, MSG_DONTWAIT), kHostFrameSize) << "the quit frame";
  close(sockets[0]);
}

TEST_F(StartUpTraceTest, GameStatePluginsBesideTheProgramJoinTheBoard) {
  UseProjectAssets();
  const std::string plugin_log = folder_.Path() + "/plugin.log";
  SetEnvironment("KESTRANE_TEST_PLUGIN_LOG", plugin_log);
  InstallModule("a.qmmod.so", "a.qmmod.so");
  // The ending ".bak" keeps the second module from being loaded. If it were, its lines would show
  // in the plugin log.
  InstallModule("b.qmmod.so", "b.qmmod.so.bak");
  ASSERT_EQ(Run({}, [&](TPlatform*, const TString&) {
              // The "a:" before the folder shows that the state passes through the plugin's
              // handler and not just the board's own store.
              EXPECT_STREQ(TGameState::Instance()->GetState("userdatadir").CStr(), ("a:" + UserFolder()).c_str());
            }),
            0);
  // One create and one destroy, in that order, show that the plugin was taken up once and let go
  // with the run.
  EXPECT_EQ(ReadFile(plugin_log), "create a\ndestroy a\n");
}

}  // namespace
}  // namespace engine_test
