// The shipped menu layouts drawn through the program's own start-up (the
// test display, Mesa's OpenGL under Xvfb): the main menu, the load menu
// over two saved games (one with a name of sixteen wide letters), the
// results of an ended game and the high-score window over them (a name of
// sixteen wide letters, the largest score), each compared with its
// committed reference picture (reference_frame.h: a mismatch writes
// <name>_actual.png and <name>_difference.png into the build folder). No
// text shows the missing-string mark.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tests/temp_folder.h"
#include "engine/online/hiscore_window.h"
#include "engine/online/qm_hiscores.h"
#include "engine/online/tests/windows/fake_hiscore_services.h"
#include "engine/platform/synthetic_input.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/base/kestrane_button.h"
#include "game/base/sound_bank.h"
#include "game/base/tests/support/fake_app_services.h"
#include "game/base/tooltip_window.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/menu_root.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/save_files.h"
#include "game/rules/game_model.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/windows/achievement_popup.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

namespace fs = std::filesystem;
using namespace reference_frame;

// What the run inside the engine hands to the test: MenuFramesMain fills it, and the test checks
// it once RunEngine has returned. The key of a frame is also the name of its reference picture,
// and a frame holds one value per pixel.
struct MenuFramesRun {
  bool started = false;
  std::map<std::string, std::vector<uint32_t>> frames;
  std::vector<std::string> missing_labels;
};
// MenuFramesMain gets only the platform and a string, so its results travel through this pointer.
// It is set just around RunEngine; Capture and NoteMissingLabels use it without a null check.
MenuFramesRun* g_run = nullptr;

// A simulated game with a fixed seed, fixed names and a fixed clock, so that each run draws the
// same picture. There are four names, so at most four seats. The caller owns the game.
std::unique_ptr<GameModel> Game(std::vector<SeatKind> seats, uint32_t seed, uint32_t time_ms) {
  SimulationSetup setup;
  setup.seed = seed;
  setup.seats = std::move(seats);
  std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
  const char* const names[] = {"Ann", "Bob", "Cid", "Dee"};
  for (int i = 0; i < model->GetPlayerCount(); ++i) model->GetPlayer(i)->GetData()->set_name(names[i]);
  model->GetData()->set_game_timer(time_ms);
  return model;
}

// Walks the whole tree and goes on below hidden windows too, but notes only texts that are shown
// themselves. It collects window names instead of failing, and the test reports them after the
// run.
void NoteMissingLabels(TWindow* window) {
  if (window->IsKindOf(TText::GetFactory()) && window->IsShown()) {
    const std::string label = static_cast<TText*>(window)->GetLabel().CStr();
    if (label.find("#####") != std::string::npos) g_run->missing_labels.push_back(window->GetName().CStr());
  }
  for (TWindow* child : window->GetChildren()) NoteMissingLabels(child);
}

// The modal is pushed before the script runs, as the script fills it. Its name is what DoPopModal
// later closes it by.
TModalWindow* OpenMenus(TPlatform* platform, TWindowManager* manager) {
  auto* modal = new TModalWindow();
  modal->SetName("KestraneMenusDlg");
  manager->PushModal(modal);
  manager->RunScriptFile(modal, "scripts/menus.lua");
  PumpEvents(platform, manager);
  return modal;
}

void Capture(TPlatform* platform, TWindowManager* manager, const std::string& name) {
  // The pointer is parked two pixels from the bottom right corner, so that its place is the same
  // in each picture.
  PushSyntheticMouseMove(kFrameWidth - 2, kFrameHeight - 2);
  PumpEvents(platform, manager);
  // Only the topmost dialog is searched: a window beneath it had its labels checked by its own
  // capture.
  NoteMissingLabels(manager->GetTopModal());
  g_run->frames[name] = CaptureFrame(platform, manager);
}

int MenuFramesMain(TPlatform* platform, const TString&) {
  platform->SetDisplay(kFrameWidth, kFrameHeight, false);
  TWindowManager* manager = platform->GetWindowManager();
  // Returning with started still false is how the test learns that the start-up failed.
  if (!manager || !manager->GetScript()) return 0;
  g_run->started = true;
  manager->SetTranslateLabels(true);
  // The layout scripts make windows by type name, so the types are registered before the first
  // script runs.
  MenuRoot::RegisterMenuTypes();
  manager->RegisterWindowType("KestraneButton", KestraneButton::GetFactory());
  manager->RegisterWindowType("Tooltip", TooltipWindow::GetFactory());
  manager->RegisterWindowType("TextEdit", TCustomTextEdit::GetFactory());
  manager->RegisterWindowType("AchievementPopup", AchievementPopup::GetFactory());
  manager->RegisterWindowType("HiscoreWindow", THiscore::GetFactory());
  auto sounds = std::make_unique<SoundBank>();
  FakeAppServices app;
  InstallComputerPlayers();
  // A fixed time instead of the real clock, so that any time a game takes from it is the same in
  // each run. The source is taken out again before the function returns.
  GameModel::SetTimeSource([] { return std::time_t{1767225600}; });
  // Four names, the first of sixteen wide letters: one line each.
  auto four = Game({SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer}, 3, 3725000);
  // The timer of this game, 3725000 ms, is 1 hour, 2 minutes and 5 seconds.
  four->GetPlayer(0)->GetData()->set_name("WWWWWWWWWWWWWWWW");
  // Slots 1 and 3 are filled, which leaves an empty slot between two used ones.
  GameModel::Save(UserFilePath(KestraneGame::GetSaveFileName(1)), four.get());
  // 59999 ms is one millisecond short of a full minute.
  GameModel::Save(UserFilePath(KestraneGame::GetSaveFileName(3)),
                  Game({SeatKind::kRandom, SeatKind::kRandom}, 4, 59999).get());

  OpenMenus(platform, manager);
  Capture(platform, manager, "menus_main");
  manager->GetScript()->DoLuaString("OnMainMenuButtonLoad()");
  Capture(platform, manager, "menus_load");
  // The menus are closed and later opened anew, because the first screen is chosen by the
  // controller's run state when the tree is built.
  manager->DoPopModal("KestraneMenusDlg");
  PumpEvents(platform, manager);

  QMGameController* controller = KestraneGame::Instance()->GetController();
  auto ended = Game({SeatKind::kRandom, SeatKind::kComputer, SeatKind::kRandom}, 5, 5400000);
  // Must come before the move below, which leaves this pointer empty. Bob's seat is out of the
  // game in the results.
  ended->GetPlayer(1)->GetData()->set_active(false);
  controller->SetModel(std::move(ended), false);
  // Start, Stop and an update bring the controller to its stopped state with the game still set,
  // and with that state the menus open on the results.
  controller->Start();
  controller->Stop();
  controller->Update(0);
  OpenMenus(platform, manager);
  Capture(platform, manager, "menus_results");
  {
    // The local table as the results' button opens it.
    TQmHiscores client(false);
    client.SetParameter(kHiscoreParameterScoreType, online_windows_test::kModeScoreTypes[0]);
    // The largest 32-bit value gives the widest positive amount, and -4200 shows how a negative
    // one is drawn.
    const std::pair<const char*, int> rows[] = {
        {"WWWWWWWWWWWWWWWW", 2147483647}, {"Ann", 1234567}, {"Bob", 98000}, {"Cid", -4200}};
    for (const auto& [name, score] : rows) {
      // AddScore takes no name: it goes with the name set on the client, so that is set anew
      // before each score.
      client.SetParameter(kHiscoreParameterUserName, name);
      client.AddScore(score, true, nullptr);
    }
    // Scores in the game's money, as the application formats them.
    struct MoneyServices : online_windows_test::FakeHiscoreServices {
      TString FormatScore(int score) const override { return TString(FormatMoney(score).c_str()); }
    } services;
    // Services and client are locals of this block, and the window reaches them by pointer. So the
    // dialog is popped and the services are unset before the block ends.
    services.client = &client;
    SetHiscoreServices(&services);
    auto* dialog = new TModalWindow();
    dialog->SetName("HiscoreDlg");
    manager->PushModal(dialog);
    manager->RunScriptFile(dialog, "scripts/hiscores.lua");
    Capture(platform, manager, "menus_hiscores");
    manager->DoPopModal("HiscoreDlg");
    PumpEvents(platform, manager);
    SetHiscoreServices(nullptr);
  }
  manager->DoPopModal("KestraneMenusDlg");
  PumpEvents(platform, manager);

  GameModel::SetTimeSource(nullptr);
  KestraneGame::Release();
  return 0;
}

TEST(MenuFrames, TheMainLoadResultsAndHighScoreScreensDrawTheirReferenceFrames) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  // Read before the engine runs and restored right after it, ahead of the first check that can
  // leave the test, so that later tests start in the folder they expect.
  const fs::path previous_folder = fs::current_path();
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string program_folder = folder.Path() + "/program";
  fs::create_directory(program_folder);
  // A link gives the program its built assets beside it without copying them.
  fs::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder + "/assets");
  MenuFramesRun run;
  g_run = &run;
  // The data folder lies in the temporary folder, so the saved games are this test's own.
  RunEngine(program_folder, folder.Path() + "/data", &MenuFramesMain);
  g_run = nullptr;
  fs::current_path(previous_folder);
  ASSERT_TRUE(run.started) << "the program's start-up failed";
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(run.missing_labels.empty()) << run.missing_labels.front();

  ASSERT_EQ(run.frames.size(), 4u);
  for (const auto& [name, frame] : run.frames) {
    // A frame that could not be read has the wrong size, and ends the test here before it is
    // compared.
    ASSERT_EQ(frame.size(), static_cast<size_t>(kFrameWidth) * kFrameHeight) << name << ": no frame read";
    const std::string reference = std::string(KESTRANE_TEST_DATA) + "/" + name + ".png";
    const Comparison result = CompareWithReference(frame, reference, KESTRANE_BINARY_DIR, name);
    EXPECT_TRUE(result.has_reference) << "no reference picture at " << reference;
    // A mismatch does not stop the loop, so one run compares all four pictures and reports each
    // that differs.
    EXPECT_TRUE(result.matches) << name << ": " << result.close << " of " << frame.size()
                                << " pixels within 8 levels, worst " << result.worst << "; see " << name
                                << "_actual.png and " << name << "_difference.png in " << KESTRANE_BINARY_DIR;
  }
}

}  // namespace
