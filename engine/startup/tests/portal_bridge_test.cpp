// The portal host bridge driven as the game drives it, through game-state
// writes to the board with its portal handlers, on a fake host channel and
// one hand-stepped tick count that the engine time follows too.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/engine_timer.h"
#include "engine/foundation/host_paused_time.h"
#include "engine/foundation/sound_volume.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/trace_log.h"
#include "engine/platform/fake_host_channel.h"
#include "engine/startup/host_command_protocol.h"
#include "engine/startup/orv_quindo_handler.h"
#include "engine/startup/portal_bridge.h"
#include "engine/startup/portal_host.h"
#include "engine/startup/portal_modes.h"
#include "engine/startup/tests/host_command_text.h"
#include "engine/windows/game_state.h"

namespace {

using P = HostCommandProtocol;
using V = std::vector<std::string>;

// The system's tick count; the engine time is it less the host pauses, as
// the platform's is.
uint32_t g_ticks = 0;
// Unsigned subtraction wraps, so the difference stays right when the tick count has passed zero
// and the paused time has not.
uint32_t EngineTime() { return g_ticks - GetHostPausedTime(); }

// Group -1 reads the master volume back. It starts at 0.8, which is the value the tests expect to
// return whenever a silence ends.
class FakeSound : public TSoundVolume {
 public:
  float GetGroupVolume(int group) const override { return group == -1 ? master : 0.5f; }
  void SetMasterVolume(float volume) override { master = volume; }
  float master = 0.8f;
};

// Notes the cursor and capture calls in order, so a test can compare the whole sequence. The
// channel starts as the fake one; a test may set it to null or to a real socket channel.
class FakePortalHost : public TPortalHost {
 public:
  uint32_t Ticks() override { return g_ticks; }
  THostChannel* Channel() override { return channel; }
  void ShowArrowCursor() override { calls.push_back("arrow"); }
  void ReapplyCursor() override { calls.push_back("cursor"); }
  void UpdateSystemCursor() override { calls.push_back("system cursor"); }
  void ReleaseMouseCapture() override { calls.push_back("release capture"); }

  TFakeHostChannel fake;
  THostChannel* channel = &fake;
  V calls;
};

// Sees the writes the handlers before it leave.
class RecordingHandler : public TGameStateHandler {
 public:
  explicit RecordingHandler(V* seen) : seen_(seen) {}
  // Returning false passes the write on, so the recorder changes nothing for what comes after it.
  // The vector it points to must live as long as writes are made.
  bool OnSetState(const char* key, const char*) override {
    seen_->push_back(key);
    return false;
  }

 private:
  V* seen_;
};

// Runs the bridge on process-wide state: the tick count, the engine timer, the portal host, the
// board and the log file. SetUp points these at the fixture and TearDown takes them back.
class PortalBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ticks = 100000;
    SetEngineTimer(&EngineTime);
    platform_.sound = &sound_;
    SetPortalHost(&host_);
    ASSERT_FALSE(folder_.Path().empty());
    SetLogFile(folder_.Path().c_str());
  }
  void TearDown() override {
    // The host pointer and the log path refer to members of this fixture, so they must be cleared
    // before it is destroyed.
    EndRun();
    SetPortalHost(nullptr);
    SetEngineTimer(nullptr);
    SetLogFile(nullptr);
  }
  // The board with its handlers gone and the bridge as at start.
  void EndRun() {
    // Also called in the middle of tests to begin a second run. It empties the posts but not the
    // recorded host calls, the volume or the tick count, so a test that goes on to compare calls
    // has to take the old ones first.
    TGameState::Destroy();
    ResetPortalModes();
    platform_.host_page = false;
    host_.fake.posts.clear();
  }

  TGameState& Board() { return *TGameState::Instance(); }
  void Write(const char* key, const std::string& value) { Board().SetState(key, value.c_str()); }
  std::string Read(const char* key) { return Board().GetState(key).CStr(); }
  // Host messages reach the bridge as writes of this key. As the tests below show, 4 pauses, 5
  // resumes, 7 starts a new game, 8 restarts, 1 goes to the menu, and 2 and 3 turn the sound off
  // and on.
  void Host(int message) { Write("windowmessage", std::to_string(message)); }
  static void Advance(uint32_t ms) { g_ticks += ms; }
  bool Paused() { return Board().QueryPause(); }

  // The commands posted since the last call.
  V Commands() {
    // Reads only the fake channel's posts. With a socket channel in place the commands go there
    // and this stays empty.
    V texts;
    for (const std::vector<THostFrame>& post : host_.fake.posts) texts.push_back(HostCommandText(post));
    host_.fake.posts.clear();
    return texts;
  }
  // The swap hands over the calls and leaves the list empty, so each comparison covers only what
  // happened since the last one.
  V Calls() {
    V calls;
    calls.swap(host_.calls);
    return calls;
  }
  // A log file that was never created reads as empty text, so a search in it finds nothing.
  std::string LogText() const {
    std::ifstream in(folder_.Path() + "/logfile.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // "-orv" through the host's greeting and its first new game.
  void StartOrvGame() {
    // The order matters: the load progress pauses the game, 5 lets it go, and 7 begins the first
    // game. What these steps posted and called is then thrown away, so a test sees only its own
    // effects. A later 7 counts as a new game during play and asks for a restart.
    InstallOrvPortal();
    Write("cmdline", "-orv");
    Write("loadbroadcast", "0");
    Write("sessionready", "0");
    Host(5);
    Host(7);
    Commands();
    Calls();
  }
  void StartQuindoGame(const std::string& command_line = "-quindo") {
    InstallQuindoPortal();
    Write("cmdline", command_line);
    // No 5 is needed first, because this mode does not wait for its host.
    Host(7);
    Commands();
    Calls();
  }

  TempFolder folder_;
  FakePlatform platform_;
  FakeSound sound_;
  FakePortalHost host_;
};

TEST_F(PortalBridgeTest, AnOrvHostGreetingHoldsTheGameUntilTheHostResumesIt) {
  InstallOrvPortal();
  Write("cmdline", "-orv");
  Write("loadbroadcast", "0");
  EXPECT_EQ(Commands(), V{P::LoadBroadcast(100)}) << "100, whatever the value";
  EXPECT_TRUE(Paused()) << "load progress waits for the host";
  EXPECT_EQ(Calls(), V{"arrow"});
  EXPECT_FALSE(platform_.active);
  EXPECT_EQ(sound_.master, 0.0f) << "silent before the first new game";

  // Taken after the pause began. The 500 and 1500 ms that follow add up to the 2000 ms of host
  // pause, so the engine time must read the same at the end.
  const uint32_t engine_time = TPlatform::GetTimer();
  Advance(500);
  Write("sessionready", "0");
  Write("sessionready", "0");
  Write("loadbroadcast", "0");
  EXPECT_EQ(Commands(), V{P::SessionReady()}) << "once, and no load progress after it";

  Advance(1500);
  Host(5);
  EXPECT_FALSE(Paused());
  EXPECT_EQ(GetHostPausedTime(), 2000u);
  EXPECT_EQ(TPlatform::GetTimer(), engine_time) << "the engine time leaves the pause out";
  EXPECT_EQ(Calls(), (V{"cursor", "system cursor"}));
  EXPECT_TRUE(platform_.active);
  EXPECT_EQ(sound_.master, 0.0f) << "no game in play yet";

  Host(7);
  EXPECT_EQ(sound_.master, 0.8f) << "the volume comes back with the new game";
  EXPECT_FALSE(Board().QueryMuteGame());
  EXPECT_FALSE(Board().QueryRestartMode()) << "the first new game starts from the menu";
}

TEST_F(PortalBridgeTest, ScoreBroadcastsAreFiveSecondsApartAndOnlyInPlay) {
  InstallOrvPortal();
  Write("score", "1");
  EXPECT_EQ(Commands(), V{}) << "no game in play";
  Host(7);
  // Sent at once, since the new game has no broadcast behind it. The 20 comes 4999 ms later and is
  // dropped, not kept for later; the 30 at 5000 ms goes out with 5 seconds of play.
  Write("score", "10");
  Advance(4999);
  Write("score", "20");
  Advance(1);
  Write("score", "30");
  EXPECT_EQ(Commands(), (V{P::ScoreBroadcast(10, 0), P::ScoreBroadcast(30, 5)}));

  // A new game resets both the play time and the wait between broadcasts, so 40 goes out with time
  // 0 although no tick has passed since the last one.
  Host(7);
  Write("score", "40");
  EXPECT_EQ(Commands(), V{P::ScoreBroadcast(40, 0)}) << "a new game broadcasts at once";

  Advance(5000);
  Write("score", "99999999999");
  EXPECT_EQ(Commands(), V{P::ScoreBroadcast(std::numeric_limits<int32_t>::max(), 5)}) << "held, not wrapped";

  Write("gameover", "1");
  Commands();
  // The full five seconds pass, so the silence that follows can only come from the game having
  // ended.
  Advance(5000);
  Write("score", "50");
  EXPECT_EQ(Commands(), V{}) << "the game has ended";
}

TEST_F(PortalBridgeTest, TickCountsNearZeroAndAcrossTheWrapAreTimesLikeAnyOther) {
  // Starts where the broadcasts or the host pause cross the wrap.
  for (uint32_t start : {0u, 3000u, 0xFFFFE800u, 0xFFFFD000u}) {
    g_ticks = start;
    InstallOrvPortal();
    Host(7);
    Write("score", "1");
    Advance(0x1000);
    Write("score", "2");
    Advance(0x1000);
    Write("score", "3");
    EXPECT_EQ(Commands(), (V{P::ScoreBroadcast(1, 0), P::ScoreBroadcast(3, 8)})) << start;

    Host(4);
    Advance(0x2000);
    Host(5);
    EXPECT_EQ(GetHostPausedTime(), 0x2000u) << start;
    EndRun();
  }
}

TEST_F(PortalBridgeTest, UnderAHostPageNothingIsPostedAndTheFirstCommandStartsPlay) {
  platform_.host_page = true;
  InstallOrvPortal();
  Write("cmdline", "-pq=1");
  Write("loadbroadcast", "0");
  Write("sessionready", "0");
  EXPECT_FALSE(Paused()) << "no command pauses under -pq=";
  // Writing the mute off applies the volume for the current state. Before play that would be
  // silence, so 0.8 shows that play has begun without a new game message.
  Write("mute", "0");
  EXPECT_EQ(sound_.master, 0.8f) << "in play, so not silenced";
  for (const char* key : {"breaknow", "gamemode", "score", "gameover"}) Write(key, "1");
  EXPECT_EQ(Commands(), V{});
  EXPECT_TRUE(host_.fake.sent.empty());

  Host(4);
  EXPECT_TRUE(Paused());
  EXPECT_EQ(Calls(), (V{"release capture", "arrow"})) << "the host page pauses with the mouse let go";
  Host(5);
  EXPECT_FALSE(Paused());

  // The second run has the host page off again, so the same host pause now leaves the mouse
  // capture alone.
  EndRun();
  StartOrvGame();
  Host(4);
  EXPECT_EQ(Calls(), V{"arrow"}) << "the capture is kept outside -pq=";
}

TEST_F(PortalBridgeTest, TheSystemModeNamesThePortal) {
  // Where no handler answers the read, the board's own value "stored" comes back, which tells a
  // refused argument from an accepted one. With two portals the order of the installs is not the
  // whole rule: Quindo before Ubr gives "quindo", but Orv before Ubr gives "ubr".
  const struct {
    std::vector<void (*)()> installs;
    const char* command_line;
    const char* mode;
  } cases[] = {
      {{&InstallOrvPortal}, "-orv", "orv"},
      {{&InstallQuindoPortal}, "-quindo", "quindo"},
      {{&InstallUbrPortal}, "-ubr", "ubr"},
      {{&InstallUbrPortal}, "game -ubr -x", "ubr"},
      {{&InstallUbrPortal}, "/games/-ubr/x", "stored"},
      {{&InstallUbrPortal}, "-ubrx", "stored"},
      {{&InstallOrvPortal, &InstallQuindoPortal}, "-orv -quindo", "orv"},
      {{&InstallOrvPortal, &InstallUbrPortal}, "-orv -ubr", "ubr"},
      {{&InstallQuindoPortal, &InstallUbrPortal}, "-quindo -ubr", "quindo"},
      {{}, "-orv", "stored"},
  };
  for (const auto& c : cases) {
    // The handlers are added to the board in the order listed.
    for (auto install : c.installs) install();
    Write("systemmode", "stored");
    Write("cmdline", c.command_line);
    EXPECT_EQ(Read("systemmode"), c.mode) << c.command_line;
    EndRun();
  }
}

TEST_F(PortalBridgeTest, CommandLineArgumentsMatchOnlyWhole) {
  // An interval of -1 stands for none, whether the argument is missing, has no value or is only
  // part of a longer word. A value that is not a number gives 0, one too large stops at the
  // int32_t limit, and a negative one is kept. Of several whole arguments the first counts, so the
  // last interval line but one gives 7 and not 5 or 9.
  const struct {
    const char* line;
    int32_t interval;
    bool ubr;
  } cases[] = {
      {"-quindo -com_interval=30", 30, false},
      {"-com_interval 45 -ubr", 45, true},
      {"-ubr\t-com_interval=1", 1, true},
      {"x-com_interval=30 -ubr-x", -1, false},
      {"/a/-ubr/b -com_interval=", -1, false},
      {"-com_interval", -1, false},
      {"-com_interval=x", 0, false},
      {"-com_interval=99999999999", std::numeric_limits<int32_t>::max(), false},
      {"-com_interval=-9", -9, false},
      {"a-com_interval=5 -com_interval=7 -com_interval=9", 7, false},
      {"", -1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommercialIntervalOf(c.line), c.interval) << c.line;
    EXPECT_EQ(HasArgument(c.line, "-ubr"), c.ubr) << c.line;
  }
}

TEST_F(PortalBridgeTest, TheRestartButtonShowsOnceTheCommercialIntervalHasPassed) {
  InstallOrvPortal();
  Write("cmdline", "-orv");
  Host(7);
  // Far longer than the interval used below, so the "0" comes from the missing argument and not
  // from too little time.
  Advance(100000);
  EXPECT_EQ(Read("restartbutton"), "0") << "no -com_interval";
  EndRun();

  StartQuindoGame("-quindo -com_interval=5");
  EXPECT_EQ(Read("restartbutton"), "0");
  Advance(5000);
  EXPECT_EQ(Read("restartbutton"), "0") << "5 s is not past 5";
  // Now 6 seconds have passed, which is more than 5. The same 6 appears as the play time in the
  // score submitted below.
  Advance(1000);
  EXPECT_EQ(Read("restartbutton"), "1");
  Write("restartbutton", "1");
  EXPECT_EQ(Commands(), V{}) << "no score submitted yet";

  Write("level", "3");
  Write("sublevel", "12");
  Write("score", "700");
  // Takes away the broadcast that the score write posted, so that the next comparison starts at
  // the game's end.
  Commands();
  Write("gameover", "1");
  EXPECT_EQ(Commands(), (V{P::QuindoScoreSubmit(700, 6, 3, 12), P::GameEnd()}));
  EXPECT_FALSE(Paused()) << "the Quindo host is never waited for";
  // The same write that posted nothing before now sends the restart, because a score has been
  // submitted in between.
  Write("restartbutton", "1");
  EXPECT_EQ(Commands(), V{P::Restart()});
}

TEST_F(PortalBridgeTest, EachLevelWriteKeepsTheOtherFromTheBoard) {
  StartQuindoGame();
  // The two keys are written one at a time, and each must leave the other's value in place: 4 is
  // still sent after the level changes to 2 and then to a number held at the int32_t limit. No
  // tick passes, so both times are 0.
  Write("sublevel", "4");
  Write("level", "2");
  Write("gameover", "1");
  Write("level", "99999999999");
  Write("gameover", "1");
  EXPECT_EQ(Commands(), (V{P::QuindoScoreSubmit(0, 0, 2, 4), P::GameEnd(),
                           P::QuindoScoreSubmit(0, 0, std::numeric_limits<int32_t>::max(), 4), P::GameEnd()}));
}

TEST_F(PortalBridgeTest, PausingWhileTheHostHoldsTheGameLeavesThePlayClockAlone) {
  StartQuindoGame();
  Advance(2000);
  Host(4);
  Advance(10000);
  // Two pauses now overlap. The host's ends after 10 seconds and the game's own lasts 10 more, and
  // neither may count as play, so the broadcast at the end carries only the first 2 seconds.
  Write("pause", "1");
  EXPECT_EQ(Commands(), V{}) << "the host has paused the game already";
  Host(5);
  EXPECT_EQ(Calls(), V{"arrow"}) << "the game's own pause keeps the platform as it is";
  Advance(10000);
  Write("pause", "0");
  EXPECT_EQ(Commands(), V{P::GamePause(false)});
  Write("score", "1");
  EXPECT_EQ(Commands(), V{P::ScoreBroadcast(1, 2)}) << "only the 2 s before the host pause were played";

  Write("pause", "1");
  Write("pause", "1");
  EXPECT_EQ(Commands(), V{P::GamePause(true)}) << "a change only";
  EXPECT_FALSE(Paused()) << "never waited for in the Quindo mode";
}

// Both portals add a handler to one board. A consumed key stops at the first handler and never
// reaches the recorder, while a passed one reaches both, so a single game over posts its two
// commands twice. Both submits take the Quindo form, although the Orv portal was installed first.
TEST_F(PortalBridgeTest, TheFirstOfTwoPortalHandlersConsumesItsKeysAndBothActOnTheRest) {
  V seen;
  InstallOrvPortal();
  InstallQuindoPortal();
  TGameState::AddHandler(new RecordingHandler(&seen));
  // As a host message the value 7 begins a game, which the score and game over below rely on.
  for (const char* key : {"windowmessage", "loadbroadcast", "sessionready", "mute"}) Write(key, "7");
  EXPECT_EQ(seen, V{}) << "consumed by the first";
  Write("score", "500");
  Commands();
  Write("gameover", "1");
  EXPECT_EQ(seen, (V{"score", "gameover"}));
  EXPECT_EQ(Commands(), (V{P::QuindoScoreSubmit(500, 0, 0, 0), P::GameEnd(), P::QuindoScoreSubmit(500, 0, 0, 0),
                           P::GameEnd()}));
}

TEST_F(PortalBridgeTest, HostMessagesAskTheGameOnceAndUnknownNumbersDoNothing) {
  StartOrvGame();
  // Zero, numbers outside the known range, text and values too large for an int32_t must all end
  // as no message, and none may be cut down to a valid one.
  for (const char* nothing : {"0", "11", "-1", "abc", "99999999999", "-99999999999", ""}) {
    Write("windowmessage", nothing);
  }
  EXPECT_FALSE(Paused());
  EXPECT_FALSE(Board().QueryMuteGame());
  EXPECT_FALSE(Board().QueryRestartMode());
  EXPECT_FALSE(Board().QueryJumpToMenu());
  EXPECT_EQ(Calls(), V{});

  Host(2);
  EXPECT_EQ(sound_.master, 0.0f);
  EXPECT_TRUE(Board().QueryMuteGame());
  Host(3);
  EXPECT_EQ(sound_.master, 0.8f);

  Host(8);
  EXPECT_TRUE(Board().QueryRestartMode());
  // Reading the request clears it, so the game acts on each one once.
  EXPECT_FALSE(Board().QueryRestartMode()) << "taken";
  Host(7);
  EXPECT_TRUE(Board().QueryRestartMode()) << "a new game while one was played";

  // Going to the menu ends play, which silences the sound and makes the next new game a start from
  // the menu, with no restart asked for.
  Host(1);
  EXPECT_TRUE(Board().QueryJumpToMenu());
  EXPECT_FALSE(Board().QueryJumpToMenu());
  EXPECT_EQ(sound_.master, 0.0f) << "at the menu, out of play";
  Host(7);
  EXPECT_FALSE(Board().QueryRestartMode()) << "from the menu";
  EXPECT_EQ(sound_.master, 0.8f);

  // Each of these numbers ends a host pause. The second 4 does not stack: one resume is enough
  // after two pauses.
  for (int resume : {5, 6, 9, 10}) {
    Host(4);
    EXPECT_TRUE(Paused());
    Host(4);
    Host(resume);
    EXPECT_FALSE(Paused()) << resume;
  }
}

TEST_F(PortalBridgeTest, BreaksCountWithinAGame) {
  StartOrvGame();
  // A break pauses the game until the host resumes it, so a 5 follows each of the first two. The
  // new game sets the count back, which makes the third break number 1 again.
  Write("breaknow", "1");
  EXPECT_TRUE(Paused());
  Host(5);
  Write("breaknow", "1");
  Host(5);
  Host(7);
  Write("breaknow", "1");
  Write("gamemode", "classic");
  EXPECT_EQ(Commands(), (V{P::GameBreak(1), P::GameBreak(2), P::GameBreak(1), P::GameReady("classic")}));
}

TEST_F(PortalBridgeTest, TheGamesOwnMuteIsTheBridgesInThePortalModesAndTheBoardsOutside) {
  StartOrvGame();
  Write("mute", "1");
  EXPECT_EQ(sound_.master, 0.0f);
  EXPECT_TRUE(Board().QueryMuteGame());
  Write("mute", "0");
  EXPECT_EQ(sound_.master, 0.8f);
  EndRun();

  // "-ubr" alone: the handler's keys change nothing, and the board mutes.
  InstallUbrPortal();
  Write("cmdline", "-ubr");
  // With only this portal on the command line, the keys that post or pause in the other modes must
  // pass through without effect, and so must the host messages after them.
  for (const char* key : {"loadbroadcast", "sessionready", "breaknow", "gamemode", "gameover"}) Write(key, "1");
  Host(4);
  Host(7);
  Write("score", "1");
  EXPECT_EQ(Commands(), V{});
  EXPECT_FALSE(Paused());
  EXPECT_EQ(Calls(), V{});
  EXPECT_TRUE(platform_.active);
  EXPECT_EQ(sound_.master, 0.8f);
  Write("mute", "1");
  EXPECT_EQ(sound_.master, 0.0f) << "the board's own mute saw the write";
  Write("mute", "0");
  EXPECT_EQ(sound_.master, 0.8f);
}

TEST_F(PortalBridgeTest, WithoutAHostWindowCommandsVanishSilently) {
  host_.channel = nullptr;
  StartOrvGame();
  Write("breaknow", "1");
  EXPECT_TRUE(Paused()) << "the game still waits as it would for a host";
  EXPECT_EQ(LogText().find("Host command"), std::string::npos);
}

// The bridge over a real socket pair whose far end is the host.
class SocketHostTest : public PortalBridgeTest {
 protected:
  void SetUp() override {
    // The base goes first because it installs the fake host, whose channel is replaced at the end
    // of this method.
    PortalBridgeTest::SetUp();
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair_), 0);
    // The smallest send buffer, so that a host that does not read stalls soon.
    const int size = 1;
    setsockopt(pair_[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    // From here the channel works on pair_[0]; the fixture itself closes only the far end.
    channel_ = TSocketHostChannel::Open(pair_[0]);
    ASSERT_NE(channel_, nullptr);
    host_.channel = channel_.get();
  }
  void TearDown() override {
    // The base takes the portal host away first, so nothing can reach the channel through it once
    // the channel is gone.
    PortalBridgeTest::TearDown();
    channel_.reset();
    // A test that closes the far end itself sets it to -1, which prevents a second close of a
    // number that may by then belong to another file.
    if (pair_[1] >= 0) close(pair_[1]);
  }
  // Everything the host can read now, then what the game writes on.
  std::string HostReadsAll() {
    std::string bytes;
    for (;;) {
      char buffer[4096];
      const ssize_t n = recv(pair_[1], buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        bytes.append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (channel_->PendingBytes() == 0) return bytes;
      channel_->FlushPostedFrames();
    }
  }
  // The commands in a stream of pieces, as the host reads them.
  static V CommandsIn(const std::string& bytes) {
    EXPECT_EQ(bytes.size() % kHostFrameSize, 0u);
    V commands;
    std::string text;
    for (size_t at = 0; at + kHostFrameSize <= bytes.size(); at += kHostFrameSize) {
      const std::string piece = bytes.substr(at, kHostFrameSize);
      const size_t nul = piece.find('\0');
      text += piece.substr(0, nul);
      if (nul == std::string::npos) continue;
      commands.push_back(text);
      text.clear();
    }
    EXPECT_EQ(text, "") << "a command cut short";
    return commands;
  }
  size_t LogLines(const std::string& part) const {
    std::istringstream log(LogText());
    size_t count = 0;
    // Counts lines and not matches, so a line that holds the text twice still counts once.
    for (std::string line; std::getline(log, line);) count += line.find(part) != std::string::npos;
    return count;
  }

  int pair_[2] = {-1, -1};
  std::unique_ptr<TSocketHostChannel> channel_;
};

int g_broken_pipes = 0;
void CountBrokenPipe(int) { ++g_broken_pipes; }

TEST_F(SocketHostTest, AHostThatHasGoneRaisesNoSignalAndTracesNothing) {
  // By default SIGPIPE would end the test program. Counting it instead lets the test go on and
  // show that writing to the closed socket raised none.
  struct sigaction counting = {};
  counting.sa_handler = &CountBrokenPipe;
  struct sigaction saved = {};
  ASSERT_EQ(sigaction(SIGPIPE, &counting, &saved), 0);
  g_broken_pipes = 0;
  close(pair_[1]);
  pair_[1] = -1;
  StartOrvGame();
  for (int i = 0; i < 50; ++i) Write("breaknow", "1");
  Write("gameover", "1");
  // Put back before the checks, so later tests run with the earlier handling whatever the outcome
  // here.
  sigaction(SIGPIPE, &saved, nullptr);
  EXPECT_EQ(g_broken_pipes, 0);
  EXPECT_TRUE(channel_->IsLost());
  EXPECT_EQ(LogLines("Host command"), 0u);
}

// A host that does not read never holds the game (every call returns with
// the socket full), and what it gets is whole commands in order.
TEST_F(SocketHostTest, AStalledHostGetsWholeCommandsInOrderAndTheRestIsDroppedWhole) {
  StartOrvGame();
  constexpr int kBreaks = 3000;
  for (int i = 0; i < kBreaks; ++i) Write("breaknow", "1");
  EXPECT_LE(channel_->PendingBytes(), kHostPostQueueBytes);
  // A command is dropped only when the queue cannot take it whole, so a full queue may still have
  // a little space left. The last break command is 55 characters, which allows a gap of 110 bytes.
  EXPECT_GT(channel_->PendingBytes(), kHostPostQueueBytes - 2 * P::GameBreak(kBreaks).size()) << "it filled up";
  const V received = CommandsIn(HostReadsAll());
  ASSERT_GT(received.size(), 2u);
  EXPECT_EQ(received[0], P::LoadBroadcast(100));
  EXPECT_EQ(received[1], P::SessionReady());
  // The first two commands come from StartOrvGame and the breaks follow. Their numbers must run
  // from 1 without a gap: what was lost is the tail, not something from the middle.
  const int delivered = static_cast<int>(received.size()) - 2;
  for (int i = 0; i < delivered; ++i) ASSERT_EQ(received[2 + i], P::GameBreak(i + 1)) << i;
  EXPECT_LT(delivered, kBreaks) << "the host stalled";
  EXPECT_EQ(LogLines("Host commands dropped"), 1u) << "one line for the stall, not one a command";

  Write("breaknow", "1");
  // The breaks that were dropped still counted in the game, so the next one to arrive is 3001.
  EXPECT_EQ(CommandsIn(HostReadsAll()), V{P::GameBreak(kBreaks + 1)}) << "a host that reads again gets what follows";
  for (int i = 0; i < kBreaks; ++i) Write("breaknow", "1");
  // Draining the queue ended the first stall, so filling it again is a new one and gets its own
  // line.
  EXPECT_EQ(LogLines("Host commands dropped"), 2u) << "a second stall";
}

}  // namespace
