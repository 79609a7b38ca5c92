/*
 * Lets the base class handle each event first and asks the listener second, so a listener hears of
 * a key after the edit has handled it, and can refuse a character but never add one.
 */
#include "game/base/k_text_edit.h"

TWindow* KTextEdit::Create() { return new KTextEdit(); }

bool KTextEdit::OnMouseDown(TPoint point) {
  const bool handled = TText::OnMouseDown(point);
  return listener_ ? listener_->OnMouseDown(this, point) : handled;
}

bool KTextEdit::OnKeyDown(int8_t key, int modifiers) {
  const bool handled = TTextEdit::OnKeyDown(key, modifiers);
  if (listener_) listener_->OnKeyDown(this, key, modifiers);
  return handled;
}

bool KTextEdit::AllowEdit(int kind, char character) {
  const bool allowed = QMTextEdit::AllowEdit(kind, character);
  return allowed && listener_ ? listener_->AllowCharacter(character) : allowed;
}
