#pragma once
// Mouse input as a player at the screen gives it, shared by the drivers of
// the human seat's whole-game tests.
#include <cstdint>

#include "engine/foundation/event.h"
#include "engine/foundation/rect.h"
#include "engine/windows/window.h"
#include "engine/windows/window_manager.h"

// One mouse event at the point.
inline void SendMouse(TWindowManager& manager, int32_t type, TPoint point) {
  TEvent event;
  event.type = type;
  event.x = point.x;
  event.y = point.y;
  manager.HandleEvent(event);
}

// A left press and release where the mouse stands.
inline void PressMouse(TWindowManager& manager, TPoint point) {
  SendMouse(manager, kEventLeftButtonDown, point);
  SendMouse(manager, kEventLeftButtonUp, point);
}

// The named child of the parent when it is shown, else null.
inline TWindow* FindShownChild(TWindow* parent, const char* name) {
  TWindow* window = parent != nullptr ? parent->FindChild(name, -1) : nullptr;
  return window != nullptr && window->IsShownUpToModal() ? window : nullptr;
}

// The middle of the window on the screen, where a player clicks it.
inline TPoint CentreOf(const TWindow& window) {
  const TRect rect = window.GetScreenRect();
  return TPoint{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}
