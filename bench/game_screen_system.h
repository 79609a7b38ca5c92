#pragma once
// The benchmarks' (and the resumed-game fuzz target's) game screen: the
// window system on the recording display with the shipped layouts, the
// game's window types and the engine time in hand. One per benchmark
// iteration; the resumed-game fuzz target builds one screen for all its
// inputs.
#include <memory>
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/event.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "entity/collision_context.h"
#include "entity/layer_window_manager.h"
#include "entity/mouse_context.h"
#include "entity/time_context.h"
#include "game/base/asset_cache.h"
#include "game/presentation/advisor.h"
#include "game/presentation/custom_window.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/loading_animation.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/game_model.h"
#include "game/windows/in_game_window_types.h"

class ScreenSystem {
 public:
  ScreenSystem() {
    platform_.asset_manager = &assets_;
    for (const char* folder : {"scripts", "hud", "ui", "fonts", "characters", "interface"}) {
      ScanFolder((std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
    }
    RegisterVirtualFile("strings.xml", KESTRANE_BUILD_ASSETS_DIR "/strings.xml");
    platform_.strings.Load("strings.xml");
    manager_ = new TWindowManager();
    platform_.window_manager = manager_;
    manager_->SetScript(new TWindowScript());
    manager_->GetScript()->RegisterWindowType("GameWindow", GameWindow::GetFactory());
    manager_->GetScript()->RegisterWindowType("Advisor", Advisor::GetFactory());
    RegisterInGameWindowTypes(manager_->GetScript());
    manager_->SetRootWindow(new TModalWindow());
    core::WindowManager::Instance();
    // Nothing here reads what was drawn: the fake display keeps no record,
    // so that its bookkeeping is not timed as the game's.
    display_.platform.dx.KeepNoRecord();
  }
  ~ScreenSystem() {
    delete manager_;
    platform_.window_manager = nullptr;
    KestraneGame::Release();
    LoadingAnimation::ReleasePackTextures();
    AssetCache::Instance().Clear();
    KVCollisionContext::Reset();
    KVMouseContext::Reset();
    KVTimeContext::Reset();
    core::WindowManager::ResetForTests();
    ClearVirtualFiles();
  }

  // A game screen over the game (a new one, or resumed from a save), built
  // and not yet entered (the game does not run).
  GameWindow* Build(std::unique_ptr<GameModel> game, bool resumed = false) {
    KestraneGame::Instance()->GetController()->SetModel(std::move(game), resumed);
    auto* modal = new TModalWindow();
    manager_->PushModal(modal);
    manager_->RunScriptFile(modal, GameWindow::kLayoutScript);
    return dynamic_cast<GameWindow*>(modal->FindChild("KestraneGameWindow", -1));
  }
  // A game screen over the game, in play.
  GameWindow* Open(std::unique_ptr<GameModel> game) {
    GameWindow* screen = Build(std::move(game));
    while (screen && screen->GetMode() != CustomGame::kModePlay) Frame();
    return screen;
  }
  void Frame() {
    time_.Advance(CustomWindow::kFrameIntervalMs);
    TEvent idle;
    idle.type = kEventIdle;
    manager_->HandleEvent(idle);
  }

 private:
  FakeEngineTime time_{100000};
  FakePlatform platform_;
  TAssetManager assets_;
  RecordingDisplay display_{800, 600, false};
  TWindowManager* manager_ = nullptr;
};

