/*
 * Finds named child windows and changes them so that a broken layout leaves a trace line instead
 * of a crash. The lookups answer null for a missing child, and the setters accept that null, so a
 * caller can pass one straight into the other.
 */
#include "game/menus/menu_lookup.h"

#include "engine/foundation/trace_log.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"

namespace menus {

TWindow* FindCheckedChild(TWindow* root, const TString& name, TWindowFactory class_id) {
  TWindow* window = root ? root->FindChild(name, -1) : nullptr;
  // This class test is what makes the static_cast in MenuChild valid.
  if (window && window->IsKindOf(class_id)) return window;
  TraceLog("ERROR: menu child \"%s\" %s\n", name.CStr(), window ? "is of another class" : "is missing");
  return nullptr;
}

TWindow* AnyMenuChild(TWindow* root, const TString& name) {
  TWindow* window = root ? root->FindChild(name, -1) : nullptr;
  if (!window) TraceLog("ERROR: menu child \"%s\" is missing\n", name.CStr());
  return window;
}

void SetShown(TWindow* window, bool shown) {
  if (!window) return;
  if (shown) {
    window->Show();
  } else {
    window->Hide();
  }
}

void SetText(TText* text, const TString& label) {
  if (text) text->SetLabel(label);
}

namespace {

bool FitsWindow(const TText& text) {
  const TRect bounds = text.GetTextBounds();
  // A word too long for the width breaks onto a second line.
  return text.GetLayout()->GetLineCount() <= 1 && bounds.right - bounds.left <= text.GetWidth() &&
         bounds.bottom - bounds.top <= text.GetHeight();
}

}  // namespace

void SetFittedText(TText* text, const TString& label) {
  if (!text) return;
  text->SetLabel(label);
  const TTextLayout* layout = text->GetLayout();
  if (!layout) return;
  // From size 12 the tries are 11, 10 and 9, ending at the first that fits; at 9 the text may
  // still overflow. Each try puts its tag before the untouched label, so tags don't pile up.
  for (int size = layout->GetFontSize() - 1; size >= kMinFittedFontSize && !FitsWindow(*text); --size) {
    text->SetLabel(TString::Format("<font size=\"%d\">", size) + label);
  }
}

void SetPicture(TImage* image, const TString& texture_name) {
  if (!image) return;
  image->SetImage(texture_name.IsEmpty() ? nullptr : TTexture::Get(texture_name, 0), 1.0f);
}

}  // namespace menus
