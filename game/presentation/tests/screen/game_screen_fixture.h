#pragma once
// The game screen tests' fixture: the screen tests' window system (the
// recording display, the window script with DoModal recorded, the engine
// time stepped 16 ms a frame) with the shipped layouts, pictures, fonts,
// animations and strings; the sound bank on a fake audio device; a fresh
// user folder; and the game object released after every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/fake_audio_device.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_stream.h"
#include "engine/sound/tests/sound_test_support.h"
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/base/asset_cache.h"
#include "game/base/sound_bank.h"
#include "game/base/tests/support/fake_app_services.h"
#include "game/base/tests/support/shipped_assets.h"
#include "game/presentation/advisor.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/loading_animation.h"
#include "game/presentation/qm_game_controller.h"
#include "game/presentation/tests/support/screen_test_support.h"
#include "game/rules/game_model.h"
#include "game/view_interfaces/board_hud_controller_interface.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/windows/in_game_window_types.h"
#include "gen_src/GameModelData.pb.h"

class GameScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    UseShippedGameAssets(platform_.strings);
    if (HasFatalFailure()) return;
    RegisterOggBuilder();
    RegisterFolder(KESTRANE_BUILD_ASSETS_DIR "/audio", "audio/");
    sounds_ = std::make_unique<TSoundManager>(
        [](std::string*) -> std::unique_ptr<TAudioDevice> { return std::make_unique<TFakeAudioDevice>(); });
    ASSERT_TRUE(sounds_->Start());
    bank_ = std::make_unique<SoundBank>();
    script_->RegisterWindowType("GameWindow", GameWindow::GetFactory());
    script_->RegisterWindowType("Advisor", Advisor::GetFactory());
    RegisterInGameWindowTypes(script_);
    SetDataFolders(user_.Path().c_str(), "", "");
    InstallComputerPlayers();
    app_ = std::make_unique<FakeAppServices>();
  }
  void TearDown() override {
    // The screens go with the window manager, before the game object.
    DeleteManager();
    KestraneGame::Release();
    LoadingAnimation::ReleasePackTextures();
    AssetCache::Instance().Clear();
    BoardViewInterface::SetFactory(nullptr);
    BoardHUDControllerInterface::SetFactory(nullptr);
    app_.reset();
    SetDataFolders("", "", "");
    bank_.reset();
    sounds_.reset();
    ScreenTest::TearDown();
  }

  // The game the next screen plays, in the game object's controller.
  QMGameController* SetGame(std::unique_ptr<GameModel> model, bool resumed = false) {
    QMGameController* controller = KestraneGame::Instance()->GetController();
    controller->SetModel(std::move(model), resumed);
    return controller;
  }
  // A new game of the simulator's: the seeds' kinds (computer seats with
  // computer players), the seed.
  static std::unique_ptr<GameModel> SimulatorGame(std::vector<SeatKind> seats, uint32_t seed = 5) {
    SimulationSetup setup;
    setup.seed = seed;
    setup.seats = std::move(seats);
    return MakeSimulatedGame(setup);
  }

  // The shipped game layout in its modal window, as DoModal builds it.
  GameWindow* OpenScreen() {
    auto* modal = new TModalWindow();
    manager_->PushModal(modal);
    EXPECT_TRUE(manager_->RunScriptFile(modal, GameWindow::kLayoutScript)) << LogText();
    auto* screen = dynamic_cast<GameWindow*>(modal->FindChild("KestraneGameWindow", -1));
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // Frames until the screen plays (mode 6); false when it does not within
  // the limit. Answers the entering frames through frames.
  bool EnterPlay(GameWindow* screen, int limit = 100, int* frames = nullptr) {
    int count = 0;
    while (screen->GetMode() != CustomGame::kModePlay && count < limit) {
      Frame();
      ++count;
    }
    if (frames) *frames = count;
    return screen->GetMode() == CustomGame::kModePlay;
  }

  // How many instances of the index's sound have started (nothing is
  // mixed, so every one-shot stream lives).
  int Played(int index) {
    const std::shared_ptr<TSound> sound = bank_->Get(index);
    int count = 0;
    for (const auto& stream : sounds_->GetLiveStreams()) {
      if (sound && stream->GetCurrentNotify() == sound->GetData()) ++count;
    }
    return count;
  }

  std::string UserFile(const std::string& name) const { return user_.Path() + "/" + name; }

  // Long games: the sound card plays the frame's time (muted) and the
  // program's pump lets the ended streams go, as in play; otherwise every
  // sound of the game (each footstep) stays live with its buffer, and each
  // refill pass walks them all.
  void HearFrame() {
    if (auto* device = static_cast<TFakeAudioDevice*>(sounds_->GetDevice())) {
      device->Skip(kMixRate * CustomWindow::kFrameIntervalMs / 1000);
    }
    sounds_->MainThreadUpdate();
  }
  // Where a long game's checkpoints go: memory where the system has it
  // (syncing them to a busy disk took most of the time).
  static std::filesystem::path SaveFolderBase() {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    return std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
  }
  // One frame of a long game: the screen, the program's tasks, the sound.
  void PlayFrame() {
    Frame();
    TPlatform::Instance()->GetTaskList()->Run(0);
    HearFrame();
  }
  // A long game on the shipped screen, played by input events: the game
  // set, the screen playing with no drawing kept, its checkpoints in saves
  // (kept by the caller), the program's script loop running the commands
  // of pressed buttons, the advisor as the game has it. Null, with a
  // failure, when the screen does not play.
  GameWindow* PlayLongGame(std::unique_ptr<GameModel> model, const TempFolder& saves) {
    QMGameController* controller = SetGame(std::move(model));
    GameWindow* screen = OpenScreen();
    if (screen == nullptr) return nullptr;
    display_->platform.dx.KeepNoRecord();
    SetDataFolders(saves.Path().c_str(), "", "");
    if (!EnterPlay(screen)) {
      ADD_FAILURE() << "the screen does not play";
      return nullptr;
    }
    Start("while true do WaitForMessage() end");
    screen->GetAdvisor()->SetEnabled(controller->GetModel()->GetData()->use_advisor());
    return screen;
  }

  TempFolder user_;
  std::unique_ptr<TSoundManager> sounds_;
  std::unique_ptr<SoundBank> bank_;
  std::unique_ptr<FakeAppServices> app_;
};
