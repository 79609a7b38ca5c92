#pragma once
// The set-up screen's fixture: profiles made by name, the menus opened on
// the set-up screen from the main menu, and the rows and slot 0 read back.
#include <memory>
#include <string>

#include "engine/windows/button.h"
#include "game/menus/setup_menu.h"
#include "game/menus/tests/support/menu_screens_fixture.h"
#include "game/rules/profile.h"

class SetupMenuTest : public MenuScreensTest {
 protected:
  PlayerProfileManager& Profiles() { return KestraneGame::Instance()->GetProfiles(); }
  Profile* AddProfile(int kind, const std::string& name) {
    Profile* profile = Profiles().AddProfile(kind);
    profile->GetPlayer()->GetData()->set_name(name);
    profile->GetPlayer()->GetData()->set_setup_name(name);
    return profile;
  }
  // The menus with the set-up screen shown from the main menu.
  SetupMenu* OpenSetup() {
    root_ = OpenMenus();
    if (!root_) return nullptr;
    Run("OnMainMenuButtonNew()");
    auto* setup = static_cast<SetupMenu*>(root_->GetSetupMenu());
    Frame();
    return setup;
  }
  // Leaves the set-up for the main menu (saving it) and shows it again.
  void ReturnAndReopen() {
    Run("OnSetupReturnToMenu()");
    Run("OnMainMenuButtonNew()");
    Frame();
  }
  GameModel* Model() { return KestraneGame::Instance()->GetController()->GetModel(); }
  std::unique_ptr<GameModel> Slot0() {
    std::string error;
    return GameModel::Load(UserFile(KestraneGame::GetSaveFileName(0)), true, &error);
  }
  std::string RowName(SetupMenu* setup, int row) { return setup->GetRowProfileName(row); }
  TButton* Entry(int row, int entry) {
    return Child<TButton>(root_, "player" + std::to_string(row) + "_profile" + std::to_string(entry));
  }

  // Closes the menus and builds them again, as the program does after a
  // game: nothing of the old windows is left to pass for restored state.
  SetupMenu* ReopenInFreshMenus() {
    manager_->PopModal();
    manager_->DestroyPendingWindows();
    root_ = nullptr;
    return OpenSetup();
  }

  MenuRoot* root_ = nullptr;
};
