// The platform facade's operations inside a running engine, over the fake
// native layer and the recording stand-ins.
#include <algorithm>

#include "engine/foundation/sound_volume.h"
#include "engine/render/renderer.h"
#include "engine/startup/screen.h"
#include "engine/startup/tests/engine/engine_test_support.h"
#include "engine/windows/window_manager.h"

namespace engine_test {
namespace {

using Lines = std::vector<std::string>;

// Each test hands Run a lambda that EngineMain calls as the game's main routine, so checks on the
// live platform sit inside it and checks on shutdown come after Run returns. Mark brackets a step,
// and Since then gives the exact seam calls that step made. An ASSERT inside a lambda leaves just
// the lambda, so the engine still shuts down and the rest of the test still runs.
class PlatformOperationsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UseProjectAssets();
  }
  // The trace from the line after the last "mark" on.
  Lines Since(const std::string& mark) {
    // The reverse search finds the latest mark, and base() of that iterator is the element after
    // it, so the mark is left out: a trace of a, set, b, c gives b, c. An unknown mark gives the
    // whole trace.
    auto it = std::find(Trace().rbegin(), Trace().rend(), mark);
    return it == Trace().rend() ? Trace() : Lines(it.base(), Trace().end());
  }
  void Mark(const std::string& mark) { Record(&log_, mark); }
  static TEvent Next(TPlatform* platform) {
    TEvent event;
    platform->GetEvent(event);
    return event;
  }
};

TEST_F(PlatformOperationsTest, TheFirstSetDisplayMakesTheRootScreen) {
  ASSERT_EQ(Run({}, [&](TPlatform* platform, const TString&) {
              // A lit back buffer shows where the root window's clear lands.
              TRenderer::Instance()->FillRect(TRect{0, 0, 800, 600}, TVec4{1.0f, 1.0f, 1.0f, 1.0f});
              display_->Clear();
              Mark("set");
              EXPECT_TRUE(platform->SetDisplay(800, 600, false));
              TWindowManager* manager = platform->GetWindowManager();
              TModalWindow* root = manager->GetRootWindow();
              ASSERT_NE(root, nullptr);
              EXPECT_STREQ(root->GetClassName(), "TScreen");
              EXPECT_STREQ(root->GetName().CStr(), kScreenWindowName);
              EXPECT_EQ(manager->GetTopModal(), root);
              EXPECT_EQ(root->GetWidth(), 800);
              EXPECT_EQ(root->GetHeight(), 600);
              // The whole list is compared, so order counts: the font rasteriser and the cursors
              // come after the display is set and before AfterSetDisplay. The second SetDisplay
              // below has no rasteriser or texture line, since the first call made both.
              EXPECT_EQ(Since("set"), (Lines{"display SetDisplay 800x600 windowed", "CreateFontRasteriser",
                                             "GetSimpleTexture __systemcursor__.png", "display cursor normal none 6,3",
                                             "display cursor secondary none 0,0", "display AfterSetDisplay"}));
              EXPECT_EQ(display_->platform.dx.script.Count("Blt back fill"), 1) << "the root window is cleared once";
              // Two opposite corners and the centre stand for the 800 x 600 area. The mask drops
              // the top byte, so the colour alone is compared; the white fill would give
              // 0x00FFFFFF.
              for (TPoint p : {TPoint{0, 0}, TPoint{799, 599}, TPoint{400, 300}})
                EXPECT_EQ(display_->Pixel(p.x, p.y) & 0x00FFFFFFu, 0u) << p.x << "," << p.y;
              display_->Clear();

              Mark("again");
              EXPECT_TRUE(platform->SetDisplay(1024, 768, true));
              EXPECT_EQ(root->GetWidth(), 800) << "later calls do not resize the root";
              EXPECT_EQ(display_->platform.dx.script.Count("Blt back fill"), 0) << "nor clear it";
              EXPECT_EQ(manager->GetRootWindow(), root);
              EXPECT_EQ(TRenderer::Instance()->GetClipRect(), (TRect{0, 0, 1024, 768}));
              EXPECT_EQ(Since("again"), (Lines{"display SetDisplay 1024x768 full screen", "display cursor normal none 6,3",
                                               "display cursor secondary none 0,0", "display AfterSetDisplay"}));
              TDisplayMode mode = platform->GetDisplayMode();
              EXPECT_EQ(mode.width, 1024);
              EXPECT_TRUE(mode.full_screen);
              EXPECT_TRUE(platform->IsFullScreen());

              // The pump: the first call tells a host the game has loaded,
              // then the display's change is reported.
              EXPECT_EQ(Next(platform).type, kEventDisplayChanged);
              EXPECT_STREQ(TGameState::Instance()->GetState("sessionready").CStr(), "0");
              // Two SetDisplay calls led to one display event, so this call is already idle.
              EXPECT_EQ(Next(platform).type, kEventIdle);
            }),
            0);
  EXPECT_NE(std::find(Trace().begin(), Trace().end(), "DeleteFontRasteriser"), Trace().end());
}

TEST_F(PlatformOperationsTest, UnderAHostPageTheHostDecidesOnFullScreen) {
  native_.host_fd = 7;
  ASSERT_EQ(Run({"-wnd=7", "-pq=1", "-host=browser"}, [&](TPlatform* platform, const TString&) {
              Mark("set");
              platform->SetDisplay(800, 600, true);
              EXPECT_EQ(Since("set").front(), "display SetDisplay 800x600 windowed in host");
              ASSERT_EQ(native_.host.sent.size(), 1u);
              EXPECT_EQ(native_.host.sent[0].word0, 1u);
              EXPECT_TRUE(platform->GetDisplayMode().full_screen) << "as last asked of the host";
              EXPECT_TRUE(platform->IsFullScreen());

              Mark("url");
              EXPECT_TRUE(platform->OpenURL("https://example.org/"));
              // The window is minimised before the launcher is made, and the launcher's name comes
              // from -host=; a run without that option makes the desktop one instead.
              EXPECT_EQ(Since("url"), (Lines{"window Minimize", "CreateUrlLauncher browser"}));

              Mark("windowed");
              EXPECT_TRUE(platform->SetFullScreen(false));
              EXPECT_EQ(Since("windowed"), (Lines{"display SetFullscreen 0"}));
              // Here the display does get the call, and the host gets a frame with 0 as well;
              // back() picks the newest frame because the one from SetDisplay is still in the
              // list.
              EXPECT_EQ(native_.host.sent.back().word0, 0u);
              EXPECT_FALSE(platform->IsFullScreen());
              EXPECT_TRUE(platform->SetFullScreen(true)) << "the host's answer, whatever the display does";
            }),
            0);
  EXPECT_EQ(native_.urls.opened, (std::vector<std::string>{"https://example.org/"}));
}

TEST_F(PlatformOperationsTest, WebPagesClipboardAndTitle) {
  ASSERT_EQ(Run({}, [&](TPlatform* platform, const TString&) {
              EXPECT_TRUE(platform->OpenURL("http://example.org/a"));
              EXPECT_FALSE(platform->OpenURL("file:///etc/passwd")) << "only web addresses";
              EXPECT_TRUE(platform->OpenURL("https://example.org/b"));
              // Two addresses have been opened by now but the launcher was created once: the first
              // OpenURL makes it and the later one reuses it.
              EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "CreateUrlLauncher <desktop>"), 1);

              // The two escaped bytes are one UTF-8 letter, which must survive the round trip. A
              // hex escape runs on over hex digits, so the text after it must not begin with one,
              // as l does not.
              EXPECT_TRUE(platform->StringToClipboard("h\xc3\xa9llo"));
              EXPECT_STREQ(platform->ClipboardToString().CStr(), "h\xc3\xa9llo");
              native_.clipboard.unavailable = true;
              EXPECT_FALSE(platform->StringToClipboard("x"));
              EXPECT_TRUE(platform->ClipboardToString().IsEmpty());

              platform->SetWindowTitle("Kestrane");
              EXPECT_EQ(Trace().back(), "window SetTitle Kestrane");
              EXPECT_TRUE(platform->IsForegroundWindow());
              native_.window.focused = false;
              EXPECT_FALSE(platform->IsForegroundWindow());
            }),
            0);
  EXPECT_EQ(native_.urls.opened, (std::vector<std::string>{"http://example.org/a", "https://example.org/b"}));
}

TEST_F(PlatformOperationsTest, AnInactiveApplicationKeepsANewCursorForLater) {
  ASSERT_EQ(Run({}, [&](TPlatform* platform, const TString&) {
              Mark("inactive");
              platform->SetActive(false);
              platform->SetActive(false);
              platform->SetCursor(nullptr, 1, 1, false);
              platform->SetCursor(nullptr, 2, 3, true);
              platform->SetActive(true);
              platform->SetCursor(nullptr, 1, 1, false);
              // Repeating SetActive(false) records nothing new. While inactive, the secondary
              // cursor goes to the display at once with its 2,3, but the normal one waits until
              // after ApplicationActive 1. It then appears once, as the system cursor at 6,3,
              // because a null texture stands for that cursor and the asked 1,1 is dropped.
              EXPECT_EQ(Since("inactive"),
                        (Lines{"display ApplicationActive 0", "display cursor secondary none 2,3",
                               "display ApplicationActive 1", "GetSimpleTexture __systemcursor__.png",
                               "display cursor normal none 6,3"}));
            }),
            0);
}

TEST_F(PlatformOperationsTest, ThePumpReachesTheEngineThroughThePlatform) {
  native_.host_fd = 7;
  ASSERT_EQ(Run({"-wnd=7"}, [&](TPlatform* platform, const TString&) {
              platform->SetDisplay(800, 600, false);
              EXPECT_EQ(Next(platform).type, kEventDisplayChanged);
              EXPECT_EQ(native_.now, 100500u) << "the first call's wait, on the native clock";
              EXPECT_EQ(Next(platform).type, kEventIdle);

              native_.host.incoming.push_back(THostFrame{42, 0});
              // A frame can end the call without an event for the game: its 42 goes to the board
              // as text and the type is kEventNone.
              EXPECT_EQ(Next(platform).type, kEventNone);
              EXPECT_STREQ(TGameState::Instance()->GetState("windowmessage").CStr(), "42");

              Mark("focus");
              TNativeEvent lost;
              lost.kind = TNativeEventKind::kActivateApp;
              lost.active = false;
              native_.events.Push(lost);
              TNativeEvent close;
              close.kind = TNativeEventKind::kClose;
              native_.events.Push(close);
              // The first call takes both native events in and returns idle; the engine's events
              // then come out one for each call. The focus loss becomes two kEventActivate events,
              // so two native events take three more calls.
              EXPECT_EQ(Next(platform).type, kEventIdle) << "taken as the window system delivers them";
              TEvent event = Next(platform);
              EXPECT_EQ(event.type, kEventActivate);
              EXPECT_EQ(event.param, 0);
              EXPECT_EQ(Next(platform).type, kEventActivate);
              EXPECT_EQ(Next(platform).type, kEventClose);
              EXPECT_EQ(Since("focus"), (Lines{"sound PauseAll 0", "sound PauseAll 0", "display WindowDeactivated"}));

              platform->PostQuitMessage(0);
              EXPECT_EQ(Next(platform).type, kEventQuit);
              native_.host.lost = true;
              EXPECT_EQ(Next(platform).type, kEventQuit) << "a host that hangs up ends the game";
              EXPECT_EQ(Next(platform).type, kEventIdle) << "once";
            }),
            0);
}

TEST_F(PlatformOperationsTest, ASecondStartRaisesTheWindowAtTheNextIdle) {
  ASSERT_EQ(Run({}, [&](TPlatform* platform, const TString&) {
              // Uses up the pump's first call, which does extra work and has its own wait, so the
              // request below meets an ordinary idle pass.
              Next(platform);
              native_.raise_requests.pending = 1;
              native_.now += 1000;
              EXPECT_EQ(Next(platform).type, kEventIdle);
              EXPECT_EQ(Trace().back(), "window Raise");
            }),
            0);
}

TEST_F(PlatformOperationsTest, ASoundManagerThatCannotStartStays) {
  subsystems_.sound_starts = false;
  ASSERT_EQ(Run({}, [&](TPlatform* platform, const TString&) {
              EXPECT_NE(std::find(Trace().begin(), Trace().end(), "sound Start failed"), Trace().end());
              TSoundVolume* sound = platform->GetSoundManager();
              ASSERT_NE(sound, nullptr);
              sound->SetMasterVolume(0.5f);
              TGameState::Instance()->SetState("mute", "1");
              // Muting turns the reading to 0 without losing the master volume, so clearing mute
              // brings back 0.5, a value a float holds exactly.
              EXPECT_EQ(sound->GetGroupVolume(-1), 0.0f) << "the board mutes through it";
              TGameState::Instance()->SetState("mute", "0");
              EXPECT_EQ(sound->GetGroupVolume(-1), 0.5f);
            }),
            0);
}

}  // namespace
}  // namespace engine_test
