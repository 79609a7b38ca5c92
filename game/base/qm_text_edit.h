#pragma once
// QMTextEdit: a text edit with an input filter chosen by its owner (the
// menus' name and number fields derive from it): no filter, digits only, or
// no edits at all.
#include <cstdint>

#include "engine/windows/text_edit.h"

class QMTextEdit : public TTextEdit {
 public:
  enum InputMode : int32_t {
    kInputAny = 0,
    kInputNumeric = 1,
    // Any other mode refuses every edit.
  };

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "QMTextEdit"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TTextEdit::IsKindOf(class_id);
  }

  // Numeric: an insert only of a decimal digit, any other edit only as
  // Backspace; what passes is then the text edit's own decision.
  bool AllowEdit(int kind, char character) override;

  void SetInputMode(int32_t mode) { input_mode_ = mode; }
  int32_t GetInputMode() const { return input_mode_; }

 private:
  int32_t input_mode_ = kInputAny;
};
