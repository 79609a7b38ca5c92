#pragma once
// The shipped game assets as the game's tests read them: the built
// layouts, pictures, fonts and animations registered by their virtual names,
// and the strings loaded into the platform's table.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/string_table.h"
#include "engine/foundation/virtual_paths.h"

inline void UseShippedGameAssets(TStringTable& strings) {
  for (const char* folder : {"scripts", "hud", "ui", "fonts", "characters", "interface"}) {
    ScanFolder((std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
  }
  RegisterVirtualFile("strings.xml", KESTRANE_BUILD_ASSETS_DIR "/strings.xml");
  ASSERT_TRUE(strings.Load("strings.xml"));
}
