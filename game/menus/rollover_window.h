#pragma once
// TRolloverWindow ("RolloverWindow"): a hover area that shows another
// window while the pointer is over it, optionally giving that window a
// text. It follows the pointer (mouse capture) while hovering, so that the
// first move outside hides the target. It never handles the mouse itself:
// windows below still get the moves.
//
// Style keys: "activate" (the name of the target, found below the modal
// window), "text" (set as the target's label, as it stands, when the
// target is a text window).
#include "engine/windows/window.h"

class TRolloverWindow : public TWindow {
 public:
  ~TRolloverWindow() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TRolloverWindow"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  void PostInit(TWindowStyle* style) override;
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;

  bool IsHovering() const { return hovering_; }

 private:
  void StopHovering();
  void SwitchTarget(bool on);

  TString activate_name_;
  TString activate_text_;
  bool hovering_ = false;
};
