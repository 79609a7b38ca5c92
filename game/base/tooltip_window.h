#pragma once
// TooltipWindow ("Tooltip"): the small script-built hint window that every
// game button shares. Its child text "tooltip_text" shows the hint; the
// window draws a filled box with an outline around the laid-out text, at
// the alpha the buttons fade it in with. It starts hidden.
//
// The background colour is class-wide: the game screen and the menu root
// each set theirs when they are built.
#include "engine/windows/window.h"
#include "game/base/tooltip.h"

class TText;

class TooltipWindow : public TWindow, public Tooltip {
 public:
  ~TooltipWindow() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TooltipWindow"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  void PostInit(TWindowStyle* style) override;
  void Draw() override;

  void Show() override { TWindow::Show(); }
  void Hide() override { TWindow::Hide(); }
  bool IsShown() const override { return TWindow::IsShown(); }
  // Looks the label up and shows it; nothing without the text child.
  void SetText(const TString& text) override;
  // The window's top-left at (x - 400, y - 300) in its parent, moved in so
  // that the box around the text lies inside the parent.
  void SetPosition(int x, int y) override;
  // The box drawn around the laid-out text, in the window's coordinates.
  TRect GetBoxRect() const;

  static void SetBackgroundColor(float red, float green, float blue, float alpha);
  static const float* GetBackgroundColor();

  TText* GetTextWindow() const { return text_window_; }

  // The alpha of the box and its outline, written by the fading buttons.
  float draw_alpha = 1.0f;

 private:
  TText* text_window_ = nullptr;
};
