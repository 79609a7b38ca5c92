#pragma once
// A layout check: a window draws clipped to its parent, so any part of it
// outside the parent never shows. A button sized by its pictures, a text
// wider than its panel or a negative position (counted from the far edge)
// all end up there without an error.
#include <string>
#include <vector>

#include "engine/windows/window.h"

// Every window below root, shown or not, that reaches outside its parent:
// its path of names from root, its rectangle and the parent's size.
inline void CollectWindowsOutsideParents(const TWindow* window, const std::string& path,
                                         std::vector<std::string>* found) {
  for (const TWindow* child : window->GetChildren()) {
    const std::string name = path + "/" + child->GetName().CStr();
    const TRect r = child->GetRect();
    if (r.left < 0 || r.top < 0 || r.right > window->GetWidth() || r.bottom > window->GetHeight()) {
      found->push_back(name + " (" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
                       std::to_string(r.right) + ", " + std::to_string(r.bottom) + ") in " +
                       std::to_string(window->GetWidth()) + " x " + std::to_string(window->GetHeight()));
    }
    CollectWindowsOutsideParents(child, name, found);
  }
}

inline std::vector<std::string> WindowsOutsideParents(const TWindow* root) {
  std::vector<std::string> found;
  CollectWindowsOutsideParents(root, "", &found);
  return found;
}
