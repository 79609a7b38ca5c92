#pragma once
// LoadSaveConfirmMenu ("LoadSaveConfirmMenu"): the summary of a saved game
// shown before it is loaded ("loadconfirmmenu", style "mode" 0), deleted
// ("loaddeleteconfirmmenu", mode 2) or saved over (in the game, mode 1;
// every other mode behaves as 1). Up to four player panels: name, cash, net
// worth, token, seat colour and the districts owned, mortgaged ones marked.
//
// Loading and deleting load the slot into the game object to summarise it
// (the accepted game is then played); the overwrite mode, and every mode in
// the game (style "ingame" true, which shows itself at once like the
// overwrite mode), read a separate model and leave the running game alone.
// A slot that does not load shows no panels. The delete confirmation names
// the slot, and says when its save is damaged, on its line "confirm.slot";
// the overwrite question ("overwrite.text") says whether the slot holds
// this game's last save, another game saved into this game's slot since,
// another game or a damaged save.
//
// The script functions are bound by the newest confirmation screen; the
// handlers act on the two front-end screens, found by name under the
// menu root, never on the object that holds the binding.
#include "engine/script/script_bindings.h"
#include "game/menus/menu_window.h"

class GameModel;

class LoadSaveConfirmMenu : public MenuWindow {
 public:
  static constexpr int kLoadMode = 0;
  static constexpr int kOverwriteMode = 1;
  static constexpr int kDeleteMode = 2;
  static constexpr int kOkSound = 85;
  static constexpr int kCancelSound = 79;
  static constexpr int kDeletedSound = 80;

  LoadSaveConfirmMenu();
  ~LoadSaveConfirmMenu() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "LoadSaveConfirmMenu"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || MenuWindow::IsKindOf(class_id);
  }

  // Reads "mode" and "ingame"; the overwrite mode and the in-game screens
  // show themselves at once. The base's placement pass is not run.
  void PostInit(TWindowStyle* style) override;
  void Show() override;

  int GetMode() const { return mode_; }
  int GetConfirmSlot() const { return confirm_slot_; }

  // [Script functions]
  // True when the game to play is loaded; otherwise the load menu shows
  // again with the slots as they are now.
  bool OnLoadConfirmAccept();
  void OnLoadConfirmCancel();
  void OnLoadDeleteAccept();
  void OnLoadDeleteConfirmCancel();
  // Index 0 to 4 chooses slot 1 to 5; another index does nothing.
  void SetConfirmSlot(int index);

 private:
  bool LoadsIntoGame() const { return !in_game_ && (mode_ == kLoadMode || mode_ == kDeleteMode); }
  void ClearPanels();
  void FillPanels(const GameModel& model);
  // The front-end screen of that name switches to the load menu.
  void ReturnToLoadMenu(const char* screen_name);
  LoadSaveConfirmMenu* FrontEndScreen(const char* screen_name);

  int mode_ = kLoadMode;
  bool in_game_ = false;
  int confirm_slot_ = 0;
  TScriptBindings bindings_;
};
