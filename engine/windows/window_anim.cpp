/*
 * Passes each animation tick on to the linked window.
 */
#include "engine/windows/window_anim.h"

#include "engine/windows/window.h"

TWindowAnim::TWindowAnim(TWindow* window, TClock* clock) : TAnimTask(clock), window_(window) { Stop(); }

// The link is already null if the window went first.
TWindowAnim::~TWindowAnim() {
  if (window_) window_->animation_ = nullptr;
}

bool TWindowAnim::Animate() { return window_ && window_->Update(); }
