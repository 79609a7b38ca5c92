#pragma once
// MenuRoot ("MenuRoot"): the top of the menu tree built by
// "scripts/menus.lua". Every screen is a direct child with a fixed instance
// name. After the screens are built (each has hidden itself) it shows the
// results screen when the game that was left had ended (run state 2 with
// the game still held), the main menu otherwise; it installs the shared tooltip window of the game
// buttons and keeps the entity layer's clock running while the menus show.
#include "engine/windows/window.h"

class MenuWindow;

class MenuRoot : public TWindow {
 public:
  MenuRoot();
  ~MenuRoot() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "MenuRoot"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  // The menu tree built last that still exists, or null: the screens of
  // one class reach the front-end screens through it (their script
  // functions may be bound by a screen outside the menu tree).
  static MenuRoot* Current();

  // The menu window types, in their fixed order, with the running window
  // manager; nothing without one.
  static void RegisterMenuTypes();

  void PostInit(TWindowStyle* style) override;
  // Redraw, tick the entity layer's clock, keep running.
  bool Update() override;

  // The screen of each instance name when it is a MenuWindow, else null.
  MenuWindow* GetMainMenu();
  MenuWindow* GetLoadMenu();
  MenuWindow* GetSetupMenu();
  MenuWindow* GetPlayerProfileMenu();
  MenuWindow* GetComputerProfileMenu();
  MenuWindow* GetRulesMenu();
  MenuWindow* GetOptionsMenu();
  MenuWindow* GetLoadConfirmMenu();
  MenuWindow* GetLoadDeleteConfirmMenu();

  // Any descendant of that name that is a MenuWindow.
  MenuWindow* GetScreen(const char* name);
};
