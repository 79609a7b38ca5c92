#pragma once
// The menu screens' fixture: the game screen tests' window system (window
// script, 16 ms frames, DoModal recorded) with the shipped layouts,
// pictures, fonts and strings; the menu window types and the game's button,
// tooltip and text-edit types registered; the sound bank on a fake audio
// device; a fresh user folder; the application's services as plain values;
// the game object released after every test.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/fake_audio_device.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_stream.h"
#include "engine/sound/tests/sound_test_support.h"
#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/text.h"
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/menu_root.h"
#include "game/menus/menu_window.h"
#include "game/presentation/base/kestrane_button.h"
#include "game/presentation/base/sound_bank.h"
#include "game/presentation/base/tests/support/fake_app_services.h"
#include "game/presentation/base/tooltip_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/tests/support/screen_test_support.h"
#include "game/presentation/tests/support/shipped_assets.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

class MenuScreensTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    UseShippedGameAssets(platform_.strings);
    if (HasFatalFailure()) return;
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/menu", "menu/");
    RegisterVirtualFile("assets/scripts/menu_widgets.lua", KESTRANE_BUILD_ASSETS_DIR "/scripts/menu_widgets.lua");
    RegisterOggBuilder();
    RegisterFolder(KESTRANE_BUILD_ASSETS_DIR "/audio", "audio/");
    sounds_ = std::make_unique<TSoundManager>(
        [](std::string*) -> std::unique_ptr<TAudioDevice> { return std::make_unique<TFakeAudioDevice>(); });
    ASSERT_TRUE(sounds_->Start());
    bank_ = std::make_unique<SoundBank>();
    MenuRoot::RegisterMenuTypes();
    script_->RegisterWindowType("KestraneButton", KestraneButton::GetFactory());
    script_->RegisterWindowType("Tooltip", TooltipWindow::GetFactory());
    script_->RegisterWindowType("TextEdit", TCustomTextEdit::GetFactory());
    SetDataFolders(user_.Path().c_str(), "", "");
    InstallComputerPlayers();
    app_ = std::make_unique<FakeAppServices>();
    // As in the program: layout labels are string-table labels.
    manager_->SetTranslateLabels(true);
    Run("DoModal = gLibraryDoModal ReadFile = function(file) dofile('assets/' .. file) end");
    // The game screen is not built here: opening it is recorded.
    Run("function DoModal(name) gOpened = gOpened .. '[' .. tostring(name) .. ']' end");
  }
  void TearDown() override {
    DeleteManager();
    KestraneGame::Release();
    KestraneButton::SetTooltipWindow(nullptr);
    app_.reset();
    SetDataFolders("", "", "");
    bank_.reset();
    sounds_.reset();
    ScreenTest::TearDown();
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

  int Played(int index) {
    const std::shared_ptr<TSound> sound = bank_->Get(index);
    int count = 0;
    for (const auto& stream : sounds_->GetLiveStreams()) {
      if (sound && stream->GetCurrentNotify() == sound->GetData()) ++count;
    }
    return count;
  }

  std::string UserFile(const std::string& name) const { return user_.Path() + "/" + name; }

  TempFolder user_;
  std::unique_ptr<TSoundManager> sounds_;
  std::unique_ptr<SoundBank> bank_;
  std::unique_ptr<FakeAppServices> app_;
};
