#pragma once
// The pixel tests of the shipped game layout: the window system over the
// display on OpenGL (xvfb-run with Mesa), text drawn through the renderer
// as the program draws it, the shipped assets, and the game's window types.
// OpenLayout builds "scripts/kestrane_game.lua" in a modal window of the
// screen's size.
#include <memory>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/render/font_cache.h"
#include "engine/render/mini_vec_draw.h"
#include "engine/render/tests/gl/gl_test_support.h"
#include "engine/render/text_device.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "entity/tests/support/entity_test_support.h"
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/base/tests/support/shipped_assets.h"
#include "game/presentation/advisor.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/loading_animation.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/game_model.h"
#include "game/windows/in_game_window_types.h"

class GameLayoutPixels : public GlTest {
 protected:
  void SetUp() override {
    ResetEntityLayer();
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    text_device_ = MakeRendererTextDevice();
    SetTextDevice(text_device_.get());
    TQmMiniVecDraw::CreateInstance();
    platform_.asset_manager = &assets_;
    UseShippedGameAssets(platform_.strings);
    if (HasFatalFailure()) return;
    manager_ = new TWindowManager();
    platform_.window_manager = manager_;
    manager_->SetScript(new TWindowScript());
    manager_->GetScript()->RegisterWindowType("Advisor", Advisor::GetFactory());
    manager_->GetScript()->RegisterWindowType("GameWindow", GameWindow::GetFactory());
    RegisterInGameWindowTypes(manager_->GetScript());
    manager_->SetRootWindow(new TModalWindow());
  }
  void TearDown() override {
    delete manager_;
    platform_.window_manager = nullptr;
    KestraneGame::Release();
    // The screen loaded them for the process: they go before the display.
    LoadingAnimation::ReleasePackTextures();
    TQmMiniVecDraw::DestroyInstance();
    TFontCache::Instance().Clear();
    SetTextDevice(nullptr);
    text_device_.reset();
    GlTest::TearDown();
    ResetEntityLayer();
  }

  TModalWindow* OpenLayout() {
    auto* modal = new TModalWindow();
    manager_->PushModal(modal);
    modal->SetSize(800, 600);
    EXPECT_TRUE(manager_->RunScriptFile(modal, GameWindow::kLayoutScript));
    return modal;
  }
  // The layout's game screen over a new game of two seats that answer at
  // random, the controller attached.
  GameWindow* OpenTwoSeatScreen() {
    InstallComputerPlayers();
    SimulationSetup setup;
    setup.seats = {SeatKind::kRandom, SeatKind::kRandom};
    KestraneGame::Instance()->GetController()->SetModel(MakeSimulatedGame(setup), false);
    auto* screen = dynamic_cast<GameWindow*>(OpenLayout()->FindChild("KestraneGameWindow", -1));
    if (screen) screen->AttachController();
    return screen;
  }
  // Draws a frame over a white table.
  void DrawFrame() {
    Background(TVec4(1, 1, 1, 1));
    clock_.Advance(100);  // past the window manager's frame pacing
    manager_->Invalidate();
    manager_->Draw();
  }

  std::unique_ptr<TTextDevice> text_device_;
  FakePlatform platform_;
  TAssetManager assets_;
  TWindowManager* manager_ = nullptr;
};
