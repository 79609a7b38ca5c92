#pragma once
// The game screen tests' fixture: the window system on the recording
// display with its script, the entity layer reset around every test, the
// engine time stepped by hand 16 ms a frame, and a screen class that
// records its hooks. Screens are built by a layout, as the game builds
// them, inside a modal window of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "engine/windows/tests/support/windows_test_support.h"
#include "entity/tests/support/entity_test_support.h"
#include "game/presentation/custom_game.h"

// A CustomGame that notes its hooks ("release", "left", "entered", "mode6",
// "message:<text>", "quit") in a log the test reads.
class ProbeGame : public CustomGame {
 public:
  static TWindow* Create() { return new ProbeGame(); }

  void OnRelease() override { Note("release"); }
  void OnQuitRequest() override { Note("quit"); }
  void SendCustomGameMessage(const TString& message) override { Note(std::string("message:") + message.CStr()); }
  void OnLeft() override {
    Note("left");
    CustomGame::OnLeft();
  }
  void OnEntered() override {
    Note("entered");
    CustomGame::OnEntered();
  }
  bool UpdateMode6() override {
    Note("mode6 after " + std::to_string(KVTimeContext::Instance()->GetLastElapsed()) + "ms");
    return true;
  }

  static inline std::vector<std::string>* log = nullptr;

 private:
  void Note(const std::string& what) {
    if (log) log->push_back(what);
  }
};

class ScreenTest : public WithWindowScript<WindowSystemTest> {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    ResetEntityLayer();
    time_.Set(100000);
    platform_.asset_manager = &assets_;
    StartWindowScript();
    core::WindowManager::Instance();
    root_ = MakeRoot();
    script_->RegisterWindowType("ProbeGame", &ProbeGame::Create);
    ProbeGame::log = &game_log_;
    // DoModal as the tests see it: the names it was called with, in order.
    Run("gLibraryDoModal = DoModal gOpened = ''"
        " function DoModal(name) gOpened = gOpened .. '[' .. tostring(name) .. ']' end");
  }
  void TearDown() override {
    ProbeGame::log = nullptr;
    WindowSystemTest::TearDown();
    ResetEntityLayer();
  }

  // The shipped layouts, fonts and pictures, and the real DoModal.
  void UseShippedAssets() {
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/scripts", "scripts/");
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/interface", "interface/");
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/fonts", "fonts/");
    Run("DoModal = gLibraryDoModal");
  }

  // Pushes a modal window of that name (empty: unnamed) and builds a
  // screen in it through the layout, with the script's "path" set.
  ProbeGame* BuildScreen(const std::string& modal_name = "KestraneGameDlg") {
    auto* modal = new TModalWindow();
    modal->SetName(modal_name.c_str());
    manager_->PushModal(modal);
    Run("path = 'scripts/kestrane_game.lua' MakeDialog { ProbeGame { name = 'screen', w = 800, h = 600 } }");
    auto* screen = dynamic_cast<ProbeGame*>(modal->FindChild("screen", 1));
    EXPECT_NE(screen, nullptr);
    return screen;
  }

  // One frame of the game screen: 16 ms pass and the window manager runs.
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      time_.Advance(CustomWindow::kFrameIntervalMs);
      manager_->HandleEvent(Event(kEventIdle));
    }
  }

  std::string Opened() { return Global("gOpened"); }

  // What the probe screens noted since the last call.
  std::vector<std::string> TakeGameLog() {
    std::vector<std::string> taken;
    taken.swap(game_log_);
    return taken;
  }

  TAssetManager assets_;
  TModalWindow* root_ = nullptr;
  std::vector<std::string> game_log_;
};
