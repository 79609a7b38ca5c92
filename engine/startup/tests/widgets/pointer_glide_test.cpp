// A press after another control was pressed, on the program's own start-up
// and window tree: the pointer glides to the next control in several moves
// sent through the X server alone, as a user's mouse moves it, then presses.
// Each move must reach the window tree where the pointer is, so the control
// the pointer left lets go of the mouse and the press acts the first time.
#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/foundation/platform.h"
#include "engine/platform/synthetic_input.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

using namespace reference_frame;

struct GlideRun {
  bool started = false;
  bool moved = false;  // the X server took the moves
  std::string log;
};
GlideRun* g_glide = nullptr;

void Press(TPlatform* platform, TWindowManager* manager, int x, int y) {
  for (bool down : {true, false}) {
    PushSyntheticMouseButton(down, x, y);
    PumpEvents(platform, manager);
  }
}

int GlideMain(TPlatform* platform, const TString&) {
  platform->SetDisplay(kFrameWidth, kFrameHeight, false);
  TWindowManager* manager = platform->GetWindowManager();
  if (!manager || !manager->GetScript()) return 0;
  g_glide->started = true;
  PumpEvents(platform, manager);
  const std::string layout = ReadText(std::string(KESTRANE_WIDGETS_DIR) + "/widgets_layout.lua");
  manager->RunScriptString(manager->GetRootWindow(), layout.c_str());
  PumpEvents(platform, manager);

  // The radio button "hard", then a glide to "expert" and a press there.
  PushSyntheticMouseMove(100, 196);
  PumpEvents(platform, manager);
  Press(platform, manager, 100, 196);
  g_glide->moved = true;
  for (int x = 110; x <= 150; x += 10) {
    g_glide->moved = MoveSystemPointer(x, 196) && g_glide->moved;
    PumpEvents(platform, manager);
  }
  Press(platform, manager, 150, 196);
  g_glide->log = manager->GetScript()->GetGlobalString("gLog").CStr();
  return 0;
}

TEST(PointerGlide, APressAfterAnotherControlsPressActsTheFirstTime) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  GlideRun run;
  g_glide = &run;
  ASSERT_TRUE(RunEngineOverAssets(KESTRANE_BUILD_ASSETS_DIR, &GlideMain));
  g_glide = nullptr;
  ASSERT_TRUE(run.started) << "the program's start-up failed";
  ASSERT_TRUE(run.moved) << "the X server did not move the pointer";
  const size_t hard = run.log.find("3:hard;");
  ASSERT_NE(hard, std::string::npos) << run.log;
  EXPECT_NE(run.log.find("3:expert;", hard), std::string::npos) << "the press on expert was lost: " << run.log;
}

}  // namespace
