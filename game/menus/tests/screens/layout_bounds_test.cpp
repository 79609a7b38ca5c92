// Every shipped menu and dialog layout keeps each window inside its
// parent: whatever reaches outside is clipped away on screen (a button
// drawn at its pictures' size, a pop-up's text wider than the pop-up).
#include <string>

#include "engine/online/hiscore_window.h"
#include "engine/windows/tests/support/windows_outside_parents.h"
#include "game/menus/sandbox_window.h"
#include "game/menus/tests/support/menu_screens_fixture.h"

namespace {

class LayoutBoundsTest : public MenuScreensTest {};

TEST_F(LayoutBoundsTest, EveryWindowOfTheShippedLayoutsLiesInsideItsParent) {
  script_->RegisterWindowType("SandBoxWindow", TSandBox::GetFactory());
  script_->RegisterWindowType("HiscoreWindow", THiscore::GetFactory());
  const std::pair<const char*, const char*> layouts[] = {
      {"scripts/menus.lua", "KestraneMenusDlg"},   {"scripts/options_ingame.lua", "OptionsDlg"},
      {"scripts/rules_ingame.lua", "RulesDlg"},    {"scripts/savegame.lua", "SaveGameDlg"},
      {"scripts/overwrite.lua", "OverwriteDlg"},   {"scripts/deleteslot.lua", "DeleteSlotDlg"},
      {"scripts/sandbox.lua", "SandBoxDlg"},
      {"scripts/pause.lua", "PauseDlg"},           {"scripts/quitverify.lua", "QuitVerifyDlg"},
      {"scripts/hiscores.lua", "HiscoreDlg"},
  };
  for (const auto& [script, modal_name] : layouts) {
    TModalWindow* modal = OpenLayout(script, modal_name);
    for (const std::string& window : WindowsOutsideParents(modal)) ADD_FAILURE() << script << ": " << window;
  }
}

}  // namespace
