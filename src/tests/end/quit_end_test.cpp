// The quit question end to end: the program's own start-up (SDL window,
// OpenGL, sound on SDL's dummy driver) runs the game's main routine over the
// project's assets, full screen as at a first start; the player's close and clicks arrive through SDL's event
// queue as the window system would deliver them. "No" keeps the program
// running; "yes" ends the main routine, with status 0, within 5 s.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/platform.h"
#include "engine/foundation/task.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/synthetic_input.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "src/game_main.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct QuitRun {
  std::vector<std::string> steps;
  int status = -1;
  bool gave_up = false;
  Clock::time_point yes_clicked;
  Clock::time_point ended;
};
QuitRun* g_run = nullptr;

// The answer button of the open question, or null.
TWindow* AnswerButton(TWindowManager* manager, const char* name) {
  TModalWindow* top = manager->GetTopModal();
  return top ? top->FindChild(name, -1) : nullptr;
}

// Plays the player from inside the main routine's event pump: each step
// waits for the effect of the one before.
class QuitPlayer : public TTask {
 public:
  explicit QuitPlayer(TPlatform* platform) : platform_(platform), started_(Clock::now()) {}

  bool DoTask() override {
    TWindowManager* manager = platform_->GetWindowManager();
    if (!manager) return true;
    const auto now = Clock::now();
    const bool late = stage_ == kEnding ? now - g_run->yes_clicked > std::chrono::seconds(5)
                                        : now - started_ > std::chrono::seconds(60);
    if (late) {
      g_run->gave_up = true;
      platform_->PostQuitMessage(1);
      return false;
    }
    // Clicks reach an inactive window's buttons not at all.
    if (manager->IsInactive()) {
      if (passes_++ % 50 == 0) TakeSyntheticFocus();
      return true;
    }
    switch (stage_) {
      case kStarting:
        // A few passes for the first screen to settle.
        if (++passes_ < 10) return true;
        PushSyntheticClose();
        stage_ = kFirstQuestion;
        return true;
      case kFirstQuestion:
        if (!Answer(manager, "quitverify_no")) return true;
        g_run->steps.push_back("asked, no");
        stage_ = kAnsweredNo;
        return true;
      case kAnsweredNo:
        if (AnswerButton(manager, "quitverify_no")) return true;
        g_run->steps.push_back("question closed, still running");
        PushSyntheticClose();
        stage_ = kSecondQuestion;
        return true;
      case kSecondQuestion:
        if (!Answer(manager, "quitverify_yes")) return true;
        g_run->steps.push_back("asked again, yes");
        g_run->yes_clicked = Clock::now();
        stage_ = kEnding;
        return true;
      case kEnding:
        return true;
    }
    return true;
  }

 private:
  enum Stage { kStarting, kFirstQuestion, kAnsweredNo, kSecondQuestion, kEnding };

  // Clicks the middle of the answer button once the question shows it and
  // it has stood still for a few passes (a dialog is placed after it is
  // made: a click at once could land where the button was not yet): the
  // point in the game's pixels is put where the window shows it.
  bool Answer(TWindowManager* manager, const char* name) {
    TWindow* button = AnswerButton(manager, name);
    if (!button || !button->IsShown()) return false;
    const TRect rect = button->GetScreenRect();
    steady_passes_ = rect == last_rect_ ? steady_passes_ + 1 : 0;
    last_rect_ = rect;
    if (steady_passes_ < kSteadyPasses) return false;
    steady_passes_ = 0;
    const DxRect shown = reference_frame::PresentRect();
    const int x = shown.left + (rect.left + rect.right) * shown.Width() / (2 * reference_frame::kFrameWidth);
    const int y = shown.top + (rect.top + rect.bottom) * shown.Height() / (2 * reference_frame::kFrameHeight);
    PushSyntheticMouseMove(x, y);
    PushSyntheticMouseButton(true, x, y);
    PushSyntheticMouseButton(false, x, y);
    return true;
  }

  static constexpr int kSteadyPasses = 5;
  TPlatform* platform_;
  Clock::time_point started_;
  Stage stage_ = kStarting;
  int passes_ = 0;
  TRect last_rect_;
  int steady_passes_ = 0;
};

int PlayedGameMain(TPlatform* platform, const TString& command_line) {
  platform->AddTask(new QuitPlayer(platform));
  g_run->status = GameMain(platform, command_line);
  g_run->ended = Clock::now();
  return g_run->status;
}

TEST(QuitEndToEnd, NoKeepsTheProgramRunningAndYesEndsIt) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string program_folder = folder.Path() + "/program";
  fs::create_directory(program_folder);
  fs::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder + "/assets");
  QuitRun run;
  g_run = &run;
  reference_frame::RunEngine(program_folder, folder.Path() + "/data", &PlayedGameMain);
  g_run = nullptr;

  const std::vector<std::string> steps = {"asked, no", "question closed, still running", "asked again, yes"};
  EXPECT_EQ(run.steps, steps);
  EXPECT_FALSE(run.gave_up) << "the answer yes did not end the program within 5 s";
  EXPECT_EQ(run.status, 0);
  if (run.steps.size() == steps.size()) {
    EXPECT_LT(run.ended - run.yes_clicked, std::chrono::seconds(5));
  }
}

}  // namespace
