// The portal modes inside a running engine: the handlers the command line
// installs, ahead of the plug-ins, and the host's greeting through the pump.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/host_paused_time.h"
#include "engine/startup/host_command_protocol.h"
#include "engine/startup/tests/engine/engine_test_support.h"
#include "engine/startup/tests/host_command_text.h"

namespace engine_test {
namespace {

using P = HostCommandProtocol;
using Lines = std::vector<std::string>;

// The tests queue host frames or pick options before Run, drive the pump or the game's board from
// the main routine, and then compare what the host was posted. The host descriptor 7 set in SetUp
// matches the -wnd=7 that each Run passes. Frames must be queued in advance, because a test is
// busy inside GetEvent while the pump waits for them.
class PortalTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UseProjectAssets();
    native_.host_fd = 7;
  }
  // The commands the host has read.
  Lines Commands() const {
    // Gives one text for each post, however many frames it has, so a test can compare with what
    // the HostCommandProtocol builders return.
    Lines texts;
    for (const std::vector<THostFrame>& post : native_.host.posts) texts.push_back(HostCommandText(post));
    return texts;
  }
  bool WindowWasAsked(const std::string& call) const {
    const Lines& calls = native_.window.calls;
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

TEST_F(PortalTest, APortalHandlerAndAPlugInSeeWritesInListOrder) {
  const std::string plugin_log = folder_.Path() + "/plugin.log";
  // The variable and the module must be in place before Run, since the plug-in is loaded and
  // writes its first lines during start-up.
  SetEnvironment("KESTRANE_TEST_PLUGIN_LOG", plugin_log);
  InstallModule("r.qmmod.so", "r.qmmod.so");
  ASSERT_EQ(Run({"-wnd=7", "-orv"}, [&](TPlatform*, const TString&) {
              TGameState* board = TGameState::Instance();
              board->SetState("windowmessage", "7");
              board->SetState("score", "1200");
              board->SetState("gameover", "1");
            }),
            0);
  EXPECT_EQ(ReadFile(plugin_log),
            "create r\nset r cmdline\nset r commondatadir\nset r userdatadir\nset r score\nset r gameover\ndestroy r\n")
      << "the host's message is consumed first; the score and the game's end reach both";
  // One score write makes two posts, the broadcast and the submission, and the game's end makes
  // the third; the host's message makes none.
  EXPECT_EQ(Commands(), (Lines{P::ScoreBroadcast(1200, 0), P::ScoreSubmit(1200, 0), P::GameEnd()}));
}

TEST_F(PortalTest, TheHostsGreetingHoldsThePumpUntilTheHostResumes) {
  native_.host.incoming.push_back(THostFrame{5, 0});
  ASSERT_EQ(Run({"-wnd=7", "-orv"}, [&](TPlatform* platform, const TString&) {
              // Read before the pump so the difference covers one GetEvent: its waits come to 502,
              // of which 501 count as the host's pause and 1 as engine time.
              const uint32_t engine_time = TPlatform::GetTimer();
              TEvent event;
              platform->GetEvent(event);
              EXPECT_EQ(Commands(), (Lines{P::LoadBroadcast(100), P::SessionReady()}));
              EXPECT_TRUE(WindowWasAsked("ShowArrowCursor"));
              EXPECT_TRUE(native_.host.incoming.empty()) << "the resume was read while paused";
              EXPECT_EQ(GetHostPausedTime(), 500u + 1u) << "the greeting's wait and one paused turn";
              EXPECT_EQ(TPlatform::GetTimer() - engine_time, 1u) << "the idle pass's wait, not the host's pause";
            }),
            0);
  EXPECT_EQ(GetHostPausedTime(), 0u) << "the run's end resets it";
}

TEST_F(PortalTest, UnderAHostPageTheHostsPauseLetsTheMouseGo) {
  native_.host.incoming.push_back(THostFrame{4, 0});
  native_.host.incoming.push_back(THostFrame{5, 0});
  ASSERT_EQ(Run({"-wnd=7", "-pq=1"}, [&](TPlatform* platform, const TString&) {
              TEvent event;
              platform->GetEvent(event);
              platform->GetEvent(event);
              EXPECT_TRUE(native_.host.incoming.empty());
              const Lines& calls = native_.window.calls;
              // The second search starts from the release, so the arrow must be shown after the
              // capture is let go.
              const auto release = std::find(calls.begin(), calls.end(), "ReleaseCapture");
              ASSERT_NE(release, calls.end());
              EXPECT_NE(std::find(release, calls.end(), "ShowArrowCursor"), calls.end());
            }),
            0);
  EXPECT_EQ(Commands(), Lines{}) << "the host page takes no commands";
}

}  // namespace
}  // namespace engine_test
