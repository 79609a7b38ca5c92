#pragma once
// TScreen: the root of the window tree, the first window of the modal stack,
// as large as the display and named "_screen_". The platform's first
// SetDisplay makes it and hands it to the window manager, which owns it.
//
// It is opaque and as large as the root (so the manager starts drawing the
// modal stack from it) and static. While it is the top modal window its
// drawing clears the frame to 0 in every channel; then it draws the
// manager's shared window, when there is one.
#include "engine/windows/modal_window.h"

inline constexpr const char* kScreenWindowName = "_screen_";

class TScreen : public TModalWindow {
 public:
  TScreen();

  // The class identity; the class cannot be made by name, so it makes no
  // window.
  static TWindow* ClassId() { return nullptr; }
  const char* GetClassName() const override { return "TScreen"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == &ClassId || TModalWindow::IsKindOf(class_id);
  }
  void Draw() override;
};
