// TWindow: event routing, message delivery and drawing.
//
// [SECTION] Events
// [SECTION] Messages
// [SECTION] Drawing
#include <algorithm>

#include "engine/foundation/config.h"
#include "engine/render/renderer.h"
#include "engine/windows/lua_message_wrapper.h"
#include "engine/windows/message.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window.h"
#include "engine/windows/window_manager.h"

namespace {

bool IsMouseEvent(int32_t type) {
  return type == kEventLeftButtonDown || type == kEventOtherButton || type == kEventLeftButtonUp ||
         type == kEventMouseMove || type == kEventMouseHover;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Events
// ---------------------------------------------------------------------------

bool TWindow::HandleEvent(const TEvent& event, bool focus_taken) {
  const TPoint point{event.x, event.y};
  const int8_t low_byte = static_cast<int8_t>(event.param & 0xFF);
  bool handled = false;
  switch (event.type) {
    case kEventLeftButtonDown:
      handled = OnMouseDown(point);
      break;
    case kEventOtherButton:
      handled = OnMouseButton(point, event.param);
      break;
    case kEventLeftButtonUp:
      handled = OnMouseUp(point);
      break;
    case kEventMouseMove:
      handled = OnMouseMove(point);
      break;
    case kEventMouseHover:
      handled = OnMouseHover(point);
      break;
    case kEventKeyDown:
      handled = OnKeyDown(low_byte, event.modifiers);
      break;
    case kEventKeyUp:
      handled = OnKeyUp(low_byte);
      break;
    case kEventChar:
    case kEventUnicodeChar: {
      // The character of a key that fired a hot key reaches no window.
      if (TModalWindow::TakeHotKeyFired()) return true;
      if (event.type == kEventChar) {
        handled = OnChar(static_cast<char>(low_byte));
      } else {
        const TString text = TString::FromCodePoint(static_cast<uint32_t>(event.param));
        handled = OnText(text);
        if (!handled && text.Length() == 1) handled = OnChar(static_cast<char>(low_byte));
      }
      break;
    }
    default:
      break;
  }

  // A press gives the focus to the window or its nearest ancestor that takes
  // it, handled or not, once per event.
  if (event.type == kEventLeftButtonDown && !focus_taken) {
    TWindow* taker = this;
    while (taker && !(taker->flags_ & kWindowTakesFocus)) taker = taker->parent_;
    TWindowManager* manager = GetWindowManager();
    if (taker && manager) {
      manager->SetFocus(taker);
      focus_taken = true;
    }
  }
  if (handled) return true;

  if (flags_ & kWindowModal) {
    // The event ends at the modal window; an unhandled release or key press
    // is a "press any key" for scripts that wait for one.
    if (!GetSettingBool("overlaymouse")) {
      TString text;
      if (event.type == kEventLeftButtonUp) {
        text = "mouse:up";
      } else if (event.type == kEventKeyDown) {
        text = TString("raw:") + static_cast<char>(low_byte);
      }
      TWindowManager* manager = GetWindowManager();
      if (!text.IsEmpty() && manager) manager->PostMessage(new TMessage(kPressAnyKey, text));
    }
    return false;
  }

  // Bubbling: to the window below this one under the point among the
  // parent's children, else to the parent.
  if (!parent_) return false;
  TEvent copy = event;
  const bool mouse = IsMouseEvent(event.type);
  if (mouse) {
    TPoint in_parent = point;
    LocalToParent(in_parent);
    copy.x = in_parent.x;
    copy.y = in_parent.y;
  }
  const TPoint at{copy.x, copy.y};
  auto after = std::find(parent_->children_.cbegin(), parent_->children_.cend(), this);
  if (after != parent_->children_.cend()) ++after;
  TWindow* below = parent_->ChildAtPoint(at, after);
  if (below == parent_) return parent_->HandleEvent(copy, focus_taken);

  TPoint inside = at;
  below->ParentToLocal(inside);
  TWindow* target = below->FindWindowAt(inside, -1);
  if (mouse) {
    // From the parent's coordinates into the target's.
    TPoint local = at;
    for (const TWindow* w = target; w && w != parent_; w = w->parent_) w->ParentToLocal(local);
    copy.x = local.x;
    copy.y = local.y;
  }
  return target->HandleEvent(copy, focus_taken);
}

// ---------------------------------------------------------------------------
// [SECTION] Messages
// ---------------------------------------------------------------------------

void TWindow::SendMessage(TMessage* message) {
  if (!message) return;
  TWindow* window = this;
  for (; window; window = window->parent_) {
    if (window->OnMessage(message)) {
      delete message;
      return;
    }
    if (window->flags_ & kWindowModal) break;
  }
  // Without a modal window on the way the message has no one to go to.
  if (!window || !window->IsKindOf(TModalWindow::ClassId)) {
    delete message;
    return;
  }
  if (TWindow* focus_child = static_cast<TModalWindow*>(window)->GetFocusChild()) {
    // The focus child sees what the script posted, not the engine's copy.
    TMessage* shown = message;
    if (message->IsKindOf(TLuaMessageWrapper::ClassId())) {
      if (TMessage* carried = static_cast<TLuaMessageWrapper*>(message)->GetScriptMessage()) shown = carried;
    }
    if (focus_child->OnMessage(shown)) {
      delete message;
      return;
    }
  }
  if (TWindowManager* manager = GetWindowManager()) {
    manager->PostToScript(message, nullptr);
  } else {
    delete message;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Drawing
// ---------------------------------------------------------------------------

bool TWindow::DrawWindow() {
  if (!IsShown()) return false;
  TRenderer* renderer = TRenderer::Instance();
  const TRect screen = GetScreenRect();
  const TRect clip = IntersectRects(renderer->GetClipRect(), screen);
  if (IsRectEmpty(clip)) return true;
  const bool own_viewport = screen.right != 0;
  if (own_viewport) renderer->PushViewport(screen);
  renderer->PushClipRect(clip);
  Draw();
  // Back to front; modal children are drawn by the window manager's stack
  // pass.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (!((*it)->flags_ & kWindowModal)) (*it)->DrawWindow();
  }
  PostDraw();
  if (own_viewport) renderer->PopViewport();
  renderer->PopClipRect();
  return true;
}
