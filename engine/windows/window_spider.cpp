/*
 * Carries out small jobs on windows that TWindow::VisitChildren hands over one at a time; every
 * Visit here answers true, so none cuts a walk short.
 */
#include "engine/windows/window_spider.h"

#include <algorithm>

#include "engine/windows/window.h"
#include "engine/windows/window_manager.h"

bool TWindowClearFlags::Visit(TWindow* window) {
  window->ClearFlags(mask_, recurse_);
  return true;
}

bool GetLargest::Visit(TWindow* window) {
  largest_right = std::max(largest_right, window->GetRect().right);
  largest_bottom = std::max(largest_bottom, window->GetRect().bottom);
  return true;
}

bool ChildrenDelete::Visit(TWindow* window) {
  // Detached first, so the parent no longer lists a window that is being destroyed.
  parent_->RemoveChild(window);
  if (manager_) {
    manager_->DestroyWindow(window);
  } else {
    delete window;
  }
  return true;
}

bool TModalPoppedSpider::Visit(TWindow* window) {
  window->VisitChildren(*this, false);
  window->OnModalClosed();
  return true;
}
