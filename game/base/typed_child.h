#pragma once
// Finding a child window of a known class in a layout.
#include "engine/windows/window.h"

// The descendant of that name (any depth) when it is a T (by its class
// identity), else null; silent, for children a screen handles only when
// present.
template <class T>
T* FindTyped(TWindow* root, const TString& name) {
  TWindow* window = root ? root->FindChild(name, -1) : nullptr;
  return window && window->IsKindOf(T::GetFactory()) ? static_cast<T*>(window) : nullptr;
}
