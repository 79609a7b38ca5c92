// The widgets end to end: the program's own start-up (platform, window
// manager, renderer on OpenGL, sound on SDL's dummy driver) runs the layout
// script beside this test, synthetic input goes through SDL's event queue,
// and the script's messages, the slider's value, the edit's label and the
// drawn frame are checked. The frame is compared with the committed
// reference picture (reference_frame.h): a failure writes
// widgets_actual.png and widgets_difference.png into the build folder.
#include <stdlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/platform.h"
#include "engine/platform/synthetic_input.h"
#include "engine/sound/sound_manager.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/slider.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

using namespace reference_frame;

// What the main routine saw, for the test's checks after the run.
struct WidgetsRun {
  bool started = false;
  bool sound_started = false;
  std::string log;
  std::string edit_label;
  float slider_value = -1.0f;
  std::vector<uint32_t> frame;  // 0x00RRGGBB, rows top to bottom
};
WidgetsRun* g_run = nullptr;

// Each mouse event is handled before the next: the display reads the
// pointer's place when it takes the event.
void Move(TPlatform* platform, TWindowManager* manager, int x, int y) {
  PushSyntheticMouseMove(x, y);
  PumpEvents(platform, manager);
}
void Button(TPlatform* platform, TWindowManager* manager, bool down, int x, int y) {
  PushSyntheticMouseButton(down, x, y);
  PumpEvents(platform, manager);
}
void Click(TPlatform* platform, TWindowManager* manager, int x, int y) {
  Move(platform, manager, x, y);
  Button(platform, manager, true, x, y);
  Button(platform, manager, false, x, y);
}

int WidgetsMain(TPlatform* platform, const TString&) {
  platform->SetDisplay(kFrameWidth, kFrameHeight, false);
  TWindowManager* manager = platform->GetWindowManager();
  if (!manager || !manager->GetScript()) return 0;
  g_run->started = true;
  g_run->sound_started = TSoundManager::Instance() && TSoundManager::Instance()->GetDevice();
  PumpEvents(platform, manager);
  const std::string layout = ReadText(std::string(KESTRANE_WIDGETS_DIR) + "/widgets_layout.lua");
  manager->RunScriptString(manager->GetRootWindow(), layout.c_str());
  PumpEvents(platform, manager);

  Click(platform, manager, 120, 90);   // the push button "ok": hover, press, release
  Click(platform, manager, 100, 196);  // the radio button "hard"
  Click(platform, manager, 56, 146);   // the toggle "music"
  // The slider's thumb dragged to 0.75, then a click on the rail past it.
  TWindow* slider = manager->GetTopModal()->FindChild("volume", -1);
  if (slider && !slider->GetChildren().empty()) {
    const TRect rail = slider->GetScreenRect();
    const TRect thumb = slider->GetChildren().front()->GetScreenRect();
    const int y = (thumb.top + thumb.bottom) / 2;
    const int x = (thumb.left + thumb.right) / 2;
    Move(platform, manager, x, y);
    Button(platform, manager, true, x, y);
    const int target = rail.left + RectWidth(rail) * 3 / 4;
    Move(platform, manager, (x + target) / 2, y);
    Move(platform, manager, target, y);
    Button(platform, manager, false, target, y);
    g_run->slider_value = static_cast<TSlider*>(slider)->GetValue();
    Click(platform, manager, rail.right - 3, y);
  }
  Click(platform, manager, 100, 255);  // the edit takes the focus
  PushSyntheticText("Kestrane");
  PushSyntheticKey(true, TSyntheticKey::kBackspace);
  PushSyntheticKey(false, TSyntheticKey::kBackspace);
  PushSyntheticKey(true, TSyntheticKey::kReturn);
  PushSyntheticKey(false, TSyntheticKey::kReturn);
  PumpEvents(platform, manager);
  Move(platform, manager, 600, 500);  // the pointer rests on nothing

  TWindowScript* script = manager->GetScript();
  g_run->log = script->GetGlobalString("gLog").CStr();
  g_run->edit_label = script->GetGlobalString("gEditLabel").CStr();
  // A frame now, with the caret gone.
  g_run->frame = CaptureFrame(platform, manager);
  return 0;
}

TEST(WidgetsEndToEnd, TheLayoutRunsTakesInputAndDrawsTheReferenceFrame) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  WidgetsRun run;
  g_run = &run;
  ASSERT_TRUE(RunEngineOverAssets(KESTRANE_BUILD_ASSETS_DIR, &WidgetsMain));
  g_run = nullptr;
  ASSERT_TRUE(run.started) << "the program's start-up failed";
  EXPECT_TRUE(run.sound_started) << "sound runs on the dummy driver";

  // The press of "ok", the radio and toggle presses, every edit change, then
  // Enter: the default button's press queued, the default action at once.
  EXPECT_NE(run.log.find("3:ok;"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("3:hard;"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("3:music;"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("7:edit;"), std::string::npos) << run.log;
  const size_t action = run.log.find("2:;");
  ASSERT_NE(action, std::string::npos) << run.log;
  EXPECT_NE(run.log.find("3:ok;", action), std::string::npos) << "Enter pressed the default button: " << run.log;
  EXPECT_EQ(run.edit_label, "Kestran");
  EXPECT_FLOAT_EQ(run.slider_value, 0.75f);
  for (const char* slider : {"9:volume;", "10:volume;", "12:volume;"}) {
    EXPECT_NE(run.log.find(slider), std::string::npos) << slider << " in " << run.log;
  }

  ASSERT_EQ(run.frame.size(), static_cast<size_t>(kFrameWidth) * kFrameHeight) << "the frame could not be read";
  const std::string reference_path = std::string(KESTRANE_WIDGETS_DIR) + "/widgets_reference.png";
  const Comparison frame = CompareWithReference(run.frame, reference_path, KESTRANE_BINARY_DIR, "widgets");
  EXPECT_TRUE(frame.has_reference) << "no reference picture at " << reference_path;
  EXPECT_TRUE(frame.matches) << frame.close << " of " << run.frame.size() << " pixels within 8 levels, worst "
                             << frame.worst << "; see widgets_actual.png and widgets_difference.png in "
                             << KESTRANE_BINARY_DIR;
}

}  // namespace
