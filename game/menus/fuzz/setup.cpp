// Feeds arbitrary bytes to the set-up screen as slot 0 and as the profiles
// file, shows it (restoring the set-up) and then makes handler calls with
// any numbers. The input: a two-byte little-endian length and slot 0, a
// second such length and the profiles file, then three bytes per call (the
// handler, two signed arguments). Row tokens must stay 0..5. The screen is
// built by hand with the children it names, without a display.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/foundation/virtual_paths.h"
#include "game/ai/ai.h"
#include "game/menus/setup_menu.h"
#include "game/menus/tests/support/hand_built_screens.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/fuzz/fuzz_user_folder.h"

namespace {

const std::string& SetupFuzzFolder() {
  static const std::string folder = MakeFuzzUserFolder("kestrane-fuzz-setup");
  return folder;
}

// A two-byte length and that many bytes (fewer at the end) into the file.
void TakeFile(const uint8_t*& data, size_t& size, const std::string& name) {
  if (size < 2) return;
  const size_t length = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
  std::ofstream(SetupFuzzFolder() + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(length));
  data += 2 + length;
  size -= 2 + length;
}

void CallHandler(SetupMenu& setup, uint8_t op, int a, int b) {
  switch (op % 16) {
    case 0: setup.OnChoosePlayerType(a, b); break;
    case 1: setup.OnChooseProfile(a); break;
    case 2: setup.OnChooseAvatar(a); break;
    case 3: setup.OnSetProfile(a, b); break;
    case 4: setup.OnSetAvatar(a, b); break;
    case 5: setup.OnScrollProfile(a, b); break;
    case 6: setup.OnSetGameLength(a * 256 + b); break;
    case 7: setup.OnAdvice(a & 1); break;
    case 8: setup.OnNewProfile(a); break;
    case 9: setup.OnViewProfile(a); break;
    case 10: setup.OnLeave(); break;
    case 11: setup.OnStartGame(); break;
    case 12: setup.AssignToken(a, b); break;
    case 13: setup.Update(); break;
    case 14: setup.Show(); break;
    default: setup.OnReturnToMenu(); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (SetupFuzzFolder().empty()) __builtin_trap();
  static bool ready = [] {
    InstallComputerPlayers();
    SetDataFolders(SetupFuzzFolder().c_str(), "", "");
    return true;
  }();
  (void)ready;
  for (const auto& entry : std::filesystem::directory_iterator(SetupFuzzFolder())) {
    std::filesystem::remove_all(entry.path());
  }
  TakeFile(data, size, KestraneGame::GetSaveFileName(0));
  TakeFile(data, size, "PROFILES");
  KestraneGame* game = KestraneGame::Instance();
  game->LoadProfiles();
  {
    SetupMenu setup;
    hand_built::AddSetupChildren(&setup);
    setup.Show();
    for (; size >= 3; data += 3, size -= 3) {
      CallHandler(setup, data[0], static_cast<int8_t>(data[1]), static_cast<int8_t>(data[2]));
      for (int row = 1; row <= SetupMenu::kRows; ++row) {
        if (setup.GetRowToken(row) < 0 || setup.GetRowToken(row) > 5) __builtin_trap();
      }
    }
  }
  game->GetController()->Quit();
  game->GetProfiles().Clear();
  return 0;
}
