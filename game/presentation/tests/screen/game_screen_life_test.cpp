// The game screen's life: loading (at least ten frames, and until the asset
// cache has loaded), the start of the game, play, the way back to the menus
// (also without a game), closing, and two screens one after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/render/animated_texture.h"
#include "engine/render/texture.h"
#include "engine/windows/text.h"
#include "entity/time_context.h"
#include "game/base/kestrane_button.h"
#include "game/base/tooltip_window.h"
#include "game/presentation/save_files.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/rules/player.h"
#include "game/windows/achievement_popup.h"
#include "game/windows/dice_view.h"
#include "gen_src/GameModelData.pb.h"

namespace {

namespace fs = std::filesystem;

using GameScreenLife = GameScreenTest;

TEST_F(GameScreenLife, LoadsForTenFramesAndUntilTheCacheHasLoadedThenPlays) {
  QMGameController* controller = SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kRandom}));
  GameWindow* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GameWindow::GetCurrent(), screen);
  EXPECT_EQ(screen->GetPhase(), CustomWindow::kPhaseEntering);

  // The first loading frame attaches the controller and queues the cache.
  Frame();
  EXPECT_EQ(controller->GetGameWindow(), screen);
  EXPECT_EQ(screen->GetController(), controller);
  EXPECT_EQ(AssetCache::Instance().GetQueuedCount(), AssetCache::kPreloadAnimationCount + AssetCache::kPreloadImageCount);
  std::vector<TickListener*> ticking = KestraneGame::Instance()->GetTickController()->GetListeners();
  EXPECT_EQ(ticking, std::vector<TickListener*>{&screen->GetLoadingAnimation()});

  // The code-built views come one a frame: the buy and rent pop-ups, the
  // trade-unit wheel, then the dice, which hear the input.
  const GameViews& views = screen->GetViews();
  const auto made = [&views] {
    return std::vector<bool>{views.buy != nullptr, views.rent != nullptr, views.trade_unit != nullptr,
                             views.dice != nullptr};
  };
  EXPECT_EQ(made(), std::vector<bool>(4, false));
  for (size_t step = 1; step <= 4; ++step) {
    Frame();
    std::vector<bool> expected(4, false);
    std::fill_n(expected.begin(), step, true);
    EXPECT_EQ(made(), expected) << "step " << step;
  }
  EXPECT_EQ(screen->GetInputListeners(), std::vector<InputListener*>{static_cast<DiceView*>(views.dice)});

  // Ten frames, then the cache loads a phase a frame (the engine time
  // stands still while it loads): animations, images, the empty sound
  // list, then it reports it is done.
  int frames = 0;
  while (screen->GetMode() != CustomGame::kModeStart && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(5 + frames, CustomWindow::kTransitionFrames + 3);
  EXPECT_EQ(AssetCache::Instance().GetPhase(), AssetCache::kPhaseDone);
  EXPECT_EQ(controller->GetRunState(), kRunRunning);
  EXPECT_TRUE(bank_->IsMusicPlaying());
  EXPECT_EQ(bank_->GetMusicIndex(), GameWindow::kInGameMusic);
  ASSERT_NE(screen->GetInterventionRequestManager(), nullptr);
  EXPECT_TRUE(screen->GetInterventionRequestManager()->IsEnabled());
  EXPECT_EQ(screen->GetInputListeners(),
            (std::vector<InputListener*>{static_cast<DiceView*>(screen->GetViews().dice),
                                         screen->GetInterventionRequestManager().get()}));
  ticking = KestraneGame::Instance()->GetTickController()->GetListeners();
  const std::vector<TickListener*> animations = {&screen->GetSpinnerAnimation(), &screen->GetMoneyEmitter(),
                                                 &screen->GetBoardAnimation(0), &screen->GetBoardAnimation(1),
                                                 &screen->GetBoardAnimation(2), &screen->GetBoardAnimation(3)};
  EXPECT_EQ(ticking, animations);
  EXPECT_TRUE(screen->GetLoadingAnimation().GetPiles().empty()) << "released";
  EXPECT_EQ(screen->GetPreloadedImages().GetCount(), static_cast<int>(std::size(kGameScreenAnimations)));
  // The achievement pop-up's medal, a large animation most games never
  // show, waits for the first pop-up.
  EXPECT_EQ(TTexture::Find(TAnimatedTexture::MakeKey(AchievementPopup::kAnimation, TString(), TString())), nullptr);
  // The layout's hint window serves the game buttons, in the game's grey.
  ASSERT_NE(KestraneButton::GetTooltipWindow(), nullptr);
  EXPECT_EQ(KestraneButton::GetTooltipWindow(), screen->FindChild("tooltip", -1));
  EXPECT_EQ(TooltipWindow::GetBackgroundColor()[0], 0.95f);
  ASSERT_NE(screen->GetLowerText(), nullptr);
  EXPECT_TRUE(screen->GetLowerText()->IsShown());
  EXPECT_EQ(screen->GetLowerText()->GetLabel(), TString());

  // Mode 9 lasts one frame; then the game is played.
  Frame();
  EXPECT_EQ(screen->GetMode(), CustomGame::kModePlay);
  const uint32_t timer = controller->GetModel()->GetData()->game_timer();
  Frame(3);
  EXPECT_EQ(controller->GetModel()->GetData()->game_timer(), timer + 3 * 16) << "16 ms a frame";
}

// Without a game the controller does not start; the first frame of play
// leaves for the menus, once, and the screen's modal window goes.
TEST_F(GameScreenLife, WithoutAGameItGoesBackToTheMenus) {
  GameWindow* screen = OpenScreen();
  ASSERT_TRUE(EnterPlay(screen));
  Frame();  // play leaves, and the first leaving frame runs
  EXPECT_EQ(screen->GetPhase(), CustomWindow::kPhaseLeaving);
  EXPECT_EQ(screen->GetMode(), CustomGame::kModeNone);
  Frame(CustomWindow::kTransitionFrames - 2);
  EXPECT_FALSE(screen->IsClosed());
  Frame();  // the screen closes, pops its modal window and goes
  EXPECT_EQ(Opened(), "[scripts/menus.lua]");
  EXPECT_EQ(GameWindow::GetCurrent(), nullptr);
  EXPECT_EQ(manager_->GetTopModal(), root_);
  Frame(5);
  EXPECT_EQ(Opened(), "[scripts/menus.lua]") << "once";
}

// A game that ends leaves for the menus as well.
TEST_F(GameScreenLife, AStoppedGameLeavesForTheMenusOnce) {
  QMGameController* controller = SetGame(SimulatorGame({SeatKind::kComputer, SeatKind::kComputer}));
  GameWindow* screen = OpenScreen();
  ASSERT_TRUE(EnterPlay(screen));
  Frame();
  controller->Stop();
  Frame();
  EXPECT_EQ(screen->GetPhase(), CustomWindow::kPhaseLeaving);
  Frame(CustomWindow::kTransitionFrames + 3);
  EXPECT_EQ(Opened(), "[scripts/menus.lua]");
}

// Closing lets go of everything the game held: input, keys, board, the
// quick-save file it wrote, the controller's link and the current screen;
// once. A quick-save file it did not write (another copy of the program's,
// on the same user folder) is no screen's to delete.
TEST_F(GameScreenLife, ClosingLetsGoOfTheGame) {
  std::ofstream(UserFile(kQuickSaveFile)) << "another copy's checkpoint";
  QMGameController* controller = SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kRandom}));
  GameWindow* screen = OpenScreen();
  EXPECT_TRUE(fs::exists(UserFile(kQuickSaveFile))) << "kept when the screen opens";
  ASSERT_TRUE(EnterPlay(screen));
  ASSERT_TRUE(controller->GetCheckpointFile().Write(UserFile(kQuickSaveFile), controller->GetModel()));

  screen->CloseGame();
  EXPECT_TRUE(screen->IsClosed());
  EXPECT_TRUE(screen->GetInputListeners().empty());
  EXPECT_EQ(screen->GetInterventionRequestManager(), nullptr);
  EXPECT_TRUE(KestraneGame::Instance()->GetTickController()->GetListeners().empty());
  EXPECT_FALSE(fs::exists(UserFile(kQuickSaveFile)));
  EXPECT_FALSE(fs::exists(UserFile(std::string(kQuickSaveFile) + ".txt")));
  EXPECT_EQ(controller->GetGameWindow(), nullptr);
  EXPECT_EQ(GameWindow::GetCurrent(), nullptr);
  // The keys are free for the next screen.
  EXPECT_NE(InterventionRequestManager::Create(nullptr), nullptr);
  std::ofstream(UserFile(kQuickSaveFile)) << "another";
  screen->CloseGame();
  EXPECT_TRUE(fs::exists(UserFile(kQuickSaveFile))) << "closed once";
}

// The game's checkpoint, replaced since by another copy's (the text form
// too, or only the game file): what the other copy wrote stays.
TEST_F(GameScreenLife, ClosingLeavesAnotherCopysCheckpoint) {
  const std::string file = UserFile(kQuickSaveFile);
  const std::string text = file + ".txt";
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"both files", {file, text}},
      {"the game file", {file}},
  };
  for (const auto& [name, replaced] : cases) {
    SCOPED_TRACE(name);
    QMGameController* controller = SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kRandom}));
    GameWindow* screen = OpenScreen();
    ASSERT_TRUE(EnterPlay(screen));
    ASSERT_TRUE(controller->GetCheckpointFile().Write(file, controller->GetModel()));
    for (const std::string& path : replaced) std::ofstream(path) << "another copy's";
    screen->CloseGame();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::exists(text), replaced.size() == 2);
    manager_->DoPopModal(screen->GetParent()->GetIdString());
    manager_->DestroyPendingWindows();
    fs::remove(file);
    fs::remove(text);
  }
}

// A screen that closes while the next is built (the next script opened
// from its last leaving frame): the old one's going, at the next event,
// takes nothing of the new one's: current screen, keys, script functions,
// achievement listener; the new one starts with a fresh mouse and clock.
TEST_F(GameScreenLife, TwoScreensInARow) {
  SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kRandom}));
  GameWindow* first = OpenScreen();
  ASSERT_TRUE(EnterPlay(first));
  Frame(3);
  EXPECT_GT(KVTimeContext::Instance()->GetTotal(), 0);

  first->CloseGame();
  manager_->DoPopModal(first->GetParent()->GetIdString());
  GameWindow* second = OpenScreen();
  EXPECT_EQ(KVTimeContext::Instance()->GetTotal(), 0) << "a fresh game clock";
  Frame();  // the first is destroyed at this event
  EXPECT_EQ(GameWindow::GetCurrent(), second);
  EXPECT_EQ(KestraneGame::Instance()->GetAchievementManager().GetListener(), second);
  for (const char* function : {"OnGameQuit", "OnGameOver", "OnButtonTaxi", "OnActionBarButtonLog",
                               "OnActionBarButtonMenu", "GoMainMenu", "SendCustomGameMessage", "DoUnPause"}) {
    EXPECT_EQ(Eval(std::string("type(") + function + ")"), "function") << function;
  }
  ASSERT_TRUE(EnterPlay(second));
  EXPECT_NE(second->GetInterventionRequestManager(), nullptr);
  EXPECT_EQ(KestraneGame::Instance()->GetController()->GetGameWindow(), second);
  Run("OnGameQuit()");
  EXPECT_EQ(second->GetPhase(), CustomWindow::kPhaseLeaving);
}

// A second screen built while the first still plays stays without keys
// and is not the current screen; the game goes on.
TEST_F(GameScreenLife, ASecondScreenBesideTheFirstPlaysWithoutKeys) {
  SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kRandom}));
  GameWindow* first = OpenScreen();
  ASSERT_TRUE(EnterPlay(first));
  GameWindow* second = OpenScreen();
  ASSERT_TRUE(EnterPlay(second));
  EXPECT_EQ(GameWindow::GetCurrent(), first);
  EXPECT_NE(first->GetInterventionRequestManager(), nullptr);
  EXPECT_EQ(second->GetInterventionRequestManager(), nullptr);
  // Only its dice listen: no keys.
  EXPECT_EQ(second->GetInputListeners(),
            (std::vector<InputListener*>{static_cast<DiceView*>(second->GetViews().dice)}));
}

// The shipped layout's panels bind front to back: each seat gets the panel
// whose taxi button names that seat.
TEST_F(GameScreenLife, EachSeatGetsThePanelItsTaxiButtonNames) {
  SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kRandom, SeatKind::kRandom, SeatKind::kRandom}));
  GameWindow* screen = OpenScreen();
  ASSERT_TRUE(EnterPlay(screen));
  ASSERT_EQ(screen->GetPlayerPanelCount(), 4);
  for (int seat = 0; seat < 4; ++seat) {
    auto* panel = dynamic_cast<TWindow*>(screen->GetPlayerPanel(seat));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), TString::Format("playerview%d", seat));
  }
}

// Every game button of the shipped layout hints what it does, in a text of
// the string table; the action bar has its log, menu and zoom buttons.
TEST_F(GameScreenLife, EveryGameButtonHasAHint) {
  SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kRandom}));
  GameWindow* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  std::vector<KestraneButton*> buttons;
  const auto collect = [&buttons](const auto& self, TWindow* window) -> void {
    if (window->IsKindOf(KestraneButton::GetFactory())) buttons.push_back(static_cast<KestraneButton*>(window));
    for (TWindow* child : window->GetChildren()) self(self, child);
  };
  collect(collect, screen);
  EXPECT_GE(buttons.size(), 14u + 4 * 2 + 1) << "the bar's, the panels' and the cancel button";
  TStringTable* strings = TPlatform::Instance()->GetStringTable();
  for (KestraneButton* button : buttons) {
    SCOPED_TRACE(button->GetName().CStr());
    const std::string key = button->GetTooltipKey().CStr();
    EXPECT_TRUE(key.starts_with("tip.")) << key;
    EXPECT_NE(strings->GetString(button->GetTooltipKey()), TString(kMissingString));
  }
  for (const char* name : {"Btn_ActionBar_Log", "Btn_ActionBar_Menu", "Btn_ActionBar_Zoom"}) {
    EXPECT_NE(screen->GetBoundWindow("actionbarview")->FindChild(name, -1), nullptr) << name;
  }
}

}  // namespace
