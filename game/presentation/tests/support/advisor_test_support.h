#pragma once
// The advisor tests' fixture: the window system on the recording display
// with its script and the shipped layout, pictures, fonts and strings; the
// sound bank over the generated sounds on a fake audio device (a sound
// counts as played while its one-shot stream lives, and nothing is mixed,
// so every stream lives); the game clock stepped by hand; and a game with
// two human players.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/platform/fake_audio_device.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_stream.h"
#include "engine/sound/tests/sound_test_support.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "engine/windows/tests/support/windows_test_support.h"
#include "engine/windows/text.h"
#include "entity/tests/support/entity_test_support.h"
#include "entity/time_context.h"
#include "game/base/sound_bank.h"
#include "game/base/tests/support/shipped_assets.h"
#include "game/presentation/advisor.h"
#include "game/presentation/game_window.h"
#include "game/presentation/hint_manager.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/loading_animation.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/windows/in_game_window_types.h"

class AdvisorTest : public WithWindowScript<WindowSystemTest> {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    ResetEntityLayer();
    platform_.asset_manager = &assets_;
    UseShippedGameAssets(platform_.strings);
    if (HasFatalFailure()) return;
    RegisterOggBuilder();
    RegisterFolder(KESTRANE_BUILD_ASSETS_DIR "/audio", "audio/");
    sounds_ = std::make_unique<TSoundManager>(
        [](std::string*) -> std::unique_ptr<TAudioDevice> { return std::make_unique<TFakeAudioDevice>(); });
    ASSERT_TRUE(sounds_->Start());
    bank_ = std::make_unique<SoundBank>();
    StartWindowScript();
    root_ = MakeRoot();
    script_->RegisterWindowType("Advisor", Advisor::GetFactory());
    // The advisor stands in the game screen, which the layout builds too.
    script_->RegisterWindowType("GameWindow", GameWindow::GetFactory());
    RegisterInGameWindowTypes(script_);
    model_ = std::make_unique<GameModel>(5u);
    model_->AddPlayer();
    model_->AddPlayer();
    hints_.SetModel(model_.get());
  }
  void TearDown() override {
    hints_.SetAdvisor(nullptr);
    DeleteManager();
    KestraneGame::Release();
    LoadingAnimation::ReleasePackTextures();
    bank_.reset();
    sounds_.reset();
    WindowSystemTest::TearDown();
    ResetEntityLayer();
  }

  // The shipped game layout in a modal window of its own; its advisor.
  Advisor* BuildAdvisor() {
    auto* modal = new TModalWindow();
    manager_->PushModal(modal);
    modal->SetSize(800, 600);
    EXPECT_TRUE(manager_->RunScriptFile(modal, "scripts/kestrane_game.lua")) << LogText();
    auto* advisor = static_cast<Advisor*>(modal->FindChild("advisor", -1));
    EXPECT_NE(advisor, nullptr);
    if (advisor) {
      EXPECT_TRUE(advisor->IsKindOf(Advisor::GetFactory()));
    }
    return advisor;
  }
  // The advisor of the layout, switched on and linked to the hints.
  Advisor* BuildLinkedAdvisor(bool enabled = true) {
    Advisor* advisor = BuildAdvisor();
    advisor->SetEnabled(enabled);
    hints_.SetAdvisor(advisor);
    return advisor;
  }

  // The game clock's total becomes total_ms (one tick of the difference).
  void SetGameTime(int32_t total_ms) {
    auto clock = KVTimeContext::Instance();
    if (clock->GetTotal() == 0) clock->Tick();  // the first tick measures nothing
    time_.Advance(static_cast<uint32_t>(total_ms - clock->GetTotal()));
    clock->Tick();
  }

  // How many times the index's sound has started.
  int Played(int index) {
    const std::shared_ptr<TSound> sound = bank_->Get(index);
    int count = 0;
    for (const auto& stream : sounds_->GetLiveStreams()) {
      if (sound && stream->GetCurrentNotify() == sound->GetData()) ++count;
    }
    return count;
  }

  static TWindow* Child(Advisor* advisor, const char* name) { return advisor->FindChild(name, -1); }
  static bool Shown(Advisor* advisor, const char* name) {
    TWindow* child = Child(advisor, name);
    return child && child->IsShown();
  }
  static TPoint Place(const TWindow* window) { return TPoint{window->GetRect().left, window->GetRect().top}; }
  static std::string Label(Advisor* advisor, const char* name) {
    auto* text = static_cast<TText*>(Child(advisor, name));
    return text ? text->GetLabel().CStr() : "(none)";
  }
  std::string Text(const char* key) { return platform_.strings.GetString(key).CStr(); }

  TAssetManager assets_;
  std::unique_ptr<TSoundManager> sounds_;
  std::unique_ptr<SoundBank> bank_;
  TModalWindow* root_ = nullptr;
  std::unique_ptr<GameModel> model_;
  HintManager hints_;
};
