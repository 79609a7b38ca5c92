#pragma once
// The menu screens' fixture: the game screen tests' (window script, 16 ms
// frames, DoModal recorded, shipped layouts and strings, sound bank, fresh
// user folder, the application's services as plain values, the game object
// released after every test) with the menu pictures, the menu window types
// and the game's button, tooltip and text-edit types, and translated
// layout labels as in the program.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/text.h"
#include "game/ai/simulated_game.h"
#include "game/base/kestrane_button.h"
#include "game/base/tooltip_window.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/menu_root.h"
#include "game/menus/menu_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

class MenuScreensTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/menu", "menu/");
    RegisterVirtualFile("assets/scripts/menu_widgets.lua", KESTRANE_BUILD_ASSETS_DIR "/scripts/menu_widgets.lua");
    MenuRoot::RegisterMenuTypes();
    script_->RegisterWindowType("KestraneButton", KestraneButton::GetFactory());
    script_->RegisterWindowType("Tooltip", TooltipWindow::GetFactory());
    script_->RegisterWindowType("TextEdit", TCustomTextEdit::GetFactory());
    // As in the program: layout labels are string-table labels.
    manager_->SetTranslateLabels(true);
  }
  void TearDown() override {
    GameScreenTest::TearDown();
    KestraneButton::SetTooltipWindow(nullptr);
  }

  // A layout in a modal window of that name, as DoModal builds it.
  TModalWindow* OpenLayout(const char* script, const char* modal_name) {
    auto* modal = new TModalWindow();
    modal->SetName(modal_name);
    manager_->PushModal(modal);
    EXPECT_TRUE(manager_->RunScriptFile(modal, script)) << LogText();
    return modal;
  }
  MenuRoot* OpenMenus() {
    TModalWindow* modal = OpenLayout("scripts/menus.lua", "KestraneMenusDlg");
    TWindow* root = modal->FindChild("menuroot", -1);
    EXPECT_TRUE(root && root->IsKindOf(MenuRoot::GetFactory()));
    return root && root->IsKindOf(MenuRoot::GetFactory()) ? static_cast<MenuRoot*>(root) : nullptr;
  }

  template <class T>
  T* Child(TWindow* root, const std::string& name) {
    TWindow* window = root ? root->FindChild(name.c_str(), -1) : nullptr;
    EXPECT_TRUE(window && window->IsKindOf(T::GetFactory())) << name;
    return window && window->IsKindOf(T::GetFactory()) ? static_cast<T*>(window) : nullptr;
  }
  bool Shown(TWindow* root, const std::string& name) {
    TWindow* window = root ? root->FindChild(name.c_str(), -1) : nullptr;
    EXPECT_NE(window, nullptr) << name;
    return window && window->IsShown();
  }
  std::string Label(TWindow* root, const std::string& name) {
    TText* text = Child<TText>(root, name);
    return text ? text->GetLabel().CStr() : std::string();
  }
  // Whether the image shows the picture of that name (textures are fetched
  // once per name); an empty name: no picture.
  bool ShowsPicture(TWindow* root, const std::string& name, const std::string& picture) {
    TImage* image = Child<TImage>(root, name);
    if (!image) return false;
    if (picture.empty()) return image->GetTexture() == nullptr;
    return image->GetTexture() && image->GetTexture() == TTexture::Get(picture.c_str(), 0);
  }
  std::string Text(const char* label, const char* argument = "") {
    return platform_.strings.GetString(label, argument).CStr();
  }

  // A simulator's game of those seats; seat i is named "Seat<i>".
  static std::unique_ptr<GameModel> MakeGame(std::vector<SeatKind> seats, uint32_t seed = 5) {
    SimulationSetup setup;
    setup.seed = seed;
    setup.seats = std::move(seats);
    std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
    for (int i = 0; i < model->GetPlayerCount(); ++i) {
      model->GetPlayer(i)->GetData()->set_name("Seat" + std::to_string(i));
    }
    return model;
  }
  // The game as the controller holds it after its end: stopped, model kept.
  GameModel* EndedGame(std::unique_ptr<GameModel> model) {
    QMGameController* controller = KestraneGame::Instance()->GetController();
    controller->SetModel(std::move(model), false);
    controller->Start();
    controller->Stop();
    controller->Update(0);
    EXPECT_EQ(controller->GetRunState(), kRunStopped);
    return controller->GetModel();
  }
  void SaveSlot(int slot, GameModel* model) {
    ASSERT_TRUE(GameModel::Save(UserFile(KestraneGame::GetSaveFileName(slot)), model));
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(UserFile(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(UserFile(name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  bool FileExists(const std::string& name) { return std::ifstream(UserFile(name)).good(); }
  // What the main loop script does with a pressed button's command.
  void RunQueuedCommands() { Run("for i = 1, table.getn(gCommandQueue) do gCommandQueue[i]() end gCommandQueue = {}"); }
};
