#pragma once
// SaveMenu ("SaveMenu"): the in-game save screen, the child of the modal
// window "scripts/savegame.lua" opens. A game loaded from a slot is saved
// back into it at once and the game screen returns to the menus, which
// show the game-saved notice (or that the profiles could not be saved),
// unless another game was saved in that slot since: then the slots are
// listed, and "save.problem" says why (once saved into another slot, the
// game is saved back into that one); a new game lists the slots and is saved into
// the one chosen, and play goes on (the game screen takes the notice back
// as soon as it plays on: the slot then holds an older game). A slot is
// saved over, or deleted, only after its summary was shown and accepted
// (the layout's "scripts/overwrite.lua" and "scripts/deleteslot.lua").
//
// A slot keeps the game as at its last checkpoint. A
// save that fails leaves the game running and the slots listed again, with
// "save.problem" saying so; the saved sound plays only for a save made.
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"

class SaveMenu : public TWindow {
 public:
  static constexpr int kSavedSound = 91;
  static constexpr int kCancelSound = 79;
  static constexpr int kDeletedSound = 80;
  // The text that tells of a save that failed.
  static constexpr const char* kProblemText = "save.problem";

  SaveMenu();
  ~SaveMenu() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "SaveMenu"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  void PostInit(TWindowStyle* style) override;
  void RefreshSlots();

  // [Script functions] Slot indices 0 to 4; another index does nothing
  // and answers false.
  bool OnSaveSlot(int index);
  bool OnDelete(int index);
  void OnCancel();
  bool IsSlotTaken(int index);
  // "SetConfirmSlot" as the confirmation screens bind it: in the game no
  // menu screen lives to answer it, and the overwrite confirmation reads
  // the slot when it is built.
  void SetConfirmSlot(int index);

 private:
  void ShowProblem(bool shown, const char* label = "menu.save.failed", const TString& slot = TString());

  TScriptBindings bindings_;
};
