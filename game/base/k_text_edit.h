#pragma once
// KTextEdit: the game's text edit, a QMTextEdit that an optional listener
// may watch: it is told of presses (and answers for them), of key presses,
// and has the last word on each character the filter allows. Without a
// listener it behaves exactly as QMTextEdit.
#include <cstdint>

#include "game/base/qm_text_edit.h"

class KTextEdit;

class KTextEditListener {
 public:
  virtual ~KTextEditListener() = default;
  // Its answer replaces the edit's own.
  virtual bool OnMouseDown(KTextEdit* edit, TPoint point) = 0;
  virtual void OnKeyDown(KTextEdit* edit, int8_t key, int modifiers) = 0;
  virtual bool AllowCharacter(char character) = 0;
};

class KTextEdit : public QMTextEdit {
 public:
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "KTextEdit"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || QMTextEdit::IsKindOf(class_id);
  }

  bool OnMouseDown(TPoint point) override;
  bool OnKeyDown(int8_t key, int modifiers) override;
  bool AllowEdit(int kind, char character) override;

  // Not owned; null for none.
  void SetListener(KTextEditListener* listener) { listener_ = listener; }

 private:
  KTextEditListener* listener_ = nullptr;
};
