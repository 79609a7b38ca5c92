// Feeds arbitrary bytes to the menu screens as a save slot's file and as
// the profiles file: the load menu's rows, the load and overwrite
// confirmations, the results screen and the profile editor read them. The
// input is a two-byte little-endian header (the slot file's length), the
// slot file, then the profiles file (none when empty). The screens are
// built by hand with the children they name, without a display.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/foundation/virtual_paths.h"
#include "engine/script/lua_table.h"
#include "engine/script/script.h"
#include "engine/windows/text.h"
#include "engine/windows/window_style.h"
#include "game/ai/ai.h"
#include "game/base/tests/support/fake_app_services.h"
#include "game/menus/load_menu.h"
#include "game/menus/load_save_confirm_menu.h"
#include "game/menus/player_profile_menu.h"
#include "game/menus/results_menu.h"
#include "game/menus/tests/support/hand_built_screens.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/fuzz/fuzz_user_folder.h"
#include "game/rules/profile.h"

namespace {

const std::string& UserFolder() {
  static const std::string folder = MakeFuzzUserFolder("kestrane-fuzz-menus");
  return folder;
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream(UserFolder() + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The style a layout gives a confirmation in that mode. Made once: a run
// that ends holding more blocks than it began with (the script's own
// garbage) makes the fuzzer scan the whole heap for leaks after it.
TWindowStyle* ConfirmationStyle(int mode) {
  static TScript* script = new TScript();
  static std::map<int, std::pair<std::unique_ptr<TLuaTable>, std::unique_ptr<TWindowStyle>>>* styles =
      new std::map<int, std::pair<std::unique_ptr<TLuaTable>, std::unique_ptr<TWindowStyle>>>();
  auto& style = (*styles)[mode];
  if (!style.second) {
    script->DoLuaString(("return { mode = " + std::to_string(mode) + " }").c_str(), -1, 1);
    style.first = std::make_unique<TLuaTable>(script->GetState());
    style.second = std::make_unique<TWindowStyle>(style.first.get());
  }
  return style.second.get();
}

// The confirmation in a mode, set up by its style as a layout sets it.
void ShowConfirmation(int mode) {
  LoadSaveConfirmMenu screen;
  hand_built::AddSummaryPanels(&screen);
  screen.PostInit(ConfirmationStyle(mode));
  if (mode != LoadSaveConfirmMenu::kOverwriteMode) screen.Show();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (UserFolder().empty()) __builtin_trap();
  static bool ready = [] {
    InstallComputerPlayers();
    SetDataFolders(UserFolder().c_str(), "", "");
    return true;
  }();
  (void)ready;
  if (size < 2) return 0;
  const size_t slot_size = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
  for (const auto& entry : std::filesystem::directory_iterator(UserFolder())) {
    std::filesystem::remove_all(entry.path());
  }
  WriteFile(KestraneGame::GetSaveFileName(1), data + 2, slot_size);
  if (size - 2 - slot_size > 0) WriteFile("PROFILES", data + 2 + slot_size, size - 2 - slot_size);

  KestraneGame* game = KestraneGame::Instance();
  game->LoadProfiles();
  {
    LoadMenu load;
    hand_built::AddSlotRows(&load);
    load.RefreshSlots();
  }
  static FakeAppServices* app = new FakeAppServices();
  app->SetCurrentSaveSlot(1);
  ShowConfirmation(LoadSaveConfirmMenu::kOverwriteMode);
  ShowConfirmation(LoadSaveConfirmMenu::kLoadMode);
  {
    TResultsMenu results;
    hand_built::AddSummaryPanels(&results);
    hand_built::Add(&results, new TText(false), "results.notice");
    results.PostInit(nullptr);
    results.Show();
  }
  if (!game->GetProfiles().GetProfiles().empty()) {
    PlayerProfileMenu editor;
    for (const char* text : {"profile_tutorial", "profile_problem"}) hand_built::Add(&editor, new TText(false), text);
    for (const char* text : {"profile_stats_wins", "profile_stats_time_played", "profile_stats_highest_cash"}) {
      hand_built::Add(&editor, new TText(false), text);
    }
    for (int mode : {PlayerProfileMenu::kNewProfile, PlayerProfileMenu::kExistingProfile}) {
      editor.SetProfile(game->GetProfiles().GetProfiles().front().get(), mode);
      editor.Show();
    }
  }
  game->GetController()->Quit();
  return 0;
}
