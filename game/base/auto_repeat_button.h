#pragma once
// AutoRepeatButton: a button that presses at once when pushed and keeps
// pressing while held: after `autoRepeatDelay` ms every
// `autoRepeatInterval` ms, and after `autoRepeatFastDelay` ms every
// `autoRepeatFastInterval` ms, at most once per 16 ms tick. Times are the
// game clock's running total (KVTimeContext).
//
// Style keys: "autoRepeatDelay" (500), "autoRepeatInterval" (150),
// "autoRepeatFastDelay" (2000), "autoRepeatFastInterval" (30), besides
// TButton's.
#include <cstdint>

#include "engine/windows/button.h"

class AutoRepeatButton : public TButton {
 public:
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "AutoRepeatButton"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TButton::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
  bool Update() override;
  // Presses once; true.
  bool OnMouseDown(TPoint point) override;
  // Stops repeating; true, without TButton's release (the press happened).
  bool OnMouseUp(TPoint point) override;
  bool OnMouseLeave() override;

  bool IsHeld() const { return next_repeat_ != 0; }

 private:
  void StopRepeating() {
    next_repeat_ = 0;
    fast_start_ = 0;
  }

  int32_t repeat_delay_ = 500;
  int32_t repeat_interval_ = 150;
  int32_t fast_delay_ = 2000;
  int32_t fast_interval_ = 30;
  // On the game clock's total; 0 = not held.
  int32_t next_repeat_ = 0;
  int32_t fast_start_ = 0;
};
