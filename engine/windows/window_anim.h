#pragma once
// TWindowAnim: a window's animation task. It lives in the task list of the
// window's modal host and runs on the host's clock; each tick answers the
// window's Update. The window and the task each clear the other's link when
// they go, so a task whose window was destroyed ends at its next tick.
#include "engine/foundation/anim_task.h"

class TWindow;

class TWindowAnim : public TAnimTask {
 public:
  // Stopped until the window starts it.
  TWindowAnim(TWindow* window, TClock* clock);
  ~TWindowAnim() override;

  bool Animate() override;

 private:
  friend class TWindow;
  TWindow* window_;
};
