/*
 * Filters edits by input mode before the base text edit is asked: a refusal here is final, while a
 * pass can still be refused there.
 */
#include "game/base/qm_text_edit.h"

#include "engine/foundation/event.h"

TWindow* QMTextEdit::Create() { return new QMTextEdit(); }

bool QMTextEdit::AllowEdit(int kind, char character) {
  switch (input_mode_) {
    case kInputAny:
      break;
    case kInputNumeric:
      if (kind == kEditInsert) {
        // An insert is judged by the character it would add.
        if (character < '0' || character > '9') return false;
      } else if (character != kKeyBackspace) {
        return false;
      }
      break;
    default:
      return false;
  }
  return TTextEdit::AllowEdit(kind, character);
}
