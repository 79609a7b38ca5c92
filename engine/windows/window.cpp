// TWindow: construction, tree, geometry, flags and animation. Placement is
// in window_placement.cpp; events, messages and drawing in
// window_routing.cpp.
//
// [SECTION] Construction and destruction
// [SECTION] Tree
// [SECTION] Geometry and flags
// [SECTION] Configuration
// [SECTION] Animation
#include "engine/windows/window.h"

#include <algorithm>

#include "engine/windows/message.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_anim.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_spider.h"
#include "engine/windows/window_style.h"

namespace {

int32_t g_next_window_id = 0;

void Invalidate() {
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
}

// The window is shown, and so is every ancestor up to the first modal
// window or, without one, up to the topmost ancestor.
bool ShownUpToModalOrTop(const TWindow* window) {
  for (; window; window = window->GetParent()) {
    if (!window->IsShown()) return false;
    if (window->GetFlags() & kWindowModal) return true;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Construction and destruction
// ---------------------------------------------------------------------------

TWindow::TWindow() : id_(g_next_window_id++) {}

TWindow* TWindow::Create() { return new TWindow(); }

TWindow::~TWindow() {
  Invalidate();
  // A window deleted while still listed by its parent leaves the list, so
  // the parent never deletes it a second time; through the parent's own
  // RemoveChild, so that a parent keeping further lists (the layers of a
  // layered window) forgets it too.
  if (parent_) parent_->RemoveChild(this);
  ChildList children;
  children.swap(children_);
  for (TWindow* child : children) delete child;
  if (animation_) animation_->window_ = nullptr;
  TModalWindow::ForgetWindow(this);
  if (TWindowManager* manager = GetWindowManager()) manager->OnWindowDestroyed(this);
  TMessage::ForgetTarget(this);
}

TString TWindow::GetIdString() const { return TString::Format("%8x", static_cast<unsigned>(id_)); }

// ---------------------------------------------------------------------------
// [SECTION] Tree
// ---------------------------------------------------------------------------

TWindow* TWindow::SetParent(TWindow* parent) {
  TWindow* previous = parent_;
  if (parent != previous) NoteRefreshChange();
  parent_ = parent;
  return previous;
}

bool TWindow::IsAncestorOf(const TWindow* window) const {
  for (const TWindow* w = window ? window->parent_ : nullptr; w; w = w->parent_) {
    if (w == this) return true;
  }
  return false;
}

bool TWindow::AddChild(TWindow* child, bool activate) {
  // A window cannot hold itself or an ancestor: the tree would become a
  // cycle that every walk follows forever.
  if (!child || child == this || child->IsAncestorOf(this)) return false;
  bool inserted = false;
  if (std::find(children_.begin(), children_.end(), child) == children_.end()) {
    // A child still listed elsewhere leaves that list first, or two parents
    // would delete it.
    if (child->parent_ && child->parent_ != this) child->parent_->RemoveChild(child);
    children_.push_front(child);
    child->parent_ = this;
    inserted = true;
    NoteRefreshChange();
  }
  if (!activate) return true;
  if (child->Activate()) return true;
  if (inserted) {
    children_.remove(child);
    child->parent_ = nullptr;
    NoteRefreshChange();
  }
  child->SetSize(child->GetWidth(), child->GetHeight());
  return false;
}

void TWindow::RemoveChild(TWindow* child) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  const bool listed = it != children_.end();
  if (listed) {
    children_.erase(it);
    Invalidate();
  }
  // The whole subtree leaves the covering set: an opaque grandchild would
  // otherwise stay in it after the subtree was destroyed.
  if (TModalWindow* modal = child->GetModalParent()) modal->RemoveCoveringSubtree(child);
  const bool linked = child->parent_ == this;
  if (linked) child->parent_ = nullptr;
  if (listed || linked) NoteRefreshChange();
}

void TWindow::VisitChildren(TWindowSpider& spider, bool reverse) {
  if (reverse) {
    for (auto it = children_.rbegin(); it != children_.rend();) {
      TWindow* child = *it++;
      if (!spider.Visit(child)) return;
    }
  } else {
    for (auto it = children_.begin(); it != children_.end();) {
      TWindow* child = *it++;
      if (!spider.Visit(child)) return;
    }
  }
}

TWindow* TWindow::FindChild(const TString& name, int depth) {
  if (name_ == name) return this;
  if (depth == 0) return nullptr;
  for (TWindow* child : children_) {
    if (TWindow* found = child->FindChild(name, depth < 0 ? depth : depth - 1)) return found;
  }
  return nullptr;
}

TWindow* TWindow::ChildAtPoint(TPoint point, ChildList::const_iterator start) {
  // The ancestors' part of the test is the same for every child.
  const bool chain_shown = ShownUpToModalOrTop(this);
  for (auto it = start; it != children_.cend(); ++it) {
    const TWindow* child = *it;
    if (!child->IsShown()) continue;
    if (!(child->flags_ & kWindowModal) && !chain_shown) continue;
    if (RectContains(child->rect_, point)) return *it;
  }
  return this;
}

TWindow* TWindow::FindWindowAt(TPoint point, int depth) {
  if (depth == 0) return nullptr;
  TWindow* child = ChildAtPoint(point);
  if (child == this) return this;
  child->ParentToLocal(point);
  return child->FindWindowAt(point, depth < 0 ? depth : depth - 1);
}

void TWindow::FitToChildren() {
  GetLargest largest(GetWidth(), GetHeight());
  VisitChildren(largest, false);
  SetSize(largest.largest_right, largest.largest_bottom);
}

void TWindow::DeleteChildren() {
  ChildrenDelete spider(this, GetWindowManager());
  // Each visit takes its child off the list, and destroying a window that
  // holds a stacked modal window pops those above it, which may be children
  // here too: the first child is taken again each time.
  while (!children_.empty()) spider.Visit(children_.front());
}

// ---------------------------------------------------------------------------
// [SECTION] Geometry and flags
// ---------------------------------------------------------------------------

TRect TWindow::GetScreenRect() const {
  if (!parent_) return rect_;
  const TRect parent = parent_->GetScreenRect();
  return OffsetRect(rect_, parent.left, parent.top);
}

TPoint& TWindow::ClientToScreen(TPoint& point) const {
  const TRect screen = GetScreenRect();
  point.x = SaturatingAdd(point.x, screen.left);
  point.y = SaturatingAdd(point.y, screen.top);
  return point;
}

TPoint& TWindow::ScreenToClient(TPoint& point) const {
  const TRect screen = GetScreenRect();
  point.x = SaturatingSub(point.x, screen.left);
  point.y = SaturatingSub(point.y, screen.top);
  return point;
}

TPoint& TWindow::LocalToParent(TPoint& point) const {
  point.x = SaturatingAdd(point.x, rect_.left);
  point.y = SaturatingAdd(point.y, rect_.top);
  return point;
}

TPoint& TWindow::ParentToLocal(TPoint& point) const {
  point.x = SaturatingSub(point.x, rect_.left);
  point.y = SaturatingSub(point.y, rect_.top);
  return point;
}

void TWindow::SetPosition(int32_t x, int32_t y) {
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  rect_ = TRect{x, y, SaturatingAdd(x, width), SaturatingAdd(y, height)};
  // A move near the coordinates' limits may clip the size.
  if (GetWidth() != width || GetHeight() != height) NoteRefreshChange();
  Invalidate();
}

void TWindow::SetSize(int32_t width, int32_t height) {
  const TRect before = rect_;
  rect_.right = SaturatingAdd(rect_.left, width);
  rect_.bottom = SaturatingAdd(rect_.top, height);
  if (rect_.right != before.right || rect_.bottom != before.bottom) NoteRefreshChange();
  Invalidate();
  if (TModalWindow* modal = GetModalParent()) {
    TWindowManager* manager = GetWindowManager();
    const TModalWindow* root = manager ? manager->GetRootWindow() : nullptr;
    const bool covers = root && (flags_ & kWindowOpaque) && GetWidth() == root->GetWidth() &&
                        GetHeight() == root->GetHeight();
    modal->SetCoveringChild(this, covers);
  }
}

void TWindow::SetFlags(uint32_t flags) {
  const uint32_t previous = flags_;
  TModalWindow* modal = GetModalParent();
  // Panels show and hide their parts at every refresh, mostly as they
  // already are: unchanged flags under a settled modal chain would only walk
  // the chain up to the root, changing nothing.
  const uint32_t next = (flags & 0xFF00u) | (previous & 0xFFu);
  if (next == previous && (!modal || (IsSettledIn(*modal) && IsModalChainSettled(modal)))) return;
  flags_ = next;
  if ((previous ^ flags_) & (kWindowRefreshed | kWindowOpaque)) NoteRefreshChange();
  if ((previous ^ flags_) & kWindowShown) Invalidate();
  if (modal) {
    const bool covers = (flags_ & kWindowOpaque) && GetWidth() == modal->GetWidth() &&
                        GetHeight() == modal->GetHeight();
    modal->SetCoveringChild(this, covers);
  }
}

bool TWindow::CoversModal(const TModalWindow& modal) const {
  return (flags_ & kWindowOpaque) && GetWidth() == modal.GetWidth() && GetHeight() == modal.GetHeight();
}

bool TWindow::IsSettledIn(const TModalWindow& modal) const {
  return modal.IsOpaqueSettled() && CoversModal(modal) == modal.IsCoveringChild(this);
}

bool TWindow::IsModalChainSettled(const TModalWindow* modal) {
  for (const TModalWindow* m = modal; m;) {
    const TModalWindow* above = m->GetModalParent();
    if (above && !m->IsSettledIn(*above)) return false;
    m = above;
  }
  return true;
}

void TWindow::ClearFlags(uint32_t mask, bool recurse) {
  TModalWindow* modal = GetModalParent();
  ClearFlagsBelow(mask, recurse, modal, IsModalChainSettled(modal));
}

void TWindow::ClearFlagsBelow(uint32_t mask, bool recurse, TModalWindow* modal, bool chain_settled) {
  const uint32_t flags = flags_ & mask;
  const bool unchanged = ((flags & 0xFF00u) | (flags_ & 0xFFu)) == flags_;
  const bool settled = !modal || (chain_settled && IsSettledIn(*modal));
  if (!unchanged || !settled) SetFlags(flags);
  if (!recurse) return;
  // The children's modal parent, as GetModalParent finds it. Whatever
  // SetFlags did above, it left this window's chain settled.
  TModalWindow* below = modal;
  if (flags_ & kWindowModal) below = IsKindOf(TModalWindow::ClassId) ? static_cast<TModalWindow*>(this) : nullptr;
  for (auto it = children_.begin(); it != children_.end();) {
    TWindow* child = *it++;
    child->ClearFlagsBelow(mask, true, below, true);
  }
}

TModalWindow* TWindow::GetModalParent() const {
  for (TWindow* w = parent_; w; w = w->parent_) {
    if (w->flags_ & kWindowModal) {
      return w->IsKindOf(TModalWindow::ClassId) ? static_cast<TModalWindow*>(w) : nullptr;
    }
  }
  return nullptr;
}

bool TWindow::IsShownUpToModal() const {
  for (const TWindow* w = this; w; w = w->parent_) {
    if (w->flags_ & kWindowModal) return w->IsShown();
    if (!w->IsShown()) return false;
  }
  return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Configuration
// ---------------------------------------------------------------------------

void TWindow::Init(TWindowStyle* style) {
  SetName(style->GetString("name", TString()));
  ApplyPlacement(style);
}

void TWindow::PostInit(TWindowStyle* style) {
  if (style->GetBool("fit", false)) FitToChildren();
  ApplyPlacement(style);
}

// ---------------------------------------------------------------------------
// [SECTION] Animation
// ---------------------------------------------------------------------------

TWindowAnim* TWindow::GetAnimation() {
  if (animation_) return animation_;
  TModalWindow* host = IsKindOf(TModalWindow::ClassId) ? static_cast<TModalWindow*>(this) : GetModalParent();
  if (!host) return nullptr;
  animation_ = new TWindowAnim(this, host->GetClock());
  host->AddTask(animation_);
  return animation_;
}

void TWindow::StartAnimation(int32_t interval, bool repeat, bool relative, bool catch_up) {
  if (TWindowAnim* animation = GetAnimation()) animation->Start(interval, repeat, relative, catch_up);
}

void TWindow::DetachAnimation() {
  if (animation_) animation_->window_ = nullptr;
  animation_ = nullptr;
}
