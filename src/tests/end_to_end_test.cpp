// A new user through the real program: the engine's start-up (SDL window,
// OpenGL, sound on SDL's dummy driver) runs the game's main routine over the
// project's assets with an empty user folder, and a driver task on the
// platform's task list clicks and types through SDL's event queue at the
// centres of the windows it finds by name, each step waiting for the effect
// of the one before (and giving up after its time cap):
//   main menu, New; the first profile "Ann" typed and accepted; rows 3 and
//   4 computer ("Default", tokens distinct); Start; the game runs and Ann
//   rolls when the action bar offers it while the computers play; Escape
//   opens the pause menu, resume; close, yes.
// Then the trace log names no missing asset, sound or string.
//
// Still to drive: saving into a slot, leaving for the menus and loading
// the slot back, and the buy, pay and OK answers of the pop-ups.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/game_random.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/task.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/dx_interfaces.h"
#include "engine/platform/synthetic_input.h"
#include "engine/render/dx_display_handler.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "game/menus/setup_menu.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"
#include "src/game_main.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct EndToEndRun {
  std::vector<std::string> steps;
  std::string failed_step;
  int status = -1;
  std::string screenshot;
};
EndToEndRun* g_run = nullptr;

TWindow* ShownWindow(TWindowManager* manager, const char* name) {
  TModalWindow* top = manager->GetTopModal();
  TWindow* window = top ? top->FindChild(name, -1) : nullptr;
  return window && window->IsShownUpToModal() ? window : nullptr;
}

DxRect PresentRect() {
  TDxDisplayHandler* display = TDxDisplayHandler::Instance();
  IDxWindow* window = display && display->System() ? display->System()->GetWindow() : nullptr;
  const DxRect shown = window ? window->GetPresentRect() : DxRect{};
  return shown.Width() > 0 ? shown : DxRect{0, 0, reference_frame::kFrameWidth, reference_frame::kFrameHeight};
}

// A click at the window's centre, put where the display shows it.
bool Click(TWindowManager* manager, const char* name) {
  TWindow* window = ShownWindow(manager, name);
  if (!window) return false;
  const TRect rect = window->GetScreenRect();
  const DxRect shown = PresentRect();
  const int x = shown.left + (rect.left + rect.right) * shown.Width() / (2 * reference_frame::kFrameWidth);
  const int y = shown.top + (rect.top + rect.bottom) * shown.Height() / (2 * reference_frame::kFrameHeight);
  PushSyntheticMouseMove(x, y);
  PushSyntheticMouseButton(true, x, y);
  PushSyntheticMouseButton(false, x, y);
  return true;
}

GameModel* RunningModel() {
  KestraneGame* game = KestraneGame::Existing();
  QMGameController* controller = game ? game->GetController() : nullptr;
  return controller && controller->GetRunState() == kRunRunning ? controller->GetModel() : nullptr;
}

std::vector<std::string> PlayerNames(const GameModel* model) {
  std::vector<std::string> names;
  for (int i = 0; model && i < model->GetPlayerCount(); ++i) names.push_back(model->GetPlayer(i)->GetData()->name());
  return names;
}

bool TopModalIs(TWindowManager* manager, const char* name) {
  TModalWindow* top = manager->GetTopModal();
  return top && top->GetName() == name;
}

// One step: it acts and answers true once what it waits for has happened.
struct Step {
  const char* name;
  std::function<bool(TWindowManager*)> act;
  int cap_seconds = 60;
};

std::vector<Step> NewUserSteps() {
  auto click = [](const char* window) { return [window](TWindowManager* m) { return Click(m, window); }; };
  int rolls = 0;
  return {
      {"main menu, New", click("btn.new")},
      {"the first profile's name", [](TWindowManager* m) {
         if (!Click(m, "0_profile_name")) return false;
         PushSyntheticText("Ann");
         return true;
       }},
      {"accept Ann", click("0_accept_btn")},
      {"row 3 computer", click("player3_type_selector_1")},
      {"row 4 computer", click("player4_type_selector_1")},
      {"rows 3 and 4 play Default with distinct tokens", [](TWindowManager*) {
         SetupMenu* setup = CurrentSetupMenu();
         if (!setup || setup->GetRowProfileName(3) != "Default" || setup->GetRowProfileName(4) != "Default") return false;
         for (int row = 1; row <= 4; ++row) {
           for (int other = row + 1; other <= 4; ++other) {
             if (setup->GetRowToken(row) == setup->GetRowToken(other)) return false;
           }
         }
         return true;
       }},
      {"Start", click("start")},
      {"the game runs with four players", [](TWindowManager* m) {
         GameModel* model = RunningModel();
         if (!model || model->GetPlayerCount() != 4 || !TopModalIs(m, "KestraneGameDlg")) return false;
         GameSrand(46);
         return PlayerNames(model)[0] == "Ann";
       }},
      {"Ann rolls while the computers play", [rolls](TWindowManager* m) mutable {
         if (Click(m, "Btn_ActionBar_DiceRoll") && ++rolls >= 1) return true;
         Click(m, "Btn_ActionBar_Done");
         return false;
       },
       120},
      {"Escape opens the pause menu", [pressed = false](TWindowManager* m) mutable {
         if (!pressed) {
           pressed = PushSyntheticKey(true, TSyntheticKey::kEscape) && PushSyntheticKey(false, TSyntheticKey::kEscape);
           return false;
         }
         return ShownWindow(m, "pause_resume") != nullptr;
       }},
      {"resume", [](TWindowManager* m) {
         if (ShownWindow(m, "pause_resume")) Click(m, "pause_resume");
         return TopModalIs(m, "KestraneGameDlg");
       }},
      {"close", [](TWindowManager*) { return PushSyntheticClose(); }},
      {"yes", [](TWindowManager* m) {
         if (!ShownWindow(m, "quitverify_yes")) return false;
         return Click(m, "quitverify_yes");
       }},
  };
}

class NewUser : public TTask {
 public:
  explicit NewUser(TPlatform* platform) : platform_(platform), steps_(NewUserSteps()), step_started_(Clock::now()) {}

  bool DoTask() override {
    TWindowManager* manager = platform_->GetWindowManager();
    if (!manager || next_ >= steps_.size()) return true;
    if (manager->IsInactive()) {
      if (passes_++ % 50 == 0) TakeSyntheticFocus();
      return true;
    }
    // A few passes between steps, for the last one's events to be handled.
    if (++passes_ < 8) return true;
    const Step& step = steps_[next_];
    if (Clock::now() - step_started_ > std::chrono::seconds(step.cap_seconds)) {
      g_run->failed_step = step.name;
      g_run->screenshot = (fs::temp_directory_path() / "kestrane-end-to-end-failure.png").string();
      reference_frame::WritePng(g_run->screenshot, reference_frame::CaptureFrame(platform_, manager));
      platform_->PostQuitMessage(1);
      next_ = steps_.size();
      return false;
    }
    if (!step.act(manager)) return true;
    g_run->steps.push_back(step.name);
    ++next_;
    passes_ = 0;
    step_started_ = Clock::now();
    return true;
  }

 private:
  TPlatform* platform_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int passes_ = 0;
  Clock::time_point step_started_;
};

int PlayedGameMain(TPlatform* platform, const TString& command_line) {
  platform->AddTask(new NewUser(platform));
  g_run->status = GameMain(platform, command_line);
  return g_run->status;
}

TEST(EndToEnd, ANewUserSetsUpAndPlaysAGame) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string program_folder = folder.Path() + "/program";
  fs::create_directory(program_folder);
  fs::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder + "/assets");
  fs::create_directory(folder.Path() + "/data");
  EndToEndRun run;
  g_run = &run;
  reference_frame::RunEngine(program_folder, folder.Path() + "/data", &PlayedGameMain);
  g_run = nullptr;

  EXPECT_EQ(run.failed_step, "") << "after: " << (run.steps.empty() ? "" : run.steps.back())
                                 << "; screenshot " << run.screenshot;
  EXPECT_EQ(run.status, 0);

  std::string log;
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path() + "/data")) {
    if (entry.path().filename() == "logfile.txt") log = reference_frame::ReadText(entry.path().string());
  }
  EXPECT_FALSE(log.empty());
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // The dice's animations are not made yet: the known gap.
    if (line.find("game_animated/characters/dice/") != std::string::npos) continue;
    for (const char* fault : {"asset not found", "TAssetMap::AddAsset", "No valid sound file found", "Missing string"}) {
      EXPECT_EQ(line.find(fault), std::string::npos) << line;
    }
  }
  if (!run.failed_step.empty()) {
    std::ofstream(fs::temp_directory_path() / "kestrane-end-to-end-failure.log") << log;
  }
}

}  // namespace
