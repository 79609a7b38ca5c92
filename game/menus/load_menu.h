#pragma once
// LoadMenu ("LoadMenu", instance "loadmenu"): the five save slots of the
// front end; a slot's button leads to the load confirmation, its delete
// button to the delete confirmation (both summarise the slot first).
#include "engine/script/script_bindings.h"
#include "game/menus/menu_window.h"

class LoadMenu : public MenuWindow {
 public:
  static constexpr int kCancelSound = 79;

  LoadMenu();
  ~LoadMenu() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "LoadMenu"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || MenuWindow::IsKindOf(class_id);
  }

  void PostInit(TWindowStyle* style) override;
  void Show() override;
  void RefreshSlots();

  // [Script functions] Slot indices 0 to 4; another index does nothing
  // and answers false.
  bool OnSaveSlot(int index);
  bool OnDelete(int index);
  void OnCancel();

 private:
  TScriptBindings bindings_;
};
