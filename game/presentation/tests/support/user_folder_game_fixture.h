#pragma once
// A fresh temporary user folder for the game object, with the computer
// players installed; each test makes the game object and it is released
// after the test. Sounds play through a bank on a fake device.
#include <string>

#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/virtual_paths.h"
#include "game/ai/ai.h"
#include "game/base/tests/support/sound_bank_fixture.h"
#include "game/presentation/kestrane_game.h"

class UserFolderGameTest : public SoundBankFixture {
 protected:
  void SetUp() override {
    SoundBankFixture::SetUp();
    InstallComputerPlayers();
    SetDataFolders(folder_.Path().c_str(), "", "");
  }
  void TearDown() override {
    KestraneGame::Release();
    SetDataFolders("", "", "");
    SoundBankFixture::TearDown();
  }

  std::string UserFile(const std::string& name) const { return folder_.Path() + "/" + name; }

  TempFolder folder_;
};
