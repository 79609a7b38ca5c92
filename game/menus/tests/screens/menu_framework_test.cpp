// The menu tree: switching and going back between screens, the first
// screen by the controller's run state, the shared tooltip, the menu types
// and their script functions after the tree is gone; then the main menu's
// load button and game-saved notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/foundation/data_folders.h"
#include "engine/foundation/tests/hostile_files.h"
#include "engine/windows/button.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_root.h"
#include "game/menus/menu_window.h"
#include "entity/time_context.h"
#include "game/menus/tests/support/menu_screens_fixture.h"

namespace {

// A screen that only shows and hides.
class ProbeMenu : public MenuWindow {
 public:
  static TWindow* Create() { return new ProbeMenu(); }
  void PostInit(TWindowStyle* style) override {
    MenuWindow::PostInit(style);
    Hide();
  }
};

class MenuFrameworkTest : public MenuScreensTest {
 protected:
  // A root with the probe screens "mainmenu", "loadmenu", "rulesmenu",
  // "resultsmenu" and, when given, a window named "tooltip" of that type.
  MenuRoot* OpenProbeTree(const std::string& tooltip_type = "") {
    script_->RegisterWindowType("ProbeMenu", &ProbeMenu::Create);
    auto* modal = new TModalWindow();
    manager_->PushModal(modal);
    std::string layout =
        "MakeDialog { MenuRoot { name = 'root', w = 800, h = 600,"
        " ProbeMenu { name = 'mainmenu' }, ProbeMenu { name = 'loadmenu' },"
        " ProbeMenu { name = 'rulesmenu' }, ProbeMenu { name = 'resultsmenu' },";
    if (!tooltip_type.empty()) layout += tooltip_type + " { name = 'tooltip', w = 10, h = 10 },";
    layout += " Window { name = 'plain' } } }";
    EXPECT_TRUE(manager_->RunScriptString(modal, layout.c_str())) << LogText();
    TWindow* root = modal->FindChild("root", -1);
    return root && root->IsKindOf(MenuRoot::GetFactory()) ? static_cast<MenuRoot*>(root) : nullptr;
  }
};

TEST_F(MenuFrameworkTest, ScreensSwitchHideAndRememberWhereToGoBack) {
  MenuRoot* root = OpenProbeTree();
  ASSERT_NE(root, nullptr);
  MenuWindow* main = root->GetMainMenu();
  MenuWindow* load = root->GetLoadMenu();
  MenuWindow* rules = root->GetRulesMenu();
  ASSERT_TRUE(main && load && rules);
  EXPECT_EQ(root->GetSetupMenu(), nullptr) << "no such screen";
  EXPECT_EQ(root->GetScreen("plain"), nullptr) << "not a MenuWindow";
  EXPECT_EQ(main->GetMenuRoot(), root);
  EXPECT_TRUE(main->IsShown());
  EXPECT_FALSE(load->IsShown());

  // Going back without a return screen hides only.
  load->GoBack();
  EXPECT_FALSE(load->IsShown());

  main->SwitchTo(load);
  EXPECT_FALSE(main->IsShown());
  EXPECT_TRUE(load->IsShown());
  EXPECT_EQ(load->GetReturnMenu(), main);
  load->SwitchTo(main);
  EXPECT_EQ(main->GetReturnMenu(), load) << "A -> B -> A makes B the return screen of A";
  main->GoBack();
  EXPECT_TRUE(load->IsShown());
  EXPECT_FALSE(main->IsShown());
  EXPECT_EQ(load->GetReturnMenu(), main) << "kept by GoBack";

  load->SwitchTo(nullptr);
  EXPECT_FALSE(load->IsShown());
  EXPECT_FALSE(main->IsShown()) << "a null target only hides";
}

TEST_F(MenuFrameworkTest, TheFirstScreenFollowsTheRunStateOfTheGameObject) {
  for (int state : {kRunIdle, kRunRunning, kRunStopped}) {
    QMGameController* controller = KestraneGame::Instance()->GetController();
    if (state == kRunRunning) {
      controller->SetModel(MakeGame({SeatKind::kComputer, SeatKind::kComputer}), false);
      controller->Start();
    }
    if (state == kRunStopped) EndedGame(MakeGame({SeatKind::kComputer, SeatKind::kComputer}));
    ASSERT_EQ(controller->GetRunState(), state);
    MenuRoot* root = OpenProbeTree();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetScreen("resultsmenu")->IsShown(), state == 2) << state;
    EXPECT_EQ(root->GetMainMenu()->IsShown(), state != 2) << state;
    manager_->PopModal();
    manager_->DestroyPendingWindows();
  }
}

TEST_F(MenuFrameworkTest, OnlyATooltipWindowBecomesTheSharedTooltip) {
  ASSERT_NE(OpenProbeTree("Tooltip"), nullptr);
  EXPECT_NE(KestraneButton::GetTooltipWindow(), nullptr);
  for (const char* other : {"", "Window"}) {
    ASSERT_NE(OpenProbeTree(other), nullptr);
    EXPECT_EQ(KestraneButton::GetTooltipWindow(), nullptr) << other;
  }
}

TEST_F(MenuFrameworkTest, TheRootKeepsTheClockRunningAndTheMenuTypesRegisterInOrder) {
  MenuRoot* root = OpenProbeTree();
  ASSERT_NE(root, nullptr);
  const int32_t before = KVTimeContext::Instance()->GetTotal();
  Frame(5);
  EXPECT_GT(KVTimeContext::Instance()->GetTotal(), before);
  for (const char* type : {"MenuRoot", "MainMenu", "LoadMenu", "SaveMenu", "PlayerProfileMenu", "RulesMenu",
                           "OptionsMenu", "ResultsMenu", "LoadSaveConfirmMenu"}) {
    EXPECT_EQ(Eval(std::string("type(") + type + ")"), "function") << type;
  }
}

TEST_F(MenuFrameworkTest, TheShippedMenusBuildEveryScreenAndTheirFunctionsGoWithThem) {
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  for (const char* name : {"mainmenu", "loadmenu", "playerprofilemenu", "rulesmenu", "optionsmenu",
                           "loadconfirmmenu", "loaddeleteconfirmmenu", "resultsmenu"}) {
    ASSERT_NE(root->GetScreen(name), nullptr) << name;
    EXPECT_EQ(root->GetScreen(name)->GetParent(), root) << name;
    EXPECT_EQ(root->GetScreen(name)->IsShown(), std::string(name) == "mainmenu") << name;
  }
  EXPECT_NE(KestraneButton::GetTooltipWindow(), nullptr);
  EXPECT_EQ(LogText().find("ERROR"), std::string::npos) << LogText();
  EXPECT_EQ(LogText().find("#####"), std::string::npos) << LogText();

  manager_->PopModal();
  manager_->DestroyPendingWindows();
  for (const char* function : {"OnMainMenuButtonLoad", "OnLoadMenuBtnSaveSlot", "OnDone", "OnLoadConfirmAccept",
                               "OnPlayerProfileBtnAccept", "OnSave", "ScrollUp"}) {
    EXPECT_EQ(Eval(std::string("type(") + function + ")"), "nil") << function;
  }
  // A stale handler kept by a script reports, it does not reach freed memory.
  Run("gStale = OnMainMenuButtonLoad");
  EXPECT_EQ(Eval("tostring(gStale)"), "nil");
}

// [Main menu]

class MainMenuTest : public MenuScreensTest {};

// A damaged save too: the load menu is where it is seen and deleted.
TEST_F(MainMenuTest, TheLoadButtonShowsWhileASlotFileExists) {
  struct Case {
    const char* what;
    int good_slot;     // 0: none
    bool damaged_one;  // slot 1 holds bytes that do not parse
    bool shown;
  };
  const Case cases[] = {
      {"no slots", 0, false, false},
      {"only slot 5", 5, false, true},
      {"a damaged slot 1", 0, true, true},
      {"damaged 1 and good 3", 3, true, true},
  };
  for (const Case& c : cases) {
    for (int slot = 1; slot <= 5; ++slot) std::remove(UserFile(KestraneGame::GetSaveFileName(slot)).c_str());
    if (c.good_slot) {
      auto model = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
      SaveSlot(c.good_slot, model.get());
    }
    if (c.damaged_one) WriteFile("SAVE_01", "not a saved game");
    MenuRoot* root = OpenMenus();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->GetMainMenu()->IsShown()) << "a stopped controller without a game: " << c.what;
    EXPECT_EQ(Shown(root, "btn.load"), c.shown) << c.what;
    // The shown buttons stand one step apart from the column's top: a
    // hidden one leaves no hole.
    std::vector<int32_t> tops;
    for (const char* name : {"btn.continue", "btn.new", "btn.load", "btn.rules", "btn.options"}) {
      TWindow* button = root->GetMainMenu()->FindChild(name, -1);
      ASSERT_NE(button, nullptr) << name;
      if (Shown(root, name)) tops.push_back(button->GetRect().top);
    }
    ASSERT_EQ(tops.size(), c.shown ? 5u : 4u) << c.what;
    EXPECT_EQ(tops[0], 160) << c.what;
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i] - tops[i - 1], 50) << c.what << ", button " << i;
    manager_->PopModal();
    manager_->DestroyPendingWindows();
  }
}

TEST_F(MainMenuTest, ShowingStopsTheGameAndPlaysTheMenuMusic) {
  KestraneGame::Instance()->GetController()->SetModel(MakeGame({SeatKind::kRandom, SeatKind::kRandom}), false);
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(KestraneGame::Instance()->GetController()->GetModel(), nullptr);
  EXPECT_EQ(KestraneGame::Instance()->GetController()->GetRunState(), 2);
  EXPECT_EQ(bank_->GetMusicIndex(), TMainMenu::kMenuMusic);
}

TEST_F(MainMenuTest, TheSavedNoticeShowsOnceAndHidesOnThe202ndTick) {
  app_->SetGameSaved(true);
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(Shown(root, "game_saved"));
  EXPECT_FALSE(app_->IsGameSaved());
  Frame(201);
  EXPECT_TRUE(Shown(root, "game_saved"));
  Frame(1);
  EXPECT_FALSE(Shown(root, "game_saved"));

  // Away and back: no new save, no notice; the count starts again.
  app_->SetGameSaved(true);
  Run("OnMainMenuButtonRules()");
  Frame(3);
  EXPECT_EQ(TMainMenu::GetGameSavedTicks(), 0u);
  Run("Return()");
  EXPECT_TRUE(Shown(root, "game_saved"));
  Frame(201);
  EXPECT_TRUE(Shown(root, "game_saved"));
  Frame(1);
  EXPECT_FALSE(Shown(root, "game_saved"));
  root->GetMainMenu()->Show();
  EXPECT_FALSE(Shown(root, "game_saved")) << "once per save";
}

// The start-up could not make the data folder: nothing the player does is
// kept, which the main menu says for the whole run.
TEST_F(MainMenuTest, ALostDataFolderIsSaidForTheWholeRun) {
  for (const bool lost : {false, true}) {
    SCOPED_TRACE(lost);
    SetConfig(kUserFolderLostSetting, lost ? "1" : "0");
    MenuRoot* root = OpenMenus();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Shown(root, "txt.nodatafolder"), lost);
    EXPECT_EQ(Label(root, "txt.nodatafolder"), Text("menu.main.nodatafolder"));
    Frame(300);
    Run("OnMainMenuButtonRules()");
    Run("Return()");
    EXPECT_EQ(Shown(root, "txt.nodatafolder"), lost) << "after the notices' time, and back";
    manager_->PopModal();
    manager_->DestroyPendingWindows();
  }
  SetConfig(kUserFolderLostSetting, "");
}

// A data folder that is there but takes no new file keeps nothing either:
// the main menu says so before any save fails, and stops once it can. A
// folder the player made under the name the check once used is no sign of
// it: it read as a folder that cannot be written.
TEST_F(MainMenuTest, AReadOnlyDataFolderIsSaidAtTheMenu) {
  const std::string blocker = UserFile("~WRITABLE");
  std::filesystem::create_directory(blocker);
  std::ofstream(blocker + "/held") << "held";
  const std::string folder = std::filesystem::path(blocker).parent_path().string();
  for (const bool read_only : {true, false}) {
    SCOPED_TRACE(read_only ? "read-only" : "writable");
    ASSERT_EQ(chmod(folder.c_str(), read_only ? 0555 : 0755), 0);
    MenuRoot* root = nullptr;
    {
      // What a player meets in a read-only folder, whoever runs the test.
      PlainUserPermissions plain;
      ASSERT_TRUE(plain.ok());
      root = OpenMenus();
    }
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Shown(root, "txt.nodatafolder"), read_only);
    EXPECT_EQ(Label(root, "txt.nodatafolder"), Text(read_only ? "menu.main.readonlyfolder" : "menu.main.nodatafolder"));
    Run("OnMainMenuButtonRules()");
    Run("Return()");
    EXPECT_FALSE(Shown(root, "txt.nodatafolder")) << "once it can";
    manager_->PopModal();
    manager_->DestroyPendingWindows();
  }
  EXPECT_EQ(ReadFile("~WRITABLE/held"), "held") << "the player's folder is left alone";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_NE(entry.path().filename().string().rfind("~WRITABLE-", 0), 0u) << "left behind: " << entry.path();
  }
}

TEST_F(MainMenuTest, ContinueWithoutAReadableFirstSlotLeavesNoGame) {
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  Run("gOpened = '' OnMainMenuButtonContinue()");
  EXPECT_EQ(KestraneGame::Instance()->GetController()->GetModel(), nullptr);

  auto model = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  SaveSlot(1, model.get());
  Run("OnMainMenuButtonContinue()");
  ASSERT_NE(KestraneGame::Instance()->GetController()->GetModel(), nullptr);
  EXPECT_EQ(KestraneGame::Instance()->GetCurrentSlot(), 1);
}

// The "Continue" button with nothing to continue stays on the main menu and
// says so: no game for no file, a damaged one for a file that does not
// open; a later save's notice has its own words again.
TEST_F(MainMenuTest, ContinueWithNothingToContinueSaysSoAndStays) {
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  // The program's script loop, which runs the commands of pressed buttons.
  Start("while true do WaitForMessage() end");
  const std::pair<const char*, const char*> cases[] = {{"", "menu.main.nocontinue"},
                                                       {"not a saved game", "menu.main.damagedcontinue"}};
  for (const auto& [slot, notice] : cases) {
    if (*slot) WriteFile("SAVE_01", slot);
    root->GetMainMenu()->Show();
    ASSERT_FALSE(Shown(root, "game_saved")) << slot;
    Frame(150);
    ASSERT_TRUE(Child<TButton>(root, "btn.continue")->Press());
    manager_->DestroyPendingWindows();
    EXPECT_EQ(KestraneGame::Instance()->GetController()->GetModel(), nullptr) << slot;
    EXPECT_EQ(manager_->GetTopModal()->GetName(), TString("KestraneMenusDlg")) << slot;
    EXPECT_TRUE(root->GetMainMenu()->IsShown()) << slot;
    EXPECT_TRUE(Shown(root, "game_saved")) << slot;
    EXPECT_EQ(Label(root, "game_saved_text"), Text(notice)) << slot;
    Frame(150);
    EXPECT_TRUE(Shown(root, "game_saved")) << "its full time from the press: " << slot;
  }
  app_->SetGameSaved(true);
  root->GetMainMenu()->Show();
  EXPECT_EQ(Label(root, "game_saved_text"), Text("menu.main.saved"));
}

}  // namespace
