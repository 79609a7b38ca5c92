#pragma once
// TScreen: the root of the window tree, the first window of the modal stack,
// as large as the display and named "_screen_". The platform's first
// SetDisplay makes it and hands it to the window manager, which owns it.
//
// It is opaque and as large as the root (so the manager starts drawing the
// modal stack from it) and static. While it is the top modal window its
// drawing clears the frame to its clear colour (0 in every channel at
// first); with the always-clear flag it does so whatever window is on top.
// Then it draws the manager's shared window, when there is one.
#include "engine/foundation/vector.h"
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

  void SetAlwaysClear(bool on, const TVec4& colour) {
    always_clear_ = on;
    clear_colour_ = colour;
  }
  bool IsAlwaysClear() const { return always_clear_; }
  const TVec4& GetClearColour() const { return clear_colour_; }

 private:
  void ClearFrame();

  bool always_clear_ = false;
  TVec4 clear_colour_{0.0f, 0.0f, 0.0f, 0.0f};
};
