#pragma once
// MenuWindow: the base of every menu screen. Screens are direct children of
// the MenuRoot and change by hiding one and showing the next; each screen
// remembers the screen that switched to it last, which GoBack shows again.
//
// Show and Hide are virtual here (TWindow's are plain flag setters): a
// screen's Show fills its contents and then calls MenuWindow::Show.
//
// "MenuWindow" is no registered window type; its class identity exists only
// for class tests.
#include "engine/windows/window.h"

class MenuRoot;

class MenuWindow : public TWindow {
 public:
  // The class identity; makes nothing.
  static TWindow* ClassId() { return nullptr; }
  static TWindowFactory GetFactory() { return &ClassId; }
  const char* GetClassName() const override { return "MenuWindow"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  void PostInit(TWindowStyle* style) override { TWindow::PostInit(style); }

  // Set and clear the shown flag (a redraw follows a change).
  virtual void Show() { TWindow::Show(); }
  virtual void Hide() { TWindow::Hide(); }

  // Hides this screen; a target learns to return here and shows itself.
  void SwitchTo(MenuWindow* target);
  // Hides this screen and shows the one that switched here, if any.
  void GoBack();
  // The parent when it is the MenuRoot, else null.
  MenuRoot* GetMenuRoot() const;

  MenuWindow* GetReturnMenu() const { return return_menu_; }

 private:
  MenuWindow* return_menu_ = nullptr;
};

// The window as a MenuWindow when its class test accepts one, else null.
MenuWindow* AsMenuWindow(TWindow* window);
