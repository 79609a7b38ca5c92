// TDxDisplayHandler's display side on the fake: SetDisplay's checks,
// traces, boxes, exits and fallbacks; SetFullscreen; Restore; exhausted
// video memory and "common:display.xml".
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/render/tests/display_test_support.h"

namespace {

using Boxes = std::vector<std::string>;

// The expected box texts are compared whole with what the fake window recorded, so a change of one
// character in the handler's message fails the cases that list it.
constexpr const char* kBoxFullScreenFailed =
    "Failed to initialize full screen mode. Your video card is not supported. Trying to run in a window.";
constexpr const char* kBoxWindowedFailed = "Failed to initialize windowed mode. Trying full screen.";
constexpr const char* kBoxFallbackFailed =
    "Failed to initialize window. Please try running the game again. If that doesn't help, try changing the screen "
    "resolution and color depth. If that fails, then your video card does not support this game.";
constexpr const char* kBoxNoDisplay =
    "Sorry, but this product isn't compatible with your display. Try using a different display (for instance, the "
    "main display in your laptop), if you have the option.";

// Shared by the decision table, the single tests below and, through RestoreTest, the restore
// tests.
class SetDisplayTest : public DisplayTest {
 public:
  // Returns the texts in the order the boxes were shown. Nothing here clears the record, so the
  // list covers the whole test so far.
  Boxes BoxTexts() const {
    Boxes out;
    for (const auto& b : host.dx.window.boxes) out.push_back(b.text);
    return out;
  }
};

// One row of the decision table: a change to the fake machine, one SetDisplay call for 800 x 600,
// and what must come of it.
struct SetDisplayCase {
  const char* name;
  // Runs before SetDisplay and may be null. It gets the fixture as well as the host because some
  // rows change the handler's own data, which is reached through Handler().
  std::function<void(SetDisplayTest&, FakeDisplayHost&)> setup;
  bool full_screen_request;
  // Each text needs to be just a part of a trace line, unlike the boxes, which must match whole.
  std::vector<std::string> traces;  // each traced, in this order
  Boxes boxes;
  // The number is part of the match, so a row tells an exit with -1 from an exit with 0.
  std::vector<std::string> quits;  // "PostQuitMessage n" entries
  bool valid;
  // Rows with valid false fill this with false, and the test does not look at it.
  bool full_screen;  // when valid
};

// The table is a static inside a function because INSTANTIATE_TEST_SUITE_P asks for its size while
// globals are still being initialized. It is built on the first call, whatever the order of that
// initialization.
const std::vector<SetDisplayCase>& SetDisplayCases() {
  // Fields are positional: name, setup, request, traces, boxes, quits, valid, full_screen. The
  // requested mode and the resulting mode differ in many rows, which is the point of them: the 800
  // x 600 desktop row asks for a window (false) and ends valid in full screen (true, true).
  static const std::vector<SetDisplayCase> cases = {
      {"a window on a large desktop", nullptr, false, {}, {}, {}, true, false},
      {"full screen", nullptr, true, {"Created screen at 32 bpp."}, {}, {}, true, true},
      {"a palette desktop goes full screen without a box",
       [](SetDisplayTest&, FakeDisplayHost& h) { h.dx.window.desktop.palette_size = 256; }, false,
       {"SetDisplay Forcing Fullscreen (PALLETTED)"}, {}, {}, true, true},
      {"an 800 x 600 desktop is too small for the framed window",
       [](SetDisplayTest&, FakeDisplayHost& h) { h.dx.window.desktop = DxDesktopInfo{800, 600, -1, 60}; }, false,
       {"SetDisplay Forcing Fullscreen (SMALL)"}, {}, {}, true, true},
      {"low-memory video forces 16-bit full screen",
       [](SetDisplayTest& t, FakeDisplayHost&) { t.Handler()->Data().low_memory_video = true; }, false,
       {"SetDisplay Forcing Fullscreen (MEMORY)", "Created screen at 16 bpp."}, {}, {}, true, true},
      {"low-memory video under -pq= ends the program",
       [](SetDisplayTest& t, FakeDisplayHost& h) {
         // The same low-memory flag without pq_mode forces 16-bit full screen in the row above.
         // With it there is no such way out, so a box and an exit follow.
         h.pq_mode = true;
         t.Handler()->Data().low_memory_video = true;
       },
       false, {},
       {"You cannot run this application at your current screen resolution or bit depth (out of memory). Change "
        "your display settings and run again. Closing other applications might also help."},
       {"PostQuitMessage -1"}, false, false},
      {"the portal never goes full screen",
       [](SetDisplayTest&, FakeDisplayHost& h) { h.quindo = true; }, true, {}, {}, {}, true, false},
      {"an inactive window waits",
       [](SetDisplayTest&, FakeDisplayHost& h) { h.window_active = false; }, false, {}, {}, {}, false, false},
      {"an inactive application waits once activation was seen",
       [](SetDisplayTest&, FakeDisplayHost& h) {
         // Both flags are set together: the row is about an application that was active once and
         // is not now. SetDisplay then leaves the display invalid without a box, a trace to check
         // or an exit.
         h.seen_activation = true;
         h.app_active = false;
       },
       false, {}, {}, {}, false, false},
      {"a lost host ends the program",
       [](SetDisplayTest&, FakeDisplayHost& h) {
         // Here the host window is configured but no longer alive. The exit is traced and shows no
         // box.
         h.embedded = true;
         h.host_window = true;
         h.host_alive = false;
       },
       false, {"Error: mExternalWindowParent is lost, exiting!"}, {}, {"PostQuitMessage -1"}, false, false},
      {"a palette desktop with a host ends the program",
       [](SetDisplayTest&, FakeDisplayHost& h) {
         // The same palette desktop without a host window is answered by forcing full screen. With
         // a host window the result is a box and exit code -1.
         h.host_window = true;
         h.dx.window.desktop.palette_size = 256;
       },
       false, {},
       {"You cannot run this application when your video mode is 8 bits or less. Change your display settings and "
        "run again."},
       {"PostQuitMessage -1"}, false, false},
      {"a small desktop with a host ends the program",
       [](SetDisplayTest&, FakeDisplayHost& h) {
         // Counterpart of the small desktop row above: the size is the same 800 x 600, but with a
         // host window full screen is not forced and the program ends.
         h.host_window = true;
         h.dx.window.desktop = DxDesktopInfo{800, 600, -1, 60};
       },
       false, {},
       {"You cannot run this application at your current screen resolution. Change your display settings and run "
        "again."},
       {"PostQuitMessage -1"}, false, false},
      {"a 16-colour desktop is fatal",
       [](SetDisplayTest&, FakeDisplayHost& h) { h.dx.window.desktop.palette_size = 16; }, false,
       {"SetDisplay Forcing Fullscreen (PALLETTED)"},
       {"DirectX requires that you have your screen set to 256 color mode or higher for any DirectX application to "
        "run. Please go to your control panel and select 256 color mode or install new video drivers to run this "
        "game. Exiting."},
       {"PostQuitMessage -1"}, false, false},
      {"a failed window tries full screen after its box",
       [](SetDisplayTest&, FakeDisplayHost& h) { h.dx.script.Fail("CreateSurface.back", DDERR_GENERIC, 1); }, false,
       {}, {kBoxWindowedFailed}, {}, true, true},
      {"a failed full screen tries a window before its box",
       [](SetDisplayTest&, FakeDisplayHost& h) { h.dx.script.Fail("SetDisplayMode", DDERR_GENERIC, -1); }, true,
       {"Failed to create screen at 32 bpp.", "Failed to create a DirectDraw device after trying all GUIDs"},
       {kBoxNoDisplay, kBoxFullScreenFailed}, {}, true, false},
      {"both failing is fatal",
       [](SetDisplayTest&, FakeDisplayHost& h) {
         // The last argument of Fail is how often the call fails: -1 means always, 1 means the
         // first time. Failing the mode change blocks full screen and failing the back surface
         // blocks a window, so neither the request nor its fallback can succeed. The fallback runs
         // before the box for the first failure, which is why kBoxFallbackFailed is listed ahead
         // of kBoxFullScreenFailed.
         h.dx.script.Fail("SetDisplayMode", DDERR_GENERIC, -1);
         h.dx.script.Fail("CreateSurface.back", DDERR_GENERIC, -1);
       },
       true, {"Failed to create a DirectDraw device after trying all GUIDs", "ERROR FALLBACK FAILED"},
       {kBoxNoDisplay, kBoxFallbackFailed, kBoxFullScreenFailed}, {"PostQuitMessage 0"}, false, false},
      {"a window without video memory switches to full screen",
       [](SetDisplayTest&, FakeDisplayHost& h) {
         // The same call failing once with DDERR_GENERIC gives kBoxWindowedFailed. This result
         // code has a box of its own, and both end in full screen.
         h.dx.script.Fail("CreateSurface.back", DDERR_OUTOFVIDEOMEMORY, 1);
       },
       false, {"DX Error:  (0x8876017c)"},
       {"Cannot run in a window: Insufficient video memory. Switching to full screen."}, {}, true, true},
      {"a portal window that cannot be had is fatal after one fallback",
       [](SetDisplayTest&, FakeDisplayHost& h) {
         // The portal stays in a window even when full screen is requested, so the fallback has no
         // other mode to turn to. One box and one exit show that it is not tried over and over.
         h.quindo = true;
         h.pq_mode = true;  // no early check of the desktop's size
         h.dx.window.desktop = DxDesktopInfo{800, 600, -1, 60};
       },
       false, {"ERROR FALLBACK FAILED"}, {kBoxFallbackFailed}, {"PostQuitMessage 0"}, false, false},
      {"a background failure marks DirectX broken",
       [](SetDisplayTest&, FakeDisplayHost& h) {
         // The back surface fails every time, as in the row where both modes fail, but in the
         // background that must not bother the user: no box and no exit, just the broken mark.
         h.foreground = false;
         h.dx.script.Fail("CreateSurface.back", DDERR_GENERIC, -1);
       },
       false, {"SetDisplay marking DirectX Broken: ACTIVE, BACKGROUND"}, {}, {}, false, false},
  };
  return cases;
}

// The parameter is an index into SetDisplayCases(), not the row itself.
class SetDisplayTableTest : public SetDisplayTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(SetDisplayTableTest, DecisionTable) {
  const SetDisplayCase& c = SetDisplayCases()[GetParam()];
  SCOPED_TRACE(c.name);
  {
    // The setup has to come first, since SetDisplay reads the fake desktop and flags while it
    // decides.
    if (c.setup) c.setup(*this, host);
    Handler()->SetDisplay(800, 600, c.full_screen_request, false, false, false);
    // Index of the line where the last text was found. It is kept as a number because Trace()
    // reads the log afresh each round and iterators into the old vector would be gone.
    int from = 0;
    for (const std::string& t : c.traces) {
      auto lines = Trace();
      auto it = std::find_if(lines.begin() + from, lines.end(),
                             [&](const std::string& l) { return l.find(t) != std::string::npos; });
      EXPECT_NE(lines.end(), it) << "missing or out of order: " << t;
      // The search resumes at the matched line itself, not after it, so two texts may match one
      // line. If a text is missing, the index stays put and the remaining texts are still checked.
      if (it != lines.end()) from = static_cast<int>(it - lines.begin());
    }
    // Compares number, order and wording, so a row with an empty list also proves that no box
    // appeared.
    EXPECT_EQ(c.boxes, BoxTexts());
    std::vector<std::string> quits;
    // The host records its calls as strings. rfind with position 0 matches at the start alone,
    // which makes it a prefix test.
    for (const auto& e : host.calls)
      if (e.rfind("PostQuitMessage", 0) == 0) quits.push_back(e);
    EXPECT_EQ(c.quits, quits);
    EXPECT_EQ(c.valid, Data().display_valid);
    // A valid display must agree with itself: the handler and the fake window report the same
    // mode, and the broken mark is clear both in memory and in the configuration.
    if (c.valid) {
      EXPECT_EQ(c.full_screen, Handler()->IsFullscreen());
      EXPECT_EQ(c.full_screen, host.dx.window.full_screen);
      EXPECT_FALSE(Data().directx_broken);
      EXPECT_EQ("0", std::string(GetConfig("dxbroken").CStr()));
    }
  }
}

// The range follows the table's size, so a new row is tested without further changes.
INSTANTIATE_TEST_SUITE_P(Cases, SetDisplayTableTest, ::testing::Range<size_t>(0, SetDisplayCases().size()));

// Fixes the order of a rebuild: textures are released, the display is rebuilt, the built-in cursor
// is installed, then textures and restore tasks run on the new device.
TEST_F(SetDisplayTest, ReleasesBeforeTheRebuildAndRestoresAfter) {
  // Made before the first SetDisplay, so the surface checked below can come from the restore step.
  auto texture = host.MakeTexture(kTextureRenderTarget);
  OpenWindow();
  // Position of the first such call in the host's record; a smaller number means it came earlier.
  auto order = [&](const std::string& entry) {
    return std::find(host.calls.begin(), host.calls.end(), entry) - host.calls.begin();
  };
  EXPECT_LT(order("ReleaseAll"), order("SetDisplayRebuilt"));
  EXPECT_LT(order("SetDisplayRebuilt"), order("InstallBuiltInCursor"));
  EXPECT_LT(order("InstallBuiltInCursor"), order("RestoreAll"));
  EXPECT_LT(order("RestoreAll"), order("RunRestoreTasks"));
  EXPECT_EQ(1, host.Count("InstallBuiltInCursor"));
  // SetUp cleared the configuration, so this value was written since then.
  EXPECT_EQ("60", std::string(GetConfig("monitorfrequency").CStr()));
  EXPECT_EQ(32, Data().display_bit_depth);
  // The render target got its surface back from the restore.
  EXPECT_NE(nullptr, DxData(texture)->Surface());

  // The same mode again only marks the display valid.
  host.calls.clear();
  // Cleared by hand so that the next call has something to set. The size and mode are unchanged,
  // and ReleaseAll must stay at zero.
  Data().display_valid = false;
  OpenWindow();
  EXPECT_TRUE(Data().display_valid);
  EXPECT_EQ(0, host.Count("ReleaseAll"));
  // Forced, it is rebuilt; the built-in cursor is installed only once.
  Handler()->SetDisplay(800, 600, false, true, false, false);
  // The unforced call above left this count at zero, so the one release belongs to the forced
  // call.
  EXPECT_EQ(1, host.Count("ReleaseAll"));
  EXPECT_EQ(0, host.Count("InstallBuiltInCursor"));
}

// A SetDisplay that arrives while another is running must not change anything: it sleeps and
// returns, and the outer call finishes with its own size.
TEST_F(SetDisplayTest, ReentryOnlySleeps) {
  int inner = 0;
  // The hook calls back into SetDisplay from within the release. The counter lets just the first
  // release do so, as later ones would otherwise nest again.
  host.on_release = [&] {
    if (inner++ == 0) Handler()->SetDisplay(640, 480, true, true, false, false);
  };
  OpenWindow();
  EXPECT_EQ(1, host.Count("Sleep 50"));
  EXPECT_TRUE(Data().display_valid);
  // 800 is the outer request; 640 here would mean that the nested call had taken effect.
  EXPECT_EQ(800, RectWidth(Data().surface_rect));
  // The guard must be down again at the end, or each later SetDisplay would merely sleep.
  EXPECT_FALSE(Data().in_set_display);
}

// A refused hint costs the user antialiasing but not the display: both options go back to "0" and
// the window opens without a box.
TEST_F(SetDisplayTest, HintAntialiasIsDroppedWhenTheDeviceRefusesIt) {
  host.dx.config.refuse_hint_antialias = true;
  Renderer()->SetOption("antialias", "1");
  Renderer()->SetOption("hint_antialias", "1");
  OpenWindow();
  EXPECT_TRUE(Data().display_valid);
  EXPECT_EQ(TString("0"), Renderer()->GetOption("antialias"));
  EXPECT_EQ(TString("0"), Renderer()->GetOption("hint_antialias"));
  EXPECT_TRUE(host.dx.window.boxes.empty());
}

// After a break, a hosted display waits before it is rebuilt, even when the call is forced. The
// test probes both sides of the limit: 999 is too early, 999 + 2 = 1001 is late enough.
TEST_F(SetDisplayTest, AHostBrokenRecentlyIsNotRebuilt) {
  host.embedded = true;
  host.host_window = true;
  OpenWindow();
  ASSERT_TRUE(Data().display_valid);
  Handler()->MarkDirectXBroken();
  clock_.Advance(999);
  host.calls.clear();
  Handler()->SetDisplay(800, 600, false, true, false, false);
  EXPECT_EQ(0, host.Count("ReleaseAll"));
  clock_.Advance(2);
  Handler()->SetDisplay(800, 600, false, true, false, false);
  // The calls were last cleared before the refused attempt, so a count of one covers both
  // attempts.
  EXPECT_EQ(1, host.Count("ReleaseAll"));
  EXPECT_TRUE(Data().display_valid);
}

// Once both modes have failed, the fatal flag stays set and a later SetDisplay posts an exit
// before it releases anything.
TEST_F(SetDisplayTest, FatalDisplaysEndEveryLaterSetDisplay) {
  host.dx.script.Fail("SetDisplayMode", DDERR_GENERIC, -1);
  host.dx.script.Fail("CreateSurface.back", DDERR_GENERIC, -1);
  OpenWindow(800, 600, true);
  ASSERT_TRUE(Data().fatal);
  host.calls.clear();
  OpenWindow();
  // The first failure ends with code 0, as the table shows; the later call posts -1.
  EXPECT_EQ(1, host.Count("PostQuitMessage -1"));
  EXPECT_EQ(0, host.Count("ReleaseAll"));
}

// A first failure of full screen falls back to a window, as in the table. After full screen has
// worked once, the failure marks DirectX broken and sleeps instead.
TEST_F(SetDisplayTest, FailingFullScreenAgainAfterFullScreenSleeps) {
  OpenWindow(800, 600, true);
  ASSERT_TRUE(Data().been_full_screen);
  host.dx.script.Fail("SetDisplayMode", DDERR_GENERIC, -1);
  // Forced, because the same mode again would otherwise just mark the display valid and never
  // reach the scripted failure.
  Handler()->SetDisplay(800, 600, true, true, false, false);
  EXPECT_TRUE(Data().directx_broken);
  EXPECT_EQ("1", std::string(GetConfig("dxbroken").CStr()));
  EXPECT_EQ(1, host.Count("Sleep 150"));
}

// Leaving full screen is refused for two separate reasons, a desktop too small for the framed
// window and low video memory. A refusal must leave the mode as it was.
TEST_F(SetDisplayTest, SetFullscreenRefusesWindowsTheDesktopCannotHold) {
  OpenWindow(800, 600, true);
  host.dx.window.desktop = DxDesktopInfo{800, 600, -1, 60};
  // The fake desktop was changed behind the handler's back, so its information is refreshed before
  // the next question.
  Handler()->RefreshDesktopInfo();
  EXPECT_FALSE(Handler()->SetFullscreen(false));
  EXPECT_TRUE(Handler()->IsFullscreen());
  host.dx.window.desktop = DxDesktopInfo{1280, 1024, -1, 60};
  Handler()->RefreshDesktopInfo();
  // The desktop is large enough by now, so this flag alone causes the second refusal.
  Data().low_memory_video = true;
  EXPECT_FALSE(Handler()->SetFullscreen(false));
  Data().low_memory_video = false;
  EXPECT_TRUE(Handler()->SetFullscreen(false));
  EXPECT_FALSE(Handler()->IsFullscreen());
  EXPECT_TRUE(Handler()->SetFullscreen(true));
  EXPECT_TRUE(Handler()->IsFullscreen());
}

// A window at the very corner is taken as not yet placed and is centred; one placed elsewhere
// keeps its position through a rebuild.
TEST_F(SetDisplayTest, ATopLeftWindowIsCentredOnItsMonitor) {
  host.dx.window.client = DxRect{4, 26, 804, 626};  // the frame puts the window rectangle at (0, 0)
  OpenWindow();
  // The numbers fit a 1280 x 1024 monitor: (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212, so
  // it is the client area that is centred.
  EXPECT_EQ((DxRect{240, 212, 1040, 812}), host.dx.window.client);
  EXPECT_TRUE(host.dx.window.shown);
  // With the same frame of 4 and 26 this window starts at (100, 104), away from the corner.
  host.dx.window.client = DxRect{104, 130, 904, 730};
  Handler()->SetDisplay(800, 600, false, true, false, false);
  EXPECT_EQ((DxRect{104, 130, 904, 730}), host.dx.window.client);
}

// [SECTION] Restore

class RestoreTest : public SetDisplayTest {
 public:
  // Opens the display first and then clears the recorded calls, so the counts in these tests come
  // from Restore and not from the opening.
  void SetUp() override {
    SetDisplayTest::SetUp();
    OpenWindow();
    ASSERT_TRUE(Data().display_valid);
    host.calls.clear();
  }
  // Each finished frame raises the working count that Restore consults; two frames give the "(2)"
  // in its trace.
  void StartFrames(int n) {
    for (int i = 0; i < n; ++i) {
      Renderer()->BeginDraw(false);
      Renderer()->EndDraw(false);
    }
  }
  // A rebuild adds a second release, so 2 - 1 = 1. Ask after one Restore that got past its guards:
  // without any release the result would be -1.
  int Rebuilds() { return host.Count("ReleaseAll") - 1; }  // Restore itself releases once
};

// With fewer than three frames drawn, Restore does not even try to restore the surfaces and goes
// straight to SetDisplay.
TEST_F(RestoreTest, BeforeThreeFramesItRebuildsTheDisplay) {
  StartFrames(2);
  Handler()->Restore();
  EXPECT_TRUE(Traced("TPlatformData::Restore: Working count too small (2). Calling SetDisplay()"));
  EXPECT_EQ(1, Rebuilds());
  EXPECT_EQ(0, host.dx.script.Count("RestoreAllSurfaces"));
}

// The cheap path: a display that has drawn three frames keeps its device, and its lost surfaces
// are restored in place.
TEST_F(RestoreTest, AfterThreeFramesItRestoresTheSurfaces) {
  StartFrames(3);
  host.dx.LoseAllSurfaces();
  Handler()->MarkDirectXBroken();
  Handler()->Restore();
  EXPECT_EQ(1, host.dx.script.Count("RestoreAllSurfaces"));
  EXPECT_EQ(0, Rebuilds());
  EXPECT_FALSE(Data().directx_broken);
  // The count starts over, so another Restore before three new frames would rebuild the display.
  EXPECT_EQ(0u, Data().working_count);
  EXPECT_EQ(1, host.Count("RestoreAll"));
  EXPECT_EQ(1, host.Count("ReapplyCursorImages"));
  // DD_OK from IsLost means that the surface is present.
  EXPECT_EQ(DD_OK, host.dx.primary()->IsLost());
}

// One row for Restore after three frames: which DirectDraw calls fail, and how often Restore then
// rebuilds and sleeps.
struct RestoreCase {
  const char* name;
  std::vector<std::pair<std::string, DxResult>> script;  // call, answer (always)
  bool window_active;
  // Null means that no trace is checked.
  const char* trace;
  int rebuilds;
  // Counts the sleeps of 100, not the other lengths.
  int sleeps;
};

const std::vector<RestoreCase>& RestoreCases() {
  // The result code picks the path. With TestCooperativeLevel answering DDERR_GENERIC each time,
  // an active window sleeps five times and gives up without a rebuild, while an inactive one gives
  // up at once with no sleep.
  static const std::vector<RestoreCase> cases = {
      {"wrong mode rebuilds", {{"TestCooperativeLevel", DDERR_WRONGMODE}}, true, nullptr, 1, 0},
      {"exclusive mode elsewhere waits", {{"TestCooperativeLevel", DDERR_EXCLUSIVEMODEALREADYSET}}, true, nullptr,
       0, 1},
      {"no exclusive mode takes it and rebuilds", {{"TestCooperativeLevel", DDERR_NOEXCLUSIVEMODE}}, true,
       "Restore: Test Cooperative level failed. Calling SetDisplay", 1, 1},
      {"other errors give up after five rounds", {{"TestCooperativeLevel", DDERR_GENERIC}}, true, nullptr, 0, 5},
      {"an inactive window gives up", {{"TestCooperativeLevel", DDERR_GENERIC}}, false, nullptr, 0, 0},
      {"restore failing rebuilds", {{"RestoreAllSurfaces", DDERR_GENERIC}}, true, "RestoreAllSurfaces failed!", 1,
       0},
      {"restore in the wrong mode rebuilds", {{"RestoreAllSurfaces", DDERR_WRONGMODE}}, true,
       "Restore: RestoreAllSurfaces resulted in DDERR_WRONGMODE. Calling SetDisplay.", 1, 0},
  };
  return cases;
}

class RestoreTableTest : public RestoreTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(RestoreTableTest, CooperativeLevelAnswers) {
  const RestoreCase& c = RestoreCases()[GetParam()];
  SCOPED_TRACE(c.name);
  {
    // Three frames take Restore past the working count check; with fewer it would rebuild before
    // the scripted answers matter.
    StartFrames(3);
    for (const auto& [call, answer] : c.script) host.dx.script.Fail(call, answer, -1);
    host.window_active = c.window_active;
    Handler()->Restore();
    if (c.trace) {
      EXPECT_TRUE(Traced(c.trace));
    }
    // The rebuild's own attempt is forced, so an inactive window still gets it.
    EXPECT_EQ(c.rebuilds, Rebuilds());
    EXPECT_EQ(c.sleeps, host.Count("Sleep 100"));
    // The guard must be cleared on each of these ways out, or later restores would be turned away.
    EXPECT_FALSE(Data().in_restore);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreTableTest, ::testing::Range<size_t>(0, RestoreCases().size()));

// First a program deactivated in full screen, which sleeps and releases nothing, then a Restore
// called from within a Restore.
TEST_F(RestoreTest, GuardsAndDeactivation) {
  host.deactivated_full_screen = true;
  Handler()->Restore();
  EXPECT_EQ(1, host.Count("Sleep 100"));
  EXPECT_EQ(0, host.Count("ReleaseAll"));
  host.deactivated_full_screen = false;
  bool reentered = false;
  host.on_release = [&] {
    // exchange returns the old value, so the first release alone calls back in. The inner call
    // sleeps 50 and returns.
    if (!std::exchange(reentered, true)) Handler()->Restore();
  };
  Handler()->Restore();
  EXPECT_EQ(1, host.Count("Sleep 50"));
  // Either outcome will do. What must not happen is a display that is neither valid nor marked for
  // another restore.
  EXPECT_TRUE(Data().directx_broken || Data().display_valid);
}

TEST_F(RestoreTest, WithoutDirectDrawItRebuildsQuietly) {
  // Takes the device object away while the rest of the data still looks open. No frames are drawn
  // here, yet the trace names the missing object.
  Data().direct_draw.reset();
  Handler()->Restore();
  EXPECT_TRUE(Traced("TPlatformData::Restore: mDirectDraw NULL. Calling SetDisplay()"));
  EXPECT_EQ(1, Rebuilds());
  EXPECT_TRUE(Data().display_valid);
}

// [SECTION] Exhausted video memory

TEST_F(SetDisplayTest, OutOfVideoMemoryReconfiguresOnceAndIsRemembered) {
  OpenWindow();
  Handler()->OutOfVideoMemory();
  EXPECT_TRUE(Traced("OutOfVideoMemory triggered!"));
  // The call itself only sets marks and writes the file; the mode changes later, in Restore.
  EXPECT_TRUE(Data().low_memory_video);
  EXPECT_TRUE(Data().directx_broken);
  EXPECT_EQ("1", std::string(GetConfig("dxbroken").CStr()));
  Handler()->OutOfVideoMemory();  // once only
  EXPECT_EQ(1, TraceCount("OutOfVideoMemory triggered!"));
  const std::string file = Folder() + "/common/display.xml";
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find("LowMemoryVideo=\"1\"")) << text;

  // The pump restores: the box, then 16-bit full screen.
  Handler()->Restore();
  // Asserted rather than expected, since the first box is indexed right below.
  ASSERT_EQ(1u, host.dx.window.boxes.size());
  EXPECT_EQ("Reconfiguring", host.dx.window.boxes[0].title);
  EXPECT_TRUE(host.dx.window.boxes[0].owned);
  EXPECT_TRUE(Handler()->IsFullscreen());
  EXPECT_EQ(TString("1"), Renderer()->GetOption("16bitmode"));
  EXPECT_TRUE(Traced("Created screen at 16 bpp."));
  EXPECT_TRUE(Data().display_valid);

  // A later run reads the file and starts in that mode.
  TRenderer::Destroy();
  EXPECT_TRUE(Data().low_memory_video);
  EXPECT_TRUE(Traced("Low memory video card setting enabled!"));
}

TEST_F(SetDisplayTest, ADamagedSettingsFileReadsAsOff) {
  std::filesystem::create_directories(Folder() + "/common");
  // Four kinds of damage: text cut off inside the attribute, text that is not XML, a value that is
  // not a number, and the right attribute on the wrong element.
  for (const char* text : {"<Settings LowMemoryVideo=\"", "garbage \x01\x02", "<Settings LowMemoryVideo=\"x\"/>",
                           "<Other LowMemoryVideo=\"1\"/>"}) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // renderer reads it.
    std::ofstream(Folder() + "/common/display.xml") << text;
    TRenderer::Destroy();
    EXPECT_FALSE(Data().low_memory_video) << text;
  }
  // Drops the renderer from the last round, so that the one created below starts with pq_mode
  // already set.
  TRenderer::Destroy();
  host.pq_mode = true;  // never read under -pq=
  // This file is well formed and says "1", so pq_mode alone keeps the setting off.
  std::ofstream(Folder() + "/common/display.xml") << "<Settings LowMemoryVideo=\"1\"/>";
  EXPECT_FALSE(Data().low_memory_video);
}

// Repeated marks renew the time of the break only after more than 250 have passed: at exactly 250
// the old time stays, at 251 it moves.
TEST_F(SetDisplayTest, MarkBrokenThrottled) {
  OpenWindow();
  Handler()->MarkDirectXBrokenThrottled();
  EXPECT_TRUE(Data().directx_broken);
  const uint32_t first = Data().last_broken_time;
  clock_.Advance(250);
  Handler()->MarkDirectXBrokenThrottled();
  EXPECT_EQ(first, Data().last_broken_time);
  clock_.Advance(1);
  Handler()->MarkDirectXBrokenThrottled();
  EXPECT_EQ(first + 251, Data().last_broken_time);
  // While DirectX is marked broken the device counts as neither valid nor active, though the
  // window was opened successfully.
  EXPECT_FALSE(Handler()->IsDeviceValid());
  EXPECT_FALSE(Handler()->IsActive());
}

}  // namespace
