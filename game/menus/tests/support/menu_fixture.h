#pragma once
// The template windows' fixture: the widget tests' window system with its
// script, a preference store in a fresh user folder behind the
// application's test services, and the sound manager on a fake device.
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
#include "game/menus/tests/support/store_app_services.h"

class MenuTest : public WithWindowScript<WidgetTest> {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    StartWindowScript();
    SetConfig(kCipherKeyConstantSetting, "Qk9");
    SetConfig("encryptionkey", "MenuTestKey12");
    SetDataFolders(folder_.Path().c_str(), folder_.Path().c_str(), folder_.Path().c_str());
    services_.store = std::make_unique<TPrefs>(true);
    sounds_ = std::make_unique<TSoundManager>(
        [](std::string*) -> std::unique_ptr<TAudioDevice> { return std::make_unique<TFakeAudioDevice>(); });
    ASSERT_TRUE(sounds_->Start());
  }
  void TearDown() override {
    DeleteManager();
    services_.store.reset();
    sounds_.reset();
    SetDataFolders("", "", "");
    WidgetTest::TearDown();
  }

  // Users by name; the current one by index (-1: none).
  void SetUsers(const std::vector<std::string>& names, int current) {
    for (size_t i = 0; i < names.size(); ++i)
      services_.store->SetString("name", names[i].c_str(), static_cast<int>(i), false);
    services_.store->SetInt("curuser", current, -1, true);
  }

  StoreAppServices services_;
  std::unique_ptr<TSoundManager> sounds_;
};
