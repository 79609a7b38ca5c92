#pragma once
// The game's small window types over the engine's widgets:
// - SliderEx: a slider that plays the over sound when its thumb is grabbed
//   and when it is let go;
// - PlayStartMenuSound: a button that plays the start sound when built;
// - ModalBG: a background that swallows mouse presses, releases and moves
//   within its area (the base of the profile drop-downs).
#include "engine/windows/button.h"
#include "engine/windows/slider.h"

class SliderEx : public TSlider {
 public:
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "SliderEx"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TSlider::IsKindOf(class_id);
  }

  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;

  bool IsGrabbed() const { return grabbed_; }

 private:
  bool grabbed_ = false;
};

class PlayStartMenuSound : public TButton {
 public:
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "PlayStartMenuSound"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TButton::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
};

class ModalBG : public TWindow {
 public:
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "ModalBG"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  bool OnMouseDown(TPoint) override { return true; }
  bool OnMouseUp(TPoint) override { return true; }
  bool OnMouseMove(TPoint) override { return true; }
};
