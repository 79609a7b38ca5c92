/*
 * A text edit whose layout text can serve as a prompt: the first key or click clears it, and every
 * accepted insert or backspace then shows or hides a named window according to the length the text
 * is about to have.
 */
#include "game/menus/custom_text_edit.h"

#include <string>

#include "engine/foundation/event.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_style.h"

TWindow* TCustomTextEdit::Create() { return new TCustomTextEdit(); }

void TCustomTextEdit::Init(TWindowStyle* style) {
  initial_cleared_ = !style->GetBool("clearinitial", false);
  enable_window_ = style->GetString("enablewindow", TString());
  TTextEdit::Init(style);
}

void TCustomTextEdit::ClearInitial() {
  SetLabel(TString());
  initial_cleared_ = true;
}

// The prompt goes before anything is counted, so its characters never keep the window shown. The
// label does not yet hold the edit, hence the change: with one character left, a backspace gives 1
// - 1 = 0 and hides the window.
bool TCustomTextEdit::AllowEdit(int kind, char character) {
  if (!initial_cleared_) ClearInitial();
  const bool allowed = TTextEdit::AllowEdit(kind, character);
  if (allowed && kind == kEditInsert) UpdateEnableWindow(+1);
  if (allowed && kind == kEditDeleteOrMove && character == kKeyBackspace) UpdateEnableWindow(-1);
  return allowed;
}

bool TCustomTextEdit::OnMouseUp(TPoint point) {
  // The click that clears the prompt is consumed here and does not reach TText.
  if (!initial_cleared_) {
    ClearInitial();
    return true;
  }
  return TText::OnMouseUp(point);
}

void TCustomTextEdit::UpdateEnableWindow(int change) {
  if (enable_window_.IsEmpty()) return;
  TModalWindow* modal = GetModalParent();
  TWindow* target = modal ? modal->FindChild(enable_window_, -1) : nullptr;
  if (!target) return;
  const std::string text = GetLabel().CStr();
  if (CountUtf8Characters(text) + change >= 1) {
    target->Show();
  } else {
    target->Hide();
  }
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
}
