#pragma once
// Child lookups and texts shared by the menu screens.
//
// The layouts are data: a child a screen needs may be missing or of another
// class. MenuChild answers null then and writes one "ERROR: " line to the
// trace log, so a broken layout shows in the log rather than as a crash;
// FindTyped is for the controls a screen handles only when present.
#include "engine/foundation/tstring.h"
#include "engine/windows/window.h"
#include "game/base/local_text.h"
#include "game/base/typed_child.h"

class TImage;
class TText;

namespace menus {

// The descendant of that name (any depth) when it is of class T, else null
// with a trace line.
TWindow* FindCheckedChild(TWindow* root, const TString& name, TWindowFactory class_id);

template <class T>
T* MenuChild(TWindow* root, const TString& name) {
  return static_cast<T*>(FindCheckedChild(root, name, T::GetFactory()));
}
// Any window of that name, traced when missing.
TWindow* AnyMenuChild(TWindow* root, const TString& name);


// Each does nothing for a null window.
void SetShown(TWindow* window, bool shown);
void SetText(TText* text, const TString& label);
// SetText, with the text's font made smaller, down to kMinFittedFontSize,
// while the laid-out text does not fit the window on one line: a long name
// stays in its box.
inline constexpr int kMinFittedFontSize = 9;
void SetFittedText(TText* text, const TString& label);
// The picture of that name at scale 1 (the window takes its size); an empty
// name clears the picture.
void SetPicture(TImage* image, const TString& texture_name);

}  // namespace menus
