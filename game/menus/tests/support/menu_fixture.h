#pragma once
// The template windows' fixture: the widget tests' window system with its
// script, a preference store in a fresh user folder behind the
// application's services, and the sound manager on a fake device.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/cipher.h"
#include "engine/foundation/config.h"
#include "engine/foundation/prefs.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/fake_audio_device.h"
#include "engine/sound/sound_manager.h"
#include "engine/windows/tests/support/widget_test_support.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "game/presentation/base/app_services.h"

// The services over a real store; the flags are plain fields.
class MenuServices : public AppServices {
 public:
  bool IsInactive() const override { return false; }
  bool IsPausePending() const override { return false; }
  void SetPausePending(bool) override {}
  int GetCurrentSaveSlot() const override { return 0; }
  void SetCurrentSaveSlot(int) override {}
  bool IsGameSaved() const override { return false; }
  void SetGameSaved(bool) override {}
  int GetGameMode() const override { return 0; }
  bool IsFullScreen() const override { return full_screen; }
  void ApplyUserVolumes() override {}
  int GetCurrentUser() override { return prefs->GetInt("curuser", -1, -1); }
  TString GetCurrentUserName() override { return GetUserName(GetCurrentUser()); }
  TString GetUserName(int index) override { return prefs->GetString("name", TString(), index); }
  TPrefs* GetPrefs() override { return prefs.get(); }
  TQmHiscores* GetHiscores() override { return nullptr; }

  std::unique_ptr<TPrefs> prefs;
  bool full_screen = false;
};

class MenuTest : public WithWindowScript<WidgetTest> {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    StartWindowScript();
    SetConfig(kCipherKeyConstantSetting, "Qk9");
    SetConfig("encryptionkey", "MenuTestKey12");
    SetDataFolders(folder_.Path().c_str(), folder_.Path().c_str(), folder_.Path().c_str());
    services_.prefs = std::make_unique<TPrefs>(true);
    AppServices::Install(&services_);
    sounds_ = std::make_unique<TSoundManager>(
        [](std::string*) -> std::unique_ptr<TAudioDevice> { return std::make_unique<TFakeAudioDevice>(); });
    ASSERT_TRUE(sounds_->Start());
  }
  void TearDown() override {
    DeleteManager();
    AppServices::Install(nullptr);
    services_.prefs.reset();
    sounds_.reset();
    SetDataFolders("", "", "");
    WidgetTest::TearDown();
  }

  // Users by name; the current one by index (-1: none).
  void SetUsers(const std::vector<std::string>& names, int current) {
    for (size_t i = 0; i < names.size(); ++i)
      services_.prefs->SetString("name", names[i].c_str(), static_cast<int>(i), false);
    services_.prefs->SetInt("curuser", current, -1, true);
  }

  MenuServices services_;
  std::unique_ptr<TSoundManager> sounds_;
};
