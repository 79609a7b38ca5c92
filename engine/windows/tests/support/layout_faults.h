#pragma once
// A layout check over what a screen shows at one moment: the shown pictures,
// texts and controls in drawing order, in screen coordinates, each marked
// with the window a player sees as one piece (a dialog, a panel, a pop-up).
// It finds a text or control that a later piece draws over, two texts of one
// piece drawn over each other, a text cut by its box and anything that leaves
// the screen. Full-screen windows (the table, shades, fades, the screen-sized
// holders of several panels) cover nothing: their children are the pieces.
// What a shown see-through full-screen picture (a question's shade) lies over
// is out of play until the question goes: the windows above it may cover it.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/rect.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window.h"

struct LayoutItem {
  std::string path;  // names from the root, "/" between them
  TRect rect;        // on screen; a text's laid-out glyphs, not its box
  int piece = 0;
  bool text = false;     // glyphs that must stay readable
  bool control = false;  // a button that must stay visible
  bool picture = false;  // an opaque picture, which may hide a look under it
  std::string cut;       // why the text does not fit its box; empty when it does
  bool shade = false;    // a full-screen picture: the items before it are behind it
};


inline std::string LayoutRectText(const TRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// Why the laid-out bounds do not fit a box of the size (1 pixel of slack);
// empty when they do.
inline std::string TextCut(const TRect& bounds, int32_t width, int32_t height) {
  if (bounds.right <= bounds.left) return {};
  if (bounds.left < -1 || bounds.top < -1 || bounds.right > width + 1 || bounds.bottom > height + 1) {
    return "text " + LayoutRectText(bounds) + " cut by its " + std::to_string(width) + " x " + std::to_string(height) +
           " box";
  }
  return {};
}

inline bool CoversScreen(const TRect& r, const TRect& screen) {
  return r.left <= screen.left && r.top <= screen.top && r.right >= screen.right && r.bottom >= screen.bottom;
}

// Appends the shown windows below `window` in drawing order (a parent before
// its children, the back of the child list first). A window that is a child of a
// full-screen window starts a new piece.
inline void CollectLayoutItems(const TWindow* window, const std::string& path, const TRect& screen, int piece,
                               int* next_piece, std::vector<LayoutItem>* items) {
  const bool holder = CoversScreen(window->GetScreenRect(), screen);
  // Drawn as the window draws them: from the back of the list to its front.
  const auto& children = window->GetChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const TWindow* child = *it;
    if (!child->IsShown()) continue;
    const std::string name = path + "/" + child->GetName().CStr();
    const TRect r = child->GetScreenRect();
    const int child_piece = holder ? (*next_piece)++ : piece;
    if (CoversScreen(r, screen)) {
      // A see-through one is a shade; an opaque one (the table) is the
      // ground everything lies on, a clear one (an idle fade) nothing.
      const auto* image = dynamic_cast<const TImage*>(child);
      if (image != nullptr && image->GetTexture() && !(image->GetFlags() & kWindowOpaque) && image->GetAlpha() > 0.0f) {
        items->push_back(LayoutItem{name, screen, child_piece, false, false, false, {}, true});
      }
    } else {
      LayoutItem item{name, r, child_piece, false, false, false, {}};
      if (const auto* text = dynamic_cast<const TText*>(child)) {
        const TRect bounds = text->GetTextBounds();
        if (text->GetLayout() && !text->GetLayout()->GetText().IsEmpty() && bounds.right > bounds.left) {
          item.path += " \"" + std::string(text->GetLayout()->GetText().CStr()) + "\"";
          item.rect = OffsetRect(bounds, r.left, r.top);
          item.text = true;
          item.cut = TextCut(bounds, child->GetWidth(), child->GetHeight());
          items->push_back(item);
        }
      } else if (const auto* image = dynamic_cast<const TImage*>(child)) {
        if (image->GetTexture()) {
          item.picture = true;
          items->push_back(item);
        }
      } else if (dynamic_cast<const TButton*>(child)) {
        item.control = true;
        items->push_back(item);
      } else if (std::string(child->GetClassName()) == "TWindow" && child->GetChildren().empty()) {
        // A plain leaf window stands for a picture its owner draws (the
        // district card's page).
        items->push_back(item);
      }
    }
    CollectLayoutItems(child, name, screen, child_piece, next_piece, items);
  }
}

inline bool IsAncestorPath(const std::string& ancestor, const std::string& path) {
  return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
         path[ancestor.size()] == '/';
}

inline bool RectsOverlap(const TRect& a, const TRect& b, int32_t slack) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > slack &&
         std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > slack;
}

inline bool RectEncloses(const TRect& outer, const TRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// Every fault of the items, drawn in their order on a screen of the size.
inline std::vector<std::string> LayoutFaults(const std::vector<LayoutItem>& items, const TRect& screen) {
  std::vector<std::string> faults;
  const auto related = [](const LayoutItem& a, const LayoutItem& b) {
    return a.path == b.path || IsAncestorPath(a.path, b.path) || IsAncestorPath(b.path, a.path);
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const LayoutItem& a = items[i];
    if (!RectEncloses(screen, a.rect)) faults.push_back(a.path + " " + LayoutRectText(a.rect) + " leaves the screen");
    if (!a.cut.empty()) faults.push_back(a.path + ": " + a.cut);
    if (!a.text && !a.control) continue;
    // A look that a later picture of its own piece hides whole (a greyed
    // button under its live one) is not seen.
    bool hidden = false;
    for (size_t j = i + 1; j < items.size() && !hidden; ++j) {
      const LayoutItem& b = items[j];
      hidden = b.piece == a.piece && b.picture && !related(a, b) && RectEncloses(b.rect, a.rect);
    }
    if (hidden) continue;
    for (size_t j = i + 1; j < items.size(); ++j) {
      const LayoutItem& b = items[j];
      if (b.shade) break;
      if (related(a, b) || !RectsOverlap(a.rect, b.rect, 1)) continue;
      if (b.piece != a.piece || (a.text && b.text)) {
        faults.push_back(a.path + " " + LayoutRectText(a.rect) + " is covered by " + b.path + " " + LayoutRectText(b.rect));
      }
    }
  }
  return faults;
}

// The faults of what the window shows.
inline std::vector<std::string> WindowLayoutFaults(const TWindow* root) {
  std::vector<LayoutItem> items;
  int next_piece = 1;
  const TRect screen = root->GetScreenRect();
  CollectLayoutItems(root, "", screen, 0, &next_piece, &items);
  return LayoutFaults(items, screen);
}
